// The components that show the player what the rules did without changing anything: category
// progress on Select, the entry by progress of the seven categories from Space on, the Sell
// control's cover without a hint item, what paying an offer will leave, how amounts are written,
// and the wrong answer's shake and sound.
#include <gtest/gtest.h>

#include <climits>

#include "engine/player_settings.h"
#include "engine/widgets.h"
#include "game/economy/coin_text.h"
#include "game/economy/hint_item_gate.h"
#include "game/economy/price_note.h"
#include "game/navigation/category_progress.h"
#include "game/quiz/answer_cues.h"
#include "game/quiz/level_widgets.h"
#include "game/shell/settings_panel.h"
#include "game/state/save_n_load.h"
#include "support/game_fixture.h"

namespace {

// Runs display components against hand-set state and checks what they show: labels, covers,
// colours, positions and sounds. The component tests load a scene, wire the component's references
// by hand, set state_ and step frames. The animated cues start on an event in the state and ask
// for frames while they run, so the order of state change, component creation and first frame
// decides what counts as new. Player settings go through the preference store, and the restart
// tests open a second engine on the same data directory to read back what was kept.
class PresentationTest : public testing_support::GameFixture {};

TEST_F(PresentationTest, CategoryProgressCountsTheSolvedWrittenLevels) {
  struct Case {
    const char* name;
    // The counter stands at the next level to solve, counted from 1, so counter - 1 levels are
    // solved, held between 0 and levels: 13 gives 12, 300 gives 45, -5 gives 0.
    std::int32_t counter, levels;
    const char* shown;
    // A category with no levels shows "0 / 0" and is not done, although nothing is left to solve.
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
    // Hidden at the start, so the tick has to be shown by the component itself.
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
    // The engine keeps its scenes from one case to the next, so a page is added just once. A route
    // to a page other than these four would leave the player on "Select".
    for (const char* page : {"0Level", "0Level 2", "0Oevel 3", "0Gevel"})
      if (!engine_.HasScene(page)) engine_.AddScene(page, [](engine::Object&) {});
    LoadScene("Select", [](engine::Object&) {});
    auto& button = engine_.sceneRoot().AddChild("Space");
    auto& entry = AddComponent<game::ProgressEntry>(button);
    entry.prefix = c.prefix;
    entry.theSaveNLoad = &AddComponent<game::SaveNLoad>(engine_.sceneRoot().AddChild("Save"));
    // The first step starts the components; the second, after the move, carries out the change of
    // scene.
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
  // One scene serves for the whole sequence, so the cover has to come and go with the amount; an
  // amount below zero counts as no item.
  for (const auto& s : steps) {
    state_.hint = s.hint;
    engine_.Step(0.1f);
    EXPECT_EQ(cover.activeSelf(), s.covered) << "hint " << s.hint;
  }
}

TEST_F(PresentationTest, APriceNoteSaysWhatPayingWillDo) {
  struct Case {
    const char* name;
    // The note compares the two amounts: 1000 - 100 leaves 900, while 99 against 100 is 1 short
    // and -5 against 100 is 105 short. INT32_MAX - INT32_MIN is 4,294,967,295, which needs 64-bit
    // arithmetic.
    std::int32_t meso, price;
    const char* says;
    // True exactly when the player is short; 800 coins for a price of 800 keep the offer hidden.
    bool topup;  // the ad offer beside it
  } cases[] = {
      {"plenty", 1000, 100, "You will have 900 Tovi Coins left", false},
      {"exactly the price", 800, 800, "You will have 0 Tovi Coins left", false},
      {"one short", 99, 100, "You need 1 more Tovi Coin", true},
      {"empty", 0, 800, "You need 800 more Tovi Coins", true},
      {"a thousand short", 0, 1200, "You need 1,200 more Tovi Coins", true},
      {"in debt", -5, 100, "You need 105 more Tovi Coins", true},
      {"past 32 bits", INT32_MIN, INT32_MAX, "You need 4,294,967,295 more Tovi Coins", true},
      {"one left", 101, 100, "You will have 1 Tovi Coin left", false},
  };
  LoadScene("Level", [](engine::Object&) {});
  auto& popup = engine_.sceneRoot().AddChild("Popup");
  auto& label = popup.AddChild("Note").Add<engine::Label>();
  auto& topup = popup.AddChild("TopUp");
  auto& note = AddComponent<game::PriceNote>(engine_.sceneRoot());
  note.note = &label;
  note.topup = &topup;
  // All rows share one scene, and the last comes after rows that are short, so the offer also has
  // to be hidden again.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    state_.meso = c.meso;
    note.price = c.price;
    engine_.Step(0.1f);
    EXPECT_EQ(label.text(), c.says);
    EXPECT_EQ(topup.activeSelf(), c.topup);
    EXPECT_EQ(state_.meso, c.meso) << "the note trades nothing";
  }
}

TEST_F(PresentationTest, AmountsAreGroupedInThrees) {
  const struct {
    // The last row is the smallest 64-bit amount, whose positive counterpart does not fit the
    // type, so it cannot simply be negated before grouping.
    std::int64_t amount;
    const char* grouped;
  } cases[] = {{0, "0"},
               {999, "999"},
               {1000, "1,000"},
               {-2500, "-2,500"},
               {100000, "100,000"},
               {1234567, "1,234,567"},
               {INT64_MIN, "-9,223,372,036,854,775,808"}};
  for (const auto& c : cases) EXPECT_EQ(game::Grouped(c.amount), c.grouped) << c.amount;
  EXPECT_EQ(game::ToviCoins(1), "1 Tovi Coin");
  EXPECT_EQ(game::ToviCoins(1000), "1,000 Tovi Coins");
}

TEST_F(PresentationTest, AWrongAnswerShakesTheFieldOnceAndPlaysItsSound) {
  LoadScene("Level", [](engine::Object&) {});
  auto& field = engine_.sceneRoot().AddChild("Input");
  field.SetLocalPosition({45, 522, 0});
  auto& sound = engine_.sceneRoot().AddChild("WrongSound").Add<engine::AudioSource>();
  auto& cue = AddComponent<game::WrongAnswerCue>(engine_.sceneRoot());
  cue.field = &field;
  cue.sound = &sound;
  // Steps once with no wrong answer in the state, so that the 1 set below is a rise the cue can
  // see.
  engine_.Step(1 / 30.0f);
  EXPECT_EQ(sound.playCount(), 0u);
  EXPECT_FALSE(cue.WantsFrames());

  state_.noanswer = 1;  // what a wrong answer does
  bool moved = false;
  // Twenty frames are two thirds of a second, within which the shake has to end. Nothing in this
  // scene runs noanswer down, so it stays at 1 and must still count as one wrong answer.
  for (int frame = 0; frame < 20; ++frame) {
    engine_.Step(1 / 30.0f);
    // A frame may catch the field at its resting place, so movement in one of the frames is
    // enough.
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
  // The rise from 0.5 to 1 starts the cue again; the value does not have to reach 0 first.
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
  // Both cases share the directory, so the second has to replace the stored 1 with 0. If Write
  // skipped a value equal to the default, the old setting would come back.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.on);
    {
      // This engine is gone at the end of the block, before the next one opens the same directory.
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
  engine::Label *music = nullptr, *sound = nullptr, *volume = nullptr, *size = nullptr,
                *motion = nullptr;
  std::vector<engine::Image*> buttons;  // music, sound, motion, 100, 125 and 150 %
  LoadScene("Start", [&](engine::Object& root) {
    music = &root.AddChild("Music").Add<engine::Label>();
    sound = &root.AddChild("Sound").Add<engine::Label>();
    volume = &root.AddChild("Volume").Add<engine::Label>();
    size = &root.AddChild("TextSize").Add<engine::Label>();
    motion = &root.AddChild("Motion").Add<engine::Label>();
    for (const char* name :
         {"MusicButton", "SoundButton", "MotionButton", "Text100", "Text125", "Text150"})
      buttons.push_back(&root.AddChild(name).Add<engine::Image>());
  });
  panel = &AddComponent<game::SettingsPanel>(engine_.sceneRoot());
  panel->music = music;
  panel->sound = sound;
  panel->volume = volume;
  panel->textSize = size;
  panel->motion = motion;
  // The indices follow the order of the names above; a new name in the middle would shift them.
  panel->musicButton = buttons[0];
  panel->soundButton = buttons[1];
  panel->motionButton = buttons[2];
  panel->size100 = buttons[3];
  panel->size125 = buttons[4];
  panel->size150 = buttons[5];
  // What each button shows: on and chosen in one colour, off and not chosen in another.
  auto looks = [&] {
    // Keeps the order of buttons, so the expected lists read music, sound, motion, 100, 125 and
    // 150 %.
    std::vector<bool> on;
    for (engine::Image* button : buttons) {
      EXPECT_TRUE(button->color == game::SettingsPanel::kOnColor ||
                  button->color == game::SettingsPanel::kOffColor);
      on.push_back(button->color == game::SettingsPanel::kOnColor);
    }
    return on;
  };
  engine_.Step(0.1f);
  EXPECT_EQ(looks(), (std::vector<bool>{true, true, true, true, false, false}));
  EXPECT_EQ(music->text(), "Music: on");
  EXPECT_EQ(sound->text(), "Sound: on");
  EXPECT_EQ(volume->text(), "Volume: 10 / 10");
  EXPECT_EQ(size->text(), "Text size: 100%");
  EXPECT_EQ(motion->text(), "Motion: on");

  panel->ToggleMotion();
  // No frame is stepped from here on: the operations update labels, colours and stored settings
  // within the call.
  EXPECT_EQ(motion->text(), "Motion: off");
  EXPECT_TRUE(engine::PlayerSettings::Read(engine_.prefs()).reducedMotion);
  panel->ToggleMusic();
  panel->ToggleSound();
  // Three down and one up from 10 leave 8.
  for (int i = 0; i < 3; ++i) panel->Quieter();
  panel->Louder();
  panel->TextSize150();
  EXPECT_EQ(music->text(), "Music: off");
  EXPECT_EQ(sound->text(), "Sound: off");
  EXPECT_EQ(volume->text(), "Volume: 8 / 10");
  EXPECT_EQ(size->text(), "Text size: 150%");
  // The motion button is off when reduced motion is on, and the sizes exclude each other, so 150 %
  // alone is lit.
  EXPECT_EQ(looks(), (std::vector<bool>{false, false, false, false, false, true}));
  for (int i = 0; i < 20; ++i) panel->Louder();
  EXPECT_EQ(volume->text(), "Volume: 10 / 10") << "no louder than full";
  panel->TextSize125();
  EXPECT_EQ(looks(), (std::vector<bool>{false, false, false, false, true, false}));

  // A new process on the same data directory.
  engine::Engine restarted;
  // The first engine is still running, so the settings must already be on disk and cannot wait for
  // its shutdown.
  restarted.SetDataDirectory(data_.path());
  auto settings = engine::PlayerSettings::Read(restarted.prefs());
  EXPECT_FALSE(settings.music);
  EXPECT_FALSE(settings.sound);
  EXPECT_EQ(settings.volume, 10);
  EXPECT_EQ(settings.textSize, 125);
  EXPECT_FLOAT_EQ(settings.textScale(), 1.25f);
  EXPECT_TRUE(settings.reducedMotion);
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
    // Written straight to the keys, past PlayerSettings::Write, so that Read meets values the
    // panel would not store. Volume is held between 0 and 10, so -3 reads as 0 and 11 as 10. A
    // text size becomes one of 100, 125 and 150: 90 reads as 100, 130 as 125 and 400 as 150.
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
    // Has to be set before the panel's first frame, when the cue tells a fresh clear from a level
    // opened again.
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
    // Red is the top byte of the colour, 0x1f in kTeal; while the light fades it may fall or hold
    // but not rise.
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

// A clear panel shown right after a clear celebrates once: its sound plays and the front ends are
// told where the coins fly from and to, and whether it is a category's last level. A solved level
// opened again stays quiet.
TEST_F(PresentationTest, AFreshClearCelebratesOnceWithItsSoundTowardsTheWallet) {
  struct Case {
    const char* name;
    // The limit lies between 0.6 and 0.99: a delay of one frame still counts as a fresh clear, a
    // message well on its way does not.
    float message;  // the clear's message timer as the panel shows
    bool justCleared, grand;
  } cases[] = {
      {"a level just cleared", 1, true, false},
      {"a level cleared a frame ago", 0.99f, true, false},
      {"a category's last level just cleared", 1, true, true},
      {"a solved level opened again", 0, false, false},
      {"a solved level opened again while the message runs", 0.6f, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    state_ = game::GameState();
    state_.yesanswer = c.message;
    LoadScene("Level", [](engine::Object&) {});
    auto& wallet = engine_.sceneRoot().AddChild("Coins");
    auto& sound = engine_.sceneRoot().AddChild("BurstSound").Add<engine::AudioSource>();
    auto& panel = engine_.sceneRoot().AddChild("Clear");
    panel.Add<engine::Image>();
    auto& cue = AddComponent<game::ClearCue>(panel);
    cue.sound = &sound;
    cue.wallet = &wallet;
    cue.grand = c.grand;
    // The engine's count runs on across scenes, so each case looks at the difference.
    const std::uint64_t before = engine_.celebration().count;
    // yesanswer keeps its value through these frames, so a single celebration shows that the cue
    // does not repeat while the message stands.
    for (int frame = 0; frame < 12; ++frame) engine_.Step(1 / 30.0f);
    EXPECT_EQ(engine_.celebration().count, before + (c.justCleared ? 1 : 0));
    EXPECT_EQ(sound.playCount(), c.justCleared ? 1u : 0u);
    if (!c.justCleared) continue;
    EXPECT_EQ(engine_.celebration().from, &panel);
    EXPECT_EQ(engine_.celebration().to, &wallet);
    EXPECT_EQ(engine_.celebration().grand, c.grand);
  }
  LoadScene("Select", [](engine::Object&) {});
  EXPECT_EQ(engine_.celebration().from, nullptr) << "a new scene lets go of the old one's objects";
}

// With the player's reduced motion nothing of a scene moves: the wrong answer's field stays, the
// clear panel keeps its colour and the coin counter shows no sign. The sounds play as before.
TEST_F(PresentationTest, ReducedMotionKeepsTheFieldThePanelAndTheCounterStill) {
  constexpr engine::Color kTeal = 0x1f7a70ff;
  engine::PlayerSettings settings;
  settings.reducedMotion = true;
  // Stored before the components exist, so that they find it when they start.
  settings.Write(engine_.prefs());
  LoadScene("Level", [](engine::Object&) {});
  auto& root = engine_.sceneRoot();
  auto& field = root.AddChild("Input");
  field.SetLocalPosition({45, 522, 0});
  auto& wrong = root.AddChild("WrongSound").Add<engine::AudioSource>();
  auto& shake = AddComponent<game::WrongAnswerCue>(root);
  shake.field = &field;
  shake.sound = &wrong;
  auto& coins = root.AddChild("Coins");
  auto& counter = coins.Add<engine::Label>();
  AddComponent<game::HintCount>(coins);
  // Lets the counter take 1000 as its starting amount and the shake see no wrong answer; without
  // this frame the values set below would not be changes.
  engine_.Step(1 / 30.0f);

  state_.noanswer = 1;
  state_.meso += 50;
  auto& panel = root.AddChild("Clear");
  auto& image = panel.Add<engine::Image>();
  image.color = kTeal;
  auto& light = AddComponent<game::ClearCue>(panel);
  state_.yesanswer = 1;
  for (int frame = 0; frame < 20; ++frame) {
    engine_.Step(1 / 30.0f);
    EXPECT_EQ(field.localPosition().x, 45) << "frame " << frame;
    EXPECT_EQ(image.color, kTeal) << "frame " << frame;
    EXPECT_EQ(counter.sign(), "") << "frame " << frame;
    // A cue that holds still must not ask for frames either.
    EXPECT_FALSE(shake.WantsFrames() || light.WantsFrames()) << "frame " << frame;
  }
  EXPECT_EQ(counter.text(), "x 1050") << "the counter shows the wallet at once";
  EXPECT_EQ(wrong.playCount(), 1u);
}

}  // namespace
