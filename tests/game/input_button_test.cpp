// A level's answer check, clear sequence, hint use and cleared display.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/quiz/input_button.h"
#include "support/game_fixture.h"

namespace {

// Each call of Level loads a new scene and points the members below at its parts, so a test that
// builds two levels sees those of the second. Counters and items set in state_ before the call
// stay in force.
class InputButtonTest : public testing_support::GameFixture {
 protected:
  // One level: an input, a clear panel (hidden), a not-cleared mark, a sound, a save component.
  game::InputButton& Level(std::int32_t code = 1, std::int32_t mylevel = 1) {
    // Each level starts on the state in memory: no save file, and no previous copy to fall back on.
    std::filesystem::remove(SavePath());
    std::filesystem::remove(PreviousPath());
    LoadScene("Level", [](engine::Object&) {});
    auto& root = engine_.sceneRoot();
    auto& saveObject = root.AddChild("Save");
    saver_ = &AddComponent<game::SaveNLoad>(saveObject);
    auto& level = root.AddChild("L1");
    input_ = &level.AddChild("Input").Add<engine::TextInput>();
    clear_ = &level.AddChild("Clear");
    clear_->SetActive(false);
    noclear_ = &level.AddChild("NoClear");
    sound_ = &level.AddChild("Sound").Add<engine::AudioSource>();
    // The references and numbers are set before the first step, because the cleared display is
    // decided in that frame from verzioncode and mylevel.
    auto& button = AddComponent<game::InputButton>(level);
    button.Inputfeildtext = &input_->object();
    button.clear = clear_;
    button.noclear = noclear_;
    button.audio1 = &sound_->object();
    button.verzioncode = code;
    button.mylevel = mylevel;
    auto* type = engine_.registry().Find("InputButton");
    EXPECT_EQ(type->Field("theSaveNLoad")->set(button, saver_), "");
    engine_.Step(1 / 30.0f);
    saver_->LoadData();
    // Empties the log after loading, so a test sees just the entries that its own actions cause.
    TakeLog();
    return button;
  }

  // Decodes the file on disk, so the checks on it prove that the clear was written and not merely
  // counted in memory.
  game::SaveRecord Saved() {
    game::SaveRecord record;
    EXPECT_EQ(game::DecodeSave(testing_support::ReadFile(SavePath()), record), "");
    return record;
  }

