// The audio sources on SDL's dummy audio driver, and the mixing of the voices.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "content/pack_assets.h"
#include "frontend/sdl/audio_mix.h"
#include "frontend/sdl/audio_output.h"
#include "support/game_fixture.h"

namespace {

using frontend::sdl::AudioOutput;

// Plays its looping source once, kept across scene loads: the shape of the game's music.
class KeepMusic : public engine::Component {
 public:
  // The object must hold an AudioSource by the time it wakes, because the result of Get is used at
  // once.
  void Awake() override {
    engine().DontDestroyOnLoad(object());
    auto* source = object().Get<engine::AudioSource>();
    source->loop = true;
    source->volume = 0.1f;
    source->Play();
  }
};

class AudioOutputTest : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, so the driver is chosen before an AudioOutput is
  // made.
  static void SetUpTestSuite() { ::setenv("SDL_AUDIODRIVER", "dummy", 1); }
  AudioOutputTest() {
    engine_.log().SetSink(log_);
    engine_.SetAssets(BuiltInAssets());
  }
  static std::shared_ptr<content::PackAssets> BuiltInAssets() {
    return std::make_shared<content::PackAssets>(std::make_shared<content::EmbeddedPackSource>());
  }

  void Load(const std::string& name, engine::Engine::SceneBuilder build) {
    engine_.AddScene(name, std::move(build));
    // The scene is replaced when LoadSceneNow returns, so a test can use what the builder made
    // without a Step. A failing ASSERT here leaves only Load, and the calling test goes on.
    ASSERT_TRUE(engine_.LoadSceneNow(name));
  }
  // The source stays stopped until someone calls Play. The reference is good only while its object
  // lives.
  static engine::AudioSource& Source(engine::Object& root, const std::string& name,
                                     const std::string& clip) {
    auto& source = root.AddChild(name).Add<engine::AudioSource>();
    source.clip = clip;
    return source;
  }
  static void WithMusic(engine::Object& root) {
    Source(root, "Music", "sounds/theme.wav");
    root.Child("Music")->Add<KeepMusic>();
  }

  std::shared_ptr<engine::CaptureLogSink> log_ = std::make_shared<engine::CaptureLogSink>();
  engine::Engine engine_;
};

TEST_F(AudioOutputTest, TheLoopingSourcePlaysAsMusicAtItsVolume) {
  AudioOutput audio(engine_.log());
  ASSERT_FALSE(audio.silent()) << log_->Lines().front();
  Load("Start", WithMusic);
  audio.Sync(engine_);
  EXPECT_EQ(audio.musicClip(), "sounds/theme.wav");
  EXPECT_TRUE(audio.musicPlaying());
  // The product is 12.8, so the volume is rounded rather than cut off.
  EXPECT_EQ(audio.musicVolume(), 13);  // 0.1 of 128
}

TEST_F(AudioOutputTest, MusicPlaysOnAcrossSceneLoadsWithoutARestart) {
  AudioOutput audio(engine_.log());
  Load("Start", WithMusic);
  engine_.Step(0.03f);
  audio.Sync(engine_);
  // The next scene has a music object of its own that never plays.
  Load("Select",
       [](engine::Object& root) { Source(root, "Music", "sounds/theme.wav").loop = true; });
  for (int i = 0; i < 3; ++i) {
    engine_.Step(0.03f);
    audio.Sync(engine_);
  }
  EXPECT_TRUE(audio.musicPlaying());
  EXPECT_EQ(audio.musicClip(), "sounds/theme.wav");
  // A restart would leave the clip and the playing state as they are; only the number of starts
  // can show it.
  EXPECT_EQ(audio.musicStarts(), 1);
}

TEST_F(AudioOutputTest, MusicEndsWithTheSceneOfItsSource) {
  AudioOutput audio(engine_.log());
  Load("Start",
       [](engine::Object& root) { Source(root, "Music", "sounds/theme.wav").loop = true; });
  // This source has no KeepMusic beside it, so it is played by hand and goes away with "Start".
  engine_.sceneRoot().Child("Music")->Get<engine::AudioSource>()->Play();
  audio.Sync(engine_);
  ASSERT_TRUE(audio.musicPlaying());
  Load("Select", [](engine::Object&) {});
  audio.Sync(engine_);
  EXPECT_FALSE(audio.musicPlaying() || audio.musicPaused());
  EXPECT_EQ(audio.musicClip(), "");
}

