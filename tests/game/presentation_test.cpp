// The components that show the player what the rules did without changing anything: category
// progress on Select, the entry by progress of the seven categories from Space on, the Sell
// control's cover without a hint item, and the wrong answer's shake and sound.
#include <gtest/gtest.h>

#include "engine/player_settings.h"
#include "engine/widgets.h"
#include "game/economy/hint_item_gate.h"
#include "game/navigation/category_progress.h"
#include "game/quiz/answer_cues.h"
#include "game/shell/settings_panel.h"
#include "game/state/save_n_load.h"
#include "support/game_fixture.h"

namespace {

class PresentationTest : public testing_support::GameFixture {};

TEST_F(PresentationTest, CategoryProgressCountsTheSolvedWrittenLevels) {
  struct Case {
    const char* name;
    std::int32_t counter, levels;
    const char* shown;
    bool done;
  } cases[] = {
      {"fresh", 1, 45, "0 / 45", false},
      {"twelve solved", 13, 45, "12 / 45", false},
      {"one to go", 45, 45, "44 / 45", false},
      {"all solved", 46, 45, "45 / 45", true},
      {"past the written levels", 300, 45, "45 / 45", true},
      {"a counter below 1", -5, 22, "0 / 22", false},
      {"nothing written", 1, 0, "0 / 0", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    state_ = game::GameState();
    state_.count0 = c.counter;
    LoadScene("Select", [](engine::Object&) {});
    auto& button = engine_.sceneRoot().AddChild("Space");
    auto& tick = button.AddChild("Done");
    tick.SetActive(false);
    auto& label = button.Add<engine::Label>();
    auto& progress = AddComponent<game::CategoryProgress>(button);
    progress.prefix = "0Level";
    progress.levels = c.levels;
    progress.done = &tick;
    engine_.Step(0.1f);
    EXPECT_EQ(label.text(), c.shown);
    EXPECT_EQ(tick.activeSelf(), c.done);
  }
}

TEST_F(PresentationTest, TheSevenCategoriesFromSpaceOnAreEnteredByProgress) {
  struct Case {
    const char* prefix;
    std::int32_t game::GameState::*counter;
    std::int32_t value;
    const char* page;
  } cases[] = {
      {"0Level", &game::GameState::count0, 1, "0Level"},
      {"0Level", &game::GameState::count0, 22, "0Level 2"},
      {"0Oevel", &game::GameState::count08, 42, "0Oevel 3"},
      {"0Gevel", &game::GameState::count078, 262, "0Gevel"},  // past the pages: the first
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.prefix) + " at " + std::to_string(c.value));
    state_ = game::GameState();
    state_.*c.counter = c.value;
    for (const char* page : {"0Level", "0Level 2", "0Oevel 3", "0Gevel"})
      if (!engine_.HasScene(page)) engine_.AddScene(page, [](engine::Object&) {});
    LoadScene("Select", [](engine::Object&) {});
    auto& button = engine_.sceneRoot().AddChild("Space");
    auto& entry = AddComponent<game::ProgressEntry>(button);
    entry.prefix = c.prefix;
    entry.theSaveNLoad = &AddComponent<game::SaveNLoad>(engine_.sceneRoot().AddChild("Save"));
    engine_.Step(0.1f);
    entry.LevelSceneMove();
    engine_.Step(0.1f);
    EXPECT_EQ(engine_.sceneName(), c.page);
  }
}

TEST_F(PresentationTest, TheSellCoverFollowsTheHintItems) {
  LoadScene("Shop", [](engine::Object&) {});
  auto& cover = engine_.sceneRoot().AddChild("SellOff");
  auto& gate = AddComponent<game::HintItemGate>(engine_.sceneRoot().AddChild("Trades"));
  gate.cover = &cover;
  struct Step {
    std::int32_t hint;
    bool covered;
  } steps[] = {{0, true}, {1, false}, {3, false}, {0, true}, {-1, true}};
  for (const auto& s : steps) {
    state_.hint = s.hint;
    engine_.Step(0.1f);
    EXPECT_EQ(cover.activeSelf(), s.covered) << "hint " << s.hint;
  }
}

