// What each category's row makes the game do: a clear through its code raises its counter and
// only it, the save file holds that counter at its place, the reset covers exactly the seven
// main categories, the lock and the back operation read it.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/codec.h"
#include "game/navigation/page_routing.h"
#include "support/by_name.h"
#include "support/game_fixture.h"

namespace {

using testing_support::AddNamed;
using testing_support::Call;
using testing_support::Ref;
using testing_support::SetField;

constexpr float kFrame = 1 / 30.0f;

// Each category as a player meets it. `input` is the level type its pages use; `code` is what
// its levels and scenes carry (absent: no scene's code selects it).
struct Row {
  const char* counter;
  std::int32_t game::GameState::*state;
  std::optional<std::int32_t> code;
  const char* input;
  std::size_t savePlace;  // the key's place in the file; meso is 0, hint 1
  bool reset;
  bool lockedByCode;
  const char* secondPage;  // empty: no pages
};

using S = game::GameState;
const Row kRows[] = {
    {"count", &S::count, 1, "InputButton", 2, true, true, "Level 2"},
    {"count2", &S::count2, std::nullopt, "InputButton2", 3, false, false, "evel 2"},
    {"count34", &S::count34, 34, "InputButton", 4, true, true, "Tevel 2"},
    {"count56", &S::count56, 56, "InputButton", 5, true, true, "Fevel 2"},
    {"count78", &S::count78, 78, "InputButton", 6, true, true, "Gevel 2"},
    {"count9", &S::count9, 9, "InputButton", 7, true, true, "Nevel 2"},
    {"count8", &S::count8, 8, "InputButton", 8, true, true, "Oevel 2"},
    {"count18", &S::count18, 18, "InputButton", 9, true, true, "Aevel 2"},
    {"count0", &S::count0, 101, "InputButton", 10, false, false, "0Level 2"},
    {"count02", &S::count02, std::nullopt, nullptr, 11, false, false, ""},
    {"count034", &S::count034, 1034, "InputButton", 12, false, false, "0Tevel 2"},
    {"count056", &S::count056, 1056, "InputButton", 13, false, false, "0Fevel 2"},
    {"count078", &S::count078, 1078, "InputButton", 14, false, false, "0Gevel 2"},
    {"count09", &S::count09, 109, "InputButton", 15, false, false, "0Nevel 2"},
    {"count08", &S::count08, 108, "InputButton", 16, false, false, "0Oevel 2"},
    {"count018", &S::count018, 1018, "InputButton", 17, false, false, "0Aevel 2"},
};

class CategoryTableTest : public testing_support::GameFixture {
 protected:
  void SetAllCounters(std::int32_t value) {
    for (const Row& row : kRows) state_.*row.state = value;
  }

  // A menu scene with a started save component; the state has been read, from no file.
  void Page() {
    std::filesystem::remove(SavePath());
    std::filesystem::remove(PreviousPath());
    LoadScene("Select", [](engine::Object&) {});
    saver_ = &AddComponent<game::SaveNLoad>(engine_.sceneRoot().AddChild("Save"));
    engine_.Step(kFrame);
    saver_->LoadData();
  }

  // Answers one level of `row` right, through the component its pages carry.
  void ClearALevel(const Row& row) {
    auto& root = engine_.sceneRoot();
    auto& level = root.AddChild("L1");
    auto& input = level.AddChild("Input").Add<engine::TextInput>();
    auto& clear = level.AddChild("Clear");
    auto& sound = level.AddChild("Sound");
    sound.Add<engine::AudioSource>();
    auto& button = AddNamed(level, row.input,
                            {{"answer", std::string("Paris")},
                             {"verzioncode", row.code.value_or(0)},
                             {"mylevel", std::int32_t{1}},
                             {"clear", Ref(&clear)},
                             {"noclear", Ref(&level.AddChild("NoClear"))},
                             {"audio1", Ref(&sound)},
                             {"Inputfeildtext", Ref(&input.object())},
                             {"theSaveNLoad", Ref(saver_)}});
    engine_.Step(kFrame);
    input.SetText("Paris");
    Call(button, "Inputbutton");
  }