  game::SaveNLoad* saver_ = nullptr;
  engine::TextInput* input_ = nullptr;
  engine::Object* clear_ = nullptr;
  engine::Object* noclear_ = nullptr;
  engine::AudioSource* sound_ = nullptr;
};

// There are three outcomes, not two. An answer clears the level, a wrong one sets the message, and
// an empty input can do neither, which is why clears and wrongMessage are separate columns.
struct AnswerCase {
  const char* name;
  std::string typed;
  std::string slot0;
  int otherSlot;  // -1: none set beyond slot 0
  std::string otherValue;
  bool clears;
  bool wrongMessage;
};

TEST_F(InputButtonTest, AnswerCheckTable) {
  // Empty input does not match an empty slot 0, yet it does match slot 3 when that is set to an
  // empty text. An unset slot holds its placeholder and is compared like the others, so typing the
  // placeholder clears the level.
  const AnswerCase cases[] = {
      {"slot 0 matches", "Paris", "Paris", -1, "", true, false},
      {"only slot 15 matches", "paris", "Paris", 15, "paris", true, false},
      {"slot 7 matches", "PARIS", "Paris", 7, "PARIS", true, false},
      {"letter case differs", "paris", "Paris", -1, "", false, true},
      {"trailing space", "Paris ", "Paris", -1, "", false, true},
      {"leading space", " Paris", "Paris", -1, "", false, true},
      {"empty input, empty slot 0", "", "", -1, "", false, false},
      {"empty input, placeholders only", "", "Paris", -1, "", false, false},
      {"empty input, empty slot 3", "", "Paris", 3, "", true, false},
      {"a placeholder typed into an unset slot's level", game::kAnswerPlaceholderRest, "Paris", -1,
       "", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    state_ = game::GameState();
    auto& level = Level();
    // The answers are filled in after Level(), which makes a new component with all its slots at
    // their creation values.
    level.answers[0] = c.slot0;
    if (c.otherSlot >= 0) level.answers[c.otherSlot] = c.otherValue;
    input_->SetText(c.typed);
    level.Inputbutton();
    EXPECT_EQ(state_.count, c.clears ? 2 : 1);
    // A clear pays 50 coins on top of the starting 1000 and moves the counter from 1 to 2.
    EXPECT_EQ(state_.meso, c.clears ? 1050 : 1000);
    EXPECT_EQ(state_.yesanswer, c.clears ? 1.0f : 0.0f);
    EXPECT_EQ(state_.noanswer, c.wrongMessage ? 1.0f : 0.0f);
    EXPECT_EQ(clear_->activeSelf(), c.clears);
    EXPECT_EQ(noclear_->activeSelf(), !c.clears);
    EXPECT_EQ(sound_->playCount(), c.clears ? 1u : 0u);
    EXPECT_EQ(input_->text(), c.typed) << "the input keeps its text";
  }
}

struct FoldedCase {
  const char* name;
  std::string typed;
  bool clears;
  bool wrongMessage;
};

// A pack that asks for the folded compare: letter case, accents and extra spaces do not count,
// and a text that folds to nothing is as an empty field.
TEST_F(InputButtonTest, FoldedCompareTable) {
  // Both sides are folded before they are compared: "París" and "pArIs" both meet "Paris", and
  // "sao paulo" meets "São Paulo" in slot 4. A combining accent with no letter under it folds to
  // nothing, so it counts as empty and raises no wrong message.
  const FoldedCase cases[] = {
      {"as written", "Paris", true, false},
      {"mixed case", "pArIs", true, false},
      {"spaces around", "  paris  ", true, false},
      {"an accent", "París", true, false},
      {"only slot 4 folds the same", "sao paulo", true, false},
      {"a letter short", "Pari", false, true},
      {"another city", "Lyon", false, true},
      {"only spaces", "   ", false, false},
      {"a lone accent", "\u0301", false, false},
      {"empty", "", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    state_ = game::GameState();
    auto& level = Level();
    // Has to be set for each new level, since the creation value is the exact compare that
    // AnswerCheckTable relies on.
    level.compare = game::AnswerCompare::Folded;
    level.answers[0] = "Paris";
    level.answers[4] = "São Paulo";
    input_->SetText(c.typed);
    level.Inputbutton();
    EXPECT_EQ(state_.count, c.clears ? 2 : 1);
    EXPECT_EQ(state_.noanswer, c.wrongMessage ? 1.0f : 0.0f);
    EXPECT_EQ(clear_->activeSelf(), c.clears);
  }
}

// The bundled answers keep their lower-case form in slot 1: no slot may be skipped.
TEST_F(InputButtonTest, EachSlotAloneClearsTheLevel) {
  for (std::size_t slot = 0; slot < 16; ++slot) {
    SCOPED_TRACE("slot " + std::to_string(slot));
    state_ = game::GameState();
    auto& level = Level();
    // Slot 0 gets the capital letter unless it is the slot under test. The typed "paris" then has
    // one slot to match, and a loop that left that slot out would give the wrong message.
    level.answers[0] = slot == 0 ? "paris" : "Paris";
    level.answers[slot] = "paris";
    input_->SetText("paris");
    level.Inputbutton();
    EXPECT_EQ(state_.count, 2);
    EXPECT_EQ(state_.noanswer, 0.0f);
  }
}

TEST_F(InputButtonTest, ClearSequenceSavesTheWholeState) {
  // Code 101 belongs to count0, so count has to stay at 1 while count0 moves to 2.
  auto& level = Level(101);
  level.answers[0] = "Seoul";
  input_->SetText("Seoul");
  level.Inputbutton();
  EXPECT_EQ(state_.count0, 2);
  EXPECT_EQ(state_.count, 1);
  // One entry means one save for the whole clear. The counter and the coins are both in that file,
  // so the save comes after both changes.
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"저장"});
  auto saved = Saved();
  EXPECT_EQ(saved["count0"], 2);
  EXPECT_EQ(saved.meso, 1050);
}

TEST_F(InputButtonTest, UnlistedCodesClearCategoryOne) {
  // Code 2 falls back to count like an unknown number, although a count2 exists. That counter is
  // reached through InputButton2.
  for (std::int32_t code : {0, 2, 777}) {
    state_ = game::GameState();
    auto& level = Level(code);
    level.answers[0] = "x";
    input_->SetText("x");
    level.Inputbutton();
    EXPECT_EQ(state_.count, 2) << code;
  }
}

TEST_F(InputButtonTest, AnsweringAgainPaysAgain) {
  auto& level = Level();
  level.answers[0] = "Nile";
  input_->SetText("Nile");
  level.Inputbutton();
  // The input keeps its text, so the second press matches again. Nothing remembers that the level
  // was solved: the counter goes from 1 to 3 and the coins from 1000 to 1100.
  level.Inputbutton();
  EXPECT_EQ(state_.count, 3);
  EXPECT_EQ(state_.meso, 1100);
  EXPECT_EQ(sound_->playCount(), 2u);
}

TEST_F(InputButtonTest, HintUseSpendsOneItemAndClears) {
  state_.hint = 3;
  auto& level = Level(56);
  // No slot holds this text. The hint clears the level without an answer check, so noanswer stays
  // at 0.
  input_->SetText("anything");
  level.HintUse();
  EXPECT_EQ(state_.hint, 2);
  EXPECT_EQ(state_.count56, 2);
  EXPECT_EQ(state_.meso, 1050);
  EXPECT_EQ(state_.yesanswer, 1.0f);
  EXPECT_EQ(state_.noanswer, 0.0f);
  // The spent item is in the file together with the clear, so loading again does not give the hint
  // back.
  EXPECT_EQ(Saved().hint, 2);
  EXPECT_EQ(Saved()["count56"], 2);
}

TEST_F(InputButtonTest, HintUse34ClearsCategory34WhateverTheCode) {
  state_.hint = 1;
  // Code 1 would lead to count, which must stay at 1: this operation has its category fixed.
  auto& level = Level(1);
  level.HintUse34();
  EXPECT_EQ(state_.count34, 2);
  EXPECT_EQ(state_.count, 1);
  EXPECT_EQ(state_.hint, 0);
}

TEST_F(InputButtonTest, HintUseWithoutItemsDoesNothing) {
  // The negative value shows that the guard asks for more than zero items. A test against zero
  // alone would spend -1 down to -2 and clear the level.
  for (std::int32_t items : {0, -1}) {
    state_ = game::GameState();
    state_.hint = items;
    auto& level = Level(8);
    level.HintUse();
    level.HintUse34();
    EXPECT_EQ(state_.hint, items);
    EXPECT_EQ(state_.count8, 1);
    EXPECT_EQ(state_.count34, 1);
    EXPECT_EQ(state_.meso, 1000);
    EXPECT_FALSE(clear_->activeSelf());
    EXPECT_TRUE(TakeLog().empty()) << "nothing saved";
  }
}

TEST_F(InputButtonTest, ClearedDisplayFollowsTheCounterAtStart) {
  // A level counts as solved when the counter is above its number. With 5 in the counter, level 5
  // is still open and level 4 is done.
  state_.count9 = 5;
  Level(9, 5);
  EXPECT_FALSE(clear_->activeSelf()) << "level 5 is the next to solve";
  EXPECT_TRUE(noclear_->activeSelf());
  Level(9, 4);
  EXPECT_TRUE(clear_->activeSelf()) << "level 4 is below the counter";
  EXPECT_FALSE(noclear_->activeSelf());
}

TEST_F(InputButtonTest, NextSceneLoadsAsynchronously) {
  auto& level = Level();
  engine_.AddScene("Level 2", [](engine::Object&) {});
  level.Scenename = "Level 2";
  level.NextScene();
  // NextScene merely asks for the change, and the scene is switched in the next step. The button
  // belongs to the scene being left, so it is not touched after that step.
  EXPECT_EQ(engine_.sceneName(), "Level");
  engine_.Step(1 / 30.0f);
  EXPECT_EQ(engine_.sceneName(), "Level 2");
}

}  // namespace