TEST_F(AudioOutputTest, AOneShotPlaysFromTheStartEachTimeItsPlayCountGrows) {
  AudioOutput audio(engine_.log());
  engine::AudioSource* chime = nullptr;
  Load("Level", [&](engine::Object& root) { chime = &Source(root, "Sound", "sounds/chime.wav"); });
  audio.Sync(engine_);
  EXPECT_EQ(audio.playingChannels(), 0);
  chime->Play();
  audio.Sync(engine_);
  EXPECT_EQ(audio.playingChannels(), 1);
  audio.Sync(engine_);
  EXPECT_EQ(audio.playingChannels(), 1) << "a source that plays on is not started again";
  // The play count goes from 1 to 2 while the channel count stays at 1: the source takes over its
  // own channel instead of adding a second.
  chime->Play();
  audio.Sync(engine_);
  EXPECT_EQ(audio.playingChannels(), 1) << "a restart replaces the sound that was playing";
  chime->Stop();
  audio.Sync(engine_);
  EXPECT_EQ(audio.playingChannels(), 0);
  EXPECT_FALSE(audio.musicPlaying() || audio.musicPaused());
}

// The device's own thread takes the mixed sound: a clip of 0.8 s plays to its end and frees its
// channel without another Sync.
TEST_F(AudioOutputTest, TheDevicePlaysAClipToItsEnd) {
  AudioOutput audio(engine_.log());
  ASSERT_FALSE(audio.silent());
  engine::AudioSource* chime = nullptr;
  Load("Level", [&](engine::Object& root) { chime = &Source(root, "Sound", "sounds/chime.wav"); });
  audio.Sync(engine_);
  chime->Play();
  audio.Sync(engine_);
  // Makes sure the clip was playing, so that 0 channels later means it ended and not that it
  // failed to start.
  ASSERT_EQ(audio.playingChannels(), 1);
  // Looks up to 100 times, 50 ms apart, which makes the 5 s of the message, and leaves early once
  // the channel is free.
  for (int i = 0; i < 100 && audio.playingChannels() > 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(audio.playingChannels(), 0) << "the clip did not end within 5 s";
}

TEST_F(AudioOutputTest, HidingPausesAndShowingResumesTheMusic) {
  AudioOutput audio(engine_.log());
  Load("Start", WithMusic);
  audio.Sync(engine_);
  // Takes effect at once: no Sync comes between the call and the check.
  audio.SetHidden(true);
  EXPECT_TRUE(audio.musicPaused());
  audio.SetHidden(false);
  EXPECT_FALSE(audio.musicPaused());
  EXPECT_TRUE(audio.musicPlaying());
}

TEST_F(AudioOutputTest, AnUnknownClipIsSilentAndLoggedOnce) {
  AudioOutput audio(engine_.log());
  engine::AudioSource* beep = nullptr;
  Load("Level", [&](engine::Object& root) { beep = &Source(root, "Sound", "beep"); });
  beep->Play();
  audio.Sync(engine_);
  // A second play is a new start to handle, yet it must not log the same clip again.
  beep->Play();
  audio.Sync(engine_);
  EXPECT_EQ(log_->Lines(),
            std::vector<std::string>{"The sound \"beep\" cannot be played (no file \"beep\" in "
                                     "built-in pack): it plays silent."});
}

// Stands outside the fixture because it needs its own driver name, which is set before the
// AudioOutput is made and changed back after it is gone.
TEST(AudioOutputWithoutDevice, TheGameRunsSilentAndSaysSoOnce) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  auto log = std::make_shared<engine::CaptureLogSink>();
  engine::Engine engine;
  engine.log().SetSink(log);
  {
    AudioOutput audio(engine.log());
    EXPECT_TRUE(audio.silent());
    engine.AddScene("Start", [](engine::Object& root) {
      auto& o = root.AddChild("Music");
      o.Add<engine::AudioSource>().clip = "sounds/theme.wav";
      o.Add<KeepMusic>();
    });
    ASSERT_TRUE(engine.LoadSceneNow("Start"));
    // Three synced frames add nothing to the one line about the device. This engine has no assets
    // set, and the clip is not reported either.
    for (int i = 0; i < 3; ++i) {
      engine.Step(0.03f);
      audio.Sync(engine);
    }
    EXPECT_EQ(audio.musicClip(), "sounds/theme.wav");  // followed, though nothing sounds
  }
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto lines = log->Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].starts_with("No audio device")) << lines[0];
}

}  // namespace