  // The save file's keys and values in the order the file has them.
  nlohmann::ordered_json SavedJson() {
    auto bytes = engine::Base64Decode(testing_support::ReadFile(SavePath()));
    EXPECT_TRUE(bytes);
    return nlohmann::ordered_json::parse(bytes.value_or("{}"));
  }

  game::SaveNLoad* saver_ = nullptr;
};

TEST_F(CategoryTableTest, AClearThroughEachCodeRaisesItsCounterAndTheSaveHoldsItInPlace) {
  for (const Row& row : kRows) {
    if (!row.input) continue;  // count02: no level clears it
    SCOPED_TRACE(row.counter);
    state_ = game::GameState();
    Page();
    ClearALevel(row);
    for (const Row& other : kRows)
      EXPECT_EQ(state_.*other.state, &other == &row ? 2 : 1) << other.counter;
    const auto saved = SavedJson();
    ASSERT_EQ(saved.size(), 18u);
    auto at = std::next(saved.items().begin(), static_cast<std::ptrdiff_t>(row.savePlace));
    EXPECT_EQ(at.key(), row.counter);
    EXPECT_EQ(at.value(), 2);
    EXPECT_EQ(saved["meso"], 1050);
  }
}

TEST_F(CategoryTableTest, EachLevelClearRaisesTheCounterOfItsNameAndOnlyIt) {
  for (const game::Category& category : game::kCategories) {
    SCOPED_TRACE(category.levelClear);
    SetAllCounters(1);
    state_.LevelClear(category);
    for (const Row& row : kRows)
      EXPECT_EQ(state_.*row.state, row.counter == category.counterName ? 2 : 1) << row.counter;
  }
}

TEST_F(CategoryTableTest, EveryCounterHasItsOwnPlaceInTheSaveFile) {
  Page();
  std::int32_t value = 100;
  for (const Row& row : kRows) state_.*row.state = value++;
  saver_->SaveData();
  const auto saved = SavedJson();
  ASSERT_EQ(saved.size(), 18u);
  for (const Row& row : kRows) {
    auto at = std::next(saved.items().begin(), static_cast<std::ptrdiff_t>(row.savePlace));
    EXPECT_EQ(at.key(), row.counter);
    EXPECT_EQ(at.value(), state_.*row.state) << row.counter;
  }
}

TEST_F(CategoryTableTest, TheResetCoversExactlyTheMainCategories) {
  Page();
  auto& reset = testing_support::AddControl(engine_.sceneRoot(), "Reset", saver_);
  SetAllCounters(40);
  Call(reset, "Reset1");
  for (const Row& row : kRows) EXPECT_EQ(state_.*row.state, row.reset ? 1 : 40) << row.counter;
}

TEST_F(CategoryTableTest, ALockWithACodeReadsTheCounterOfThatCodeOrCount) {
  for (const Row& row : kRows) {
    if (!row.code) continue;
    SCOPED_TRACE(row.counter);
    SetAllCounters(1);
    state_.*row.state = 5;  // only this category has reached level 5
    LoadScene("Level", [&row](engine::Object& root) {
      AddNamed(root.AddChild("Lock"), "LevelLockOff",
               {{"code", *row.code}, {"levelcount", std::int32_t{5}}});
    });
    engine_.Step(kFrame);
    const bool hidden = !engine_.sceneRoot().Find("Lock")->activeSelf();
    EXPECT_EQ(hidden, row.lockedByCode || *row.code == 1);
  }
}

TEST_F(CategoryTableTest, BackRoutesByTheCounterOfTheSceneCode) {
  for (const auto& name : game::AllPageSceneNames()) engine_.AddScene(name, [](engine::Object&) {});
  for (const Row& row : kRows) {
    if (!row.code) continue;
    SCOPED_TRACE(row.counter);
    SetAllCounters(1);
    state_.*row.state = 22;  // the first counter of page 2
    Page();
    auto& back =
        AddNamed(engine_.sceneRoot().AddChild("Director"), "DirectScript", {{"mycode", *row.code}});
    Call(back, "BackMain");
    engine_.Step(kFrame);
    engine_.Step(kFrame);
    EXPECT_EQ(engine_.sceneName(), row.secondPage);
  }
}

}  // namespace
