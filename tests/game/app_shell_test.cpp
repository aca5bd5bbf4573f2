// The app shell: music across scene loads, frame rate, canvas fit, quit and store links.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/widgets.h"
#include "game/shell/background_music.h"
#include "support/by_name.h"
#include "support/game_fixture.h"

namespace {

using testing_support::AddNamed;
using testing_support::Call;
using testing_support::Ref;

constexpr float kFrame = 1 / 30.0f;

// Counts the frames in which the music object still gets its per-frame calls.
struct FrameProbe : engine::Component {
  int updates = 0;
  void Update() override { ++updates; }
};

class MusicTest : public testing_support::GameFixture {
 protected:
  // Scenes A and B are built alike, so every load after the first brings a second "Music" object
  // to compete with the one already kept. The builder sets only the clip: looping, volume and
  // playback seen by the tests don't come from here.
  MusicTest() {
    for (const char* name : {"A", "B"}) {
      engine_.AddScene(name, [](engine::Object& root) {
        auto& music = root.AddChild("Music");
        auto& source = music.Add<engine::AudioSource>();
        source.clip = "theme";
        music.Add<FrameProbe>();
        AddNamed(music, "BGM", {{"bgSound", Ref(&source)}});
      });
    }
  }
  // SceneMusic looks only under the current scene's root and KeptMusic only under the root that
  // outlives loads, so one object name serves for both copies. Either gives null when its root
  // holds no such child.
  engine::Object* SceneMusic() { return engine_.sceneRoot().Find("Music"); }
  engine::Object* KeptMusic() { return engine_.persistentRoot().Find("Music"); }