namespace {

// The player's settings apply at once: music off pauses the music, sound off starts no sound,
// and the volume scales both.
TEST_F(AudioOutputTest, ThePlayersSettingsTurnMusicAndSoundOffAndScaleThem) {
  testing_support::TempDir data;
  engine_.SetDataDirectory(data.path());
  AudioOutput audio(engine_.log());
  ASSERT_FALSE(audio.silent());
  Load("Start", WithMusic);
  engine_.Step(0.03f);
  audio.Sync(engine_);
  EXPECT_TRUE(audio.musicPlaying());

  engine::PlayerSettings settings;
  settings.music = false;
  // The audio output is not told directly: it picks the settings up from the preferences by the
  // Sync after the next step.
  settings.Write(engine_.prefs());
  engine_.Step(0.03f);
  audio.Sync(engine_);
  EXPECT_FALSE(audio.musicPlaying()) << "music off: no music plays";

  settings.music = true;
  settings.volume = 5;
  settings.Write(engine_.prefs());
  engine_.Step(0.03f);
  audio.Sync(engine_);
  EXPECT_TRUE(audio.musicPlaying()) << "on again";
  // 12.8 * 0.5 = 6.4, rounded to 6. The scaling comes before the rounding, as half of the rounded
  // 13 would be 6.5.
  EXPECT_EQ(audio.musicVolume(), 6);  // 0.1 of 128, at half volume

  settings.sound = false;
  settings.Write(engine_.prefs());
  auto& chime = Source(engine_.sceneRoot(), "Chime", "sounds/chime.wav");
  engine_.Touch();
  // The engine counts this as a play like any other; the setting only keeps it from getting a
  // channel.
  chime.Play();
  engine_.Step(0.03f);
  audio.Sync(engine_);
  EXPECT_EQ(audio.playingChannels(), 0) << "sound off: the chime is not heard";
}

// The mixer: voices summed at their volumes into stereo, mono clips on both sides, loud sums
// clamped rather than wrapped, a clip that ends freeing its voice and a looping one starting
// again, paused voices silent and where they were.
TEST(AudioMix, VoicesAreSummedAtTheirVolumesAndClampedToSixteenBits) {
  using frontend::sdl::Clip;
  using frontend::sdl::Voice;
  auto mono = [](std::vector<std::int16_t> samples) {
    return std::make_shared<const Clip>(Clip{std::move(samples), 1});
  };
  // Four samples make two frames, left and right in turn, so a third frame is silence.
  auto stereo = std::make_shared<const Clip>(Clip{{100, -100, 200, -200}, 2});
  struct Case {
    const char* what;
    std::vector<Voice> voices;
    std::vector<std::int16_t> out;  // stereo, three frames
    // One entry per voice. A voice is freed when a frame is wanted past its end, not when its last
    // sample is used: two samples over three frames give false, three samples over three frames
    // still give true.
    std::vector<bool> activeAfter;
  };
  // In a Voice, volume 128 is full, the value after it makes it loop and the last one pauses it.
  // In the clamping case 30000 + 30000 = 60000 becomes 32767, while 30000 + 1 = 30001 fits and
  // passes unchanged.
  const std::vector<Case> cases = {
      {"a mono clip on both sides, then silence once it ends",
       {Voice{mono({1000, 2000})}},
       {1000, 1000, 2000, 2000, 0, 0},
       {false}},
      {"a stereo clip at half volume", {Voice{stereo, 0, 64}}, {50, -50, 100, -100, 0, 0}, {false}},
      {"two voices summed",
       {Voice{mono({10, 20, 30})}, Voice{mono({1, 2, 3})}},
       {11, 11, 22, 22, 33, 33},
       {true, true}},
      {"loud voices clamp",
       {Voice{mono({30000, -30000, 30000})}, Voice{mono({30000, -30000, 1})}},
       {32767, 32767, -32768, -32768, 30001, 30001},
       {true, true}},
      {"a looping voice starts again",
       {Voice{mono({5, 6}), 0, 128, true}},
       {5, 5, 6, 6, 5, 5},
       {true}},
      {"a paused voice is silent",
       {Voice{mono({5, 6}), 0, 128, false, true}},
       {0, 0, 0, 0, 0, 0},
       {true}},
      {"silence at volume zero", {Voice{mono({5, 6, 7}), 0, 0}}, {0, 0, 0, 0, 0, 0}, {true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Mix moves the voices on, so it gets a copy and the table stays as written.
    std::vector<Voice> voices = c.voices;
    // Filled with 99, so that a sample Mix leaves unwritten or merely adds to shows up.
    std::vector<std::int16_t> out(6, 99);
    // The count is in frames, not samples: 3 stereo frames fill the 6 places of out.
    frontend::sdl::Mix(voices, out.data(), 3);
    EXPECT_EQ(out, c.out);
    for (std::size_t i = 0; i < voices.size(); ++i)
      EXPECT_EQ(voices[i].active(), c.activeAfter[i]) << "voice " << i;
  }
  // A paused voice stays where it was; mixed again, it goes on from there.
  std::vector<Voice> voices = {Voice{mono({1, 2, 3, 4}), 0, 128, false, false}};
  std::vector<std::int16_t> out(4);
  frontend::sdl::Mix(voices, out.data(), 2);
  voices[0].paused = true;
  // This call must not move the voice on. If it did, the next one would find the clip at its end
  // and give silence instead of 3 and 4.
  frontend::sdl::Mix(voices, out.data(), 2);
  voices[0].paused = false;
  frontend::sdl::Mix(voices, out.data(), 2);
  EXPECT_EQ(out, (std::vector<std::int16_t>{3, 3, 4, 4}));
}

}  // namespace