TEST_F(PresentationTest, AWrongAnswerShakesTheFieldOnceAndPlaysItsSound) {
  LoadScene("Level", [](engine::Object&) {});
  auto& field = engine_.sceneRoot().AddChild("Input");
  field.SetLocalPosition({45, 522, 0});
  auto& sound = engine_.sceneRoot().AddChild("WrongSound").Add<engine::AudioSource>();
  auto& cue = AddComponent<game::WrongAnswerCue>(engine_.sceneRoot());
  cue.field = &field;
  cue.sound = &sound;
  engine_.Step(1 / 30.0f);
  EXPECT_EQ(sound.playCount(), 0u);
  EXPECT_FALSE(cue.WantsFrames());

  state_.noanswer = 1;  // what a wrong answer does
  bool moved = false;
  for (int frame = 0; frame < 20; ++frame) {
    engine_.Step(1 / 30.0f);
    moved |= field.localPosition().x != 45;
    EXPECT_NEAR(field.localPosition().x, 45, game::WrongAnswerCue::kShakeUnits);
  }
  EXPECT_TRUE(moved);
  EXPECT_EQ(sound.playCount(), 1u) << "once per wrong answer";
  EXPECT_FALSE(cue.WantsFrames()) << "still when done";
  EXPECT_EQ(field.localPosition().x, 45) << "back where it was";
  EXPECT_EQ(field.localPosition().y, 522);

  state_.noanswer = 0.5f;  // the message runs down (the feedback label's work)
  engine_.Step(1 / 30.0f);
  EXPECT_EQ(sound.playCount(), 1u);
  state_.noanswer = 1;  // the next wrong answer, while the message still runs
  engine_.Step(1 / 30.0f);
  EXPECT_EQ(sound.playCount(), 2u);
  EXPECT_TRUE(cue.WantsFrames());
}

TEST(PlayerSettings, ReducedMotionIsKeptUnderItsOwnKeyAndSurvivesARestart) {
  testing_support::TempDir data;
  struct Case {
    bool on;
    std::int32_t stored;
  } cases[] = {{true, 1}, {false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.on);
    {
      engine::Engine engine;
      engine.SetDataDirectory(data.path());
      EXPECT_FALSE(engine::PlayerSettings{}.reducedMotion) << "motion is on by default";
      engine::PlayerSettings settings = engine::PlayerSettings::Read(engine.prefs());
      settings.reducedMotion = c.on;
      settings.Write(engine.prefs());
      EXPECT_EQ(engine.prefs().GetInt(engine::PlayerSettings::kReducedMotionKey), c.stored);
    }
    engine::Engine restarted;
    restarted.SetDataDirectory(data.path());
    EXPECT_EQ(engine::PlayerSettings::Read(restarted.prefs()).reducedMotion, c.on);
  }
}

}  // namespace