  // Loads a scene as a control would, and checks its own music in the frame it wakes.
  void LoadAndCheckItsMusicIsSilent(const char* name) {
    SCOPED_TRACE(name);
    // LoadScene only asks for the load, and the Step after it carries it out. A failed ASSERT
    // below leaves just this helper, so the calling test goes on to its next load.
    engine_.LoadScene(name);
    engine_.Step(kFrame);
    ASSERT_EQ(engine_.sceneName(), name);
    ASSERT_NE(SceneMusic(), nullptr);
    auto* source = SceneMusic()->Get<engine::AudioSource>();
    // A count of zero shows that the source never started at all; isPlaying alone would also be
    // false for one that started and was stopped.
    EXPECT_EQ(source->playCount(), 0u);
    EXPECT_FALSE(source->isPlaying());
    // The object is already marked destroyed but can still be found under the scene root. It takes
    // the second Step, the scene's first full frame, to remove it.
    EXPECT_TRUE(SceneMusic()->destroyed());
    engine_.Step(kFrame);
    EXPECT_EQ(SceneMusic(), nullptr) << "gone by the end of its first frame";
  }
};

TEST_F(MusicTest, FirstMusicPlaysOnAcrossLoadsAndNoOtherEverSounds) {
  ASSERT_TRUE(engine_.LoadSceneNow("A"));
  ASSERT_NE(KeptMusic(), nullptr) << "the first music is kept across loads";
  EXPECT_EQ(SceneMusic(), nullptr);
  // Both pointers are used again after three more loads, so they rely on the kept object living on
  // at the same address.
  auto* playing = KeptMusic()->Get<engine::AudioSource>();
  auto* registered = KeptMusic()->Get<game::BGM>();
  EXPECT_EQ(state_.background, registered);
  EXPECT_TRUE(playing->isPlaying());
  EXPECT_TRUE(playing->loop);
  EXPECT_EQ(playing->volume, 0.1f);
  EXPECT_EQ(playing->playCount(), 1u);
  engine_.Step(kFrame);

  LoadAndCheckItsMusicIsSilent("B");
  LoadAndCheckItsMusicIsSilent("A");
  LoadAndCheckItsMusicIsSilent("B");

  // The same object must still be there, not an equal one from a later scene; the child count
  // below also rules out a second copy beside it.
  ASSERT_EQ(KeptMusic(), &registered->object());
  EXPECT_EQ(engine_.persistentRoot().children().size(), 1u);
  EXPECT_EQ(state_.background, registered);
  EXPECT_TRUE(playing->isPlaying());
  EXPECT_EQ(playing->playCount(), 1u) << "never restarted";
  // One Step after scene A, then two in each of the three loads: 1 + 3 * 2 = 7. A frame skipped
  // during a load would make it less.
  EXPECT_EQ(KeptMusic()->Get<FrameProbe>()->updates, 7) << "one call in each frame since A";
  EXPECT_TRUE(TakeLog().empty());
}

using FrameRateTest = testing_support::GameFixture;

TEST_F(FrameRateTest, FpsAsksForThirtyFramesWhenItWakes) {
  // Makes sure the 30 checked below can't be a value that was there from the start.
  EXPECT_NE(engine_.app().targetFrameRate, 30);
  LoadScene("Start", [](engine::Object& root) { AddNamed(root.AddChild("Fps"), "Fps"); });
  EXPECT_EQ(engine_.app().targetFrameRate, 30);
}

struct ScreenCase {
  const char* name;
  int width, height;
  // The expected match value after each Step; its length also sets how many frames the case runs.
  std::vector<float> matchPerFrame;
};

class CanvasTest : public testing_support::GameFixture {
 protected:
  engine::CanvasScaler& Canvas() {
    LoadScene("Level", [](engine::Object& root) {
      auto& canvas = root.AddChild("Canvas");
      // 0.5 is neither of the expected values, so a 0 or a 1 read later must have been written by
      // the component under test.
      canvas.Add<engine::CanvasScaler>().matchWidthOrHeight = 0.5f;
      AddNamed(canvas, "MatchCanvas");
    });
    return *engine_.sceneRoot().Find("Canvas")->Get<engine::CanvasScaler>();
  }
  void Screen(int width, int height) {
    engine_.app().screenWidth = width;
    engine_.app().screenHeight = height;
  }
};

TEST_F(CanvasTest, MatchFollowsTheScreenShapeOfTheFrameBefore) {
  // The limit is 9:16 = 0.5625, and only a wider screen gives 1. For 1081x1920, 1081 * 16 = 17296
  // is more than 1920 * 9 = 17280, so one pixel is enough. The first frame gives 0 for every
  // shape, because no earlier frame has supplied one yet.
  const ScreenCase cases[] = {
      {"phone at exactly 9:16", 1080, 1920, {0, 0, 0}},
      {"tablet at 3:4", 1536, 2048, {0, 1, 1}},
      {"phone at 9:19.5", 1080, 2340, {0, 0, 0}},
      {"landscape", 1920, 1080, {0, 1, 1}},
      {"one pixel wider than 9:16", 1081, 1920, {0, 1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Screen(c.width, c.height);
    // Loads the level anew for each case, so the reference must be taken again and the first-frame
    // behaviour is seen each time.
    auto& scaler = Canvas();
    std::vector<float> seen;
    for (std::size_t frame = 0; frame < c.matchPerFrame.size(); ++frame) {
      engine_.Step(kFrame);
      seen.push_back(scaler.matchWidthOrHeight);
    }
    EXPECT_EQ(seen, c.matchPerFrame);
  }
}

TEST_F(CanvasTest, AChangeOfShapeReachesTheScalerOneFrameLate) {
  Screen(1080, 1920);
  auto& scaler = Canvas();
  engine_.Step(kFrame);
  // The first frame gives 0 whatever the shape; only the second shows that 9:16 itself leads to 0.
  engine_.Step(kFrame);
  EXPECT_EQ(scaler.matchWidthOrHeight, 0.0f);
  Screen(1536, 2048);
  // This frame still works with the shape from the frame before, so the value stays 0 and turns to
  // 1 in the next one.
  engine_.Step(kFrame);
  EXPECT_EQ(scaler.matchWidthOrHeight, 0.0f);
  engine_.Step(kFrame);
  EXPECT_EQ(scaler.matchWidthOrHeight, 1.0f);
  Screen(1080, 1920);
  engine_.Step(kFrame);
  EXPECT_EQ(scaler.matchWidthOrHeight, 1.0f);
  engine_.Step(kFrame);
  EXPECT_EQ(scaler.matchWidthOrHeight, 0.0f);
}

class RequestsTest : public testing_support::GameFixture {
 protected:
  engine::Component& Control(const char* type, testing_support::NamedValues fields = {}) {
    LoadScene("Start", [type, fields](engine::Object& root) {
      AddNamed(root.AddChild("Control"), type, fields);
    });
    // AddNamed has just put the requested component on the object, so it is the last in the list.
    return *engine_.sceneRoot().Find("Control")->components().back();
  }
};

TEST_F(RequestsTest, GameQuitAsksToQuitAndNothingElse) {
  auto& quit = Control("GameOut");
  EXPECT_FALSE(engine_.app().quitRequested);
  Call(quit, "GameQuit");
  EXPECT_TRUE(engine_.app().quitRequested);
  EXPECT_TRUE(engine_.app().urlsToOpen.empty());
  EXPECT_TRUE(TakeLog().empty());
  EXPECT_FALSE(std::filesystem::exists(SavePath()));
}

struct LinkCase {
  const char* operation;
  std::string address;
};

TEST_F(RequestsTest, EachLinkOpensItsOwnStoreAddress) {
  const LinkCase cases[] = {
      {"ToviappEight", "https://store.example/tovi-eight"},
      {"Kelvoapp", "https://store.example/kelvo"},
      {"Sorniapp", "https://store.example/sorni"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.operation);
    // The list belongs to the app and not to the scene, so an address from the case before could
    // still be in it, and the check below wants exactly one entry.
    engine_.app().urlsToOpen.clear();
    // All three addresses are filled in for every case, so an operation that read the wrong field
    // would open a wrong address and not merely nothing. They are picked by index, so the order of
    // the rows above matters.
    auto& links = Control("URL", {{"toviappEightUrl", std::string(cases[0].address)},
                                  {"kelvoappUrl", std::string(cases[1].address)},
                                  {"sorniappUrl", std::string(cases[2].address)}});
    Call(links, c.operation);
    EXPECT_EQ(engine_.app().urlsToOpen, std::vector<std::string>{c.address});
    EXPECT_FALSE(engine_.app().quitRequested);
    EXPECT_TRUE(TakeLog().empty());
  }
}

TEST_F(RequestsTest, ALinkWithoutAnAddressLogsOneLineAndOpensNothing) {
  for (const char* operation : {"ToviappEight", "Kelvoapp", "Sorniapp"}) {
    SCOPED_TRACE(operation);
    auto& links = Control("URL");
    Call(links, operation);
    EXPECT_TRUE(engine_.app().urlsToOpen.empty());
    auto log = TakeLog();
    // This has to stop the test when the log is empty, because log[0] below would then be out of
    // range.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(operation), std::string::npos) << log[0];
  }
}

}  // namespace