namespace {

class UncodedLevelTest : public testing_support::GameFixture {};

TEST_F(UncodedLevelTest, InputButton2ClearsTheCategoryWithoutACode) {
  LoadScene("evel", [](engine::Object&) {});
  auto& root = engine_.sceneRoot();
  auto& saver = AddComponent<game::SaveNLoad>(root.AddChild("Save"));
  auto& level = root.AddChild("L1");
  auto* input = &level.AddChild("Input").Add<engine::TextInput>();
  auto* clear = &level.AddChild("Clear");
  auto* noclear = &level.AddChild("NoClear");
  level.AddChild("Sound").Add<engine::AudioSource>();
  // Built by hand because Level() creates an InputButton. As there, the fields are set before the
  // first step.
  auto& button = AddComponent<game::InputButton2>(level);
  button.Inputfeildtext = &input->object();
  button.clear = clear;
  button.noclear = noclear;
  button.audio1 = level.Find("Sound");
  button.verzioncode = 1;  // ignored: the category is fixed
  button.mylevel = 1;
  engine_.registry().Find("InputButton2")->Field("theSaveNLoad")->set(button, &saver);
  engine_.Step(1 / 30.0f);
  saver.LoadData();
  button.answers[0] = "Owl";
  input->SetText("Owl");
  button.Inputbutton();
  // The answer moves count2 from 1 to 2 and the hint moves it on to 3, so both ways of clearing
  // use the fixed category. The code 1 set above would have moved count.
  EXPECT_EQ(state_.count2, 2);
  EXPECT_EQ(state_.count, 1);
  state_.hint = 1;
  button.HintUse();
  EXPECT_EQ(state_.count2, 3);
}

}  // namespace