namespace {

class SettingsPanelTest : public testing_support::GameFixture {};

TEST_F(SettingsPanelTest, EachSettingIsKeptUnderItsOwnKeyAndSurvivesARestart) {
  game::SettingsPanel* panel = nullptr;
  engine::Label *music = nullptr, *sound = nullptr, *volume = nullptr, *size = nullptr;
  std::vector<engine::Image*> buttons;  // music, sound, 100, 125 and 150 %
  LoadScene("Start", [&](engine::Object& root) {
    music = &root.AddChild("Music").Add<engine::Label>();
    sound = &root.AddChild("Sound").Add<engine::Label>();
    volume = &root.AddChild("Volume").Add<engine::Label>();
    size = &root.AddChild("TextSize").Add<engine::Label>();
    for (const char* name : {"MusicButton", "SoundButton", "Text100", "Text125", "Text150"})
      buttons.push_back(&root.AddChild(name).Add<engine::Image>());
  });
  panel = &AddComponent<game::SettingsPanel>(engine_.sceneRoot());
  panel->music = music;
  panel->sound = sound;
  panel->volume = volume;
  panel->textSize = size;
  panel->musicButton = buttons[0];
  panel->soundButton = buttons[1];
  panel->size100 = buttons[2];
  panel->size125 = buttons[3];
  panel->size150 = buttons[4];
  // What each button shows: on and chosen in one colour, off and not chosen in another.
  auto looks = [&] {
    std::vector<bool> on;
    for (engine::Image* button : buttons) {
      EXPECT_TRUE(button->color == game::SettingsPanel::kOnColor ||
                  button->color == game::SettingsPanel::kOffColor);
      on.push_back(button->color == game::SettingsPanel::kOnColor);
    }
    return on;
  };
  engine_.Step(0.1f);
  EXPECT_EQ(looks(), (std::vector<bool>{true, true, true, false, false}));
  EXPECT_EQ(music->text(), "Music: on");
  EXPECT_EQ(sound->text(), "Sound: on");
  EXPECT_EQ(volume->text(), "Volume 10 / 10");
  EXPECT_EQ(size->text(), "Text size 100 %");

  panel->ToggleMusic();
  panel->ToggleSound();
  for (int i = 0; i < 3; ++i) panel->Quieter();
  panel->Louder();
  panel->TextSize150();
  EXPECT_EQ(music->text(), "Music: off");
  EXPECT_EQ(sound->text(), "Sound: off");
  EXPECT_EQ(volume->text(), "Volume 8 / 10");
  EXPECT_EQ(size->text(), "Text size 150 %");
  EXPECT_EQ(looks(), (std::vector<bool>{false, false, false, false, true}));
  for (int i = 0; i < 20; ++i) panel->Louder();
  EXPECT_EQ(volume->text(), "Volume 10 / 10") << "no louder than full";
  panel->TextSize125();
  EXPECT_EQ(looks(), (std::vector<bool>{false, false, false, true, false}));

  // A new process on the same data directory.
  engine::Engine restarted;
  restarted.SetDataDirectory(data_.path());
  auto settings = engine::PlayerSettings::Read(restarted.prefs());
  EXPECT_FALSE(settings.music);
  EXPECT_FALSE(settings.sound);
  EXPECT_EQ(settings.volume, 10);
  EXPECT_EQ(settings.textSize, 125);
  EXPECT_FLOAT_EQ(settings.textScale(), 1.25f);
  EXPECT_FALSE(restarted.prefs().HasKey("Meso")) << "the game's own keys are not touched";
}

TEST(PlayerSettings, ValuesOutOfRangeFallBackToGoodOnes) {
  testing_support::TempDir data;
  engine::Engine engine;
  engine.SetDataDirectory(data.path());
  struct Case {
    std::int32_t volume, textSize;
    std::int32_t readVolume, readTextSize;
  } cases[] = {{-3, 90, 0, 100}, {11, 130, 10, 125}, {5, 400, 5, 150}, {0, 125, 0, 125}};
  for (const auto& c : cases) {
    engine.prefs().SetInt(engine::PlayerSettings::kVolumeKey, c.volume);
    engine.prefs().SetInt(engine::PlayerSettings::kTextSizeKey, c.textSize);
    auto s = engine::PlayerSettings::Read(engine.prefs());
    EXPECT_EQ(s.volume, c.readVolume) << c.volume;
    EXPECT_EQ(s.textSize, c.readTextSize) << c.textSize;
  }
}

}  // namespace

namespace {

TEST_F(PresentationTest, AClearPanelLightsUpOnlyRightAfterAClear) {
  constexpr engine::Color kTeal = 0x1f7a70ff;
  for (bool justCleared : {true, false}) {
    SCOPED_TRACE(justCleared ? "just cleared" : "a solved level opened again");
    state_ = game::GameState();
    state_.yesanswer = justCleared ? 1 : 0;
    LoadScene("Level", [](engine::Object&) {});
    auto& panel = engine_.sceneRoot().AddChild("Clear");
    panel.SetLocalPosition({30, 285, 0});
    auto& image = panel.Add<engine::Image>();
    image.color = kTeal;
    auto& cue = AddComponent<game::ClearCue>(panel);
    engine_.Step(1 / 30.0f);
    EXPECT_EQ(image.color != kTeal, justCleared);
    EXPECT_EQ(cue.WantsFrames(), justCleared);
    int previousRed = static_cast<int>(image.color >> 24);
    for (int frame = 0; frame < 12; ++frame) {
      engine_.Step(1 / 30.0f);
      const int red = static_cast<int>(image.color >> 24);
      EXPECT_LE(red, previousRed) << "only back toward its colour";
      previousRed = red;
      EXPECT_EQ(panel.localPosition().y, 285) << "the panel never moves";
    }
    EXPECT_EQ(image.color, kTeal) << "its own colour again";
    EXPECT_FALSE(cue.WantsFrames()) << "still when done";
  }
}

}  // namespace
