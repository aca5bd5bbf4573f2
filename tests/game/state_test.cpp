// A game's state, its start values, the category table and the level-clear operations.
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

#include "support/game_fixture.h"

namespace {

// Checks the game state's arithmetic and the category table directly, without scenes or
// components. A level code goes through CategoryFor() to a category row, and LevelClear() uses
// that row to pick the one counter to raise. Counters start at 1, so a single clear shows as 2.
// The lookup test at the end has an engine of its own, as it needs one that has no state yet.
class StateTest : public testing_support::GameFixture {};

TEST_F(StateTest, StartValues) {
  EXPECT_EQ(state_.meso, 1000);
  EXPECT_EQ(state_.hint, 0);
  for (const auto& c : game::kCategories) EXPECT_EQ(state_.Counter(c), 1) << c.counterName;
  EXPECT_EQ(state_.yesanswer, 0.0f);
  EXPECT_EQ(state_.noanswer, 0.0f);
  EXPECT_EQ(state_.nomoney, 0.0f);
  EXPECT_EQ(state_.nextscene, "");
  EXPECT_EQ(state_.background, nullptr);
  EXPECT_EQ(state_.saveFile.disk(), game::OnDisk::NotRead)
      << "a new game has not read its save file";
}

TEST_F(StateTest, PlusMesoAddsAndReturnsTheBalance) {
  EXPECT_EQ(state_.PlusMeso(50), 1050);
  EXPECT_EQ(state_.meso, 1050);
}

TEST_F(StateTest, WalletAndCountersWrapAtThirtyTwoBits) {
  // One more coin takes the highest 32-bit value to the lowest; a plain signed addition would be
  // undefined behaviour in C++. The counters follow the same rule.
  state_.meso = INT32_MAX;
  EXPECT_EQ(state_.PlusMeso(1), INT32_MIN);
  state_.count34 = INT32_MAX;
  state_.LevelClear(game::CategoryFor(34));
  EXPECT_EQ(state_.count34, INT32_MIN);
  EXPECT_EQ(game::WrapSub(INT32_MIN, 1), INT32_MAX);
}

TEST_F(StateTest, LevelClearRestartsTheSuccessTimerAndMovesOneCounter) {
  // A timer still at 0.4 is set back to 1.0, not raised to 1.4.
  state_.yesanswer = 0.4f;
  state_.LevelClear(game::CategoryFor(34));
  EXPECT_EQ(state_.yesanswer, 1.0f);
  EXPECT_EQ(state_.count34, 2);
  EXPECT_EQ(state_.count, 1);
}

TEST_F(StateTest, AllCount2MovesOnlyItsCounter) {
  // Clearing this category raises count2 alone and pays no coins.
  state_.LevelClear(game::kUncodedCategory);
  for (const auto& c : game::kCategories)
    EXPECT_EQ(state_.Counter(c), c.counterName == "count2" ? 2 : 1) << c.counterName;
  EXPECT_EQ(state_.meso, 1000);
}

struct CodeCase {
  std::int32_t code;
  // A pointer to member names the counter without tying the row to one state object.
  std::int32_t game::GameState::*counter;
  const char* prefix;
};

// What a level's code selects: the counter its clear raises and the pages of its category.
TEST_F(StateTest, EachCodeClearsItsOwnCounter) {
  using S = game::GameState;
  const CodeCase cases[] = {
      {1, &S::count, "Level"},
      {8, &S::count8, "Oevel"},
      {9, &S::count9, "Nevel"},
      {18, &S::count18, "Aevel"},
      {34, &S::count34, "Tevel"},
      {56, &S::count56, "Fevel"},
      {78, &S::count78, "Gevel"},
      {101, &S::count0, "0Level"},
      {108, &S::count08, "0Oevel"},
      {109, &S::count09, "0Nevel"},
      {1018, &S::count018, "0Aevel"},
      {1034, &S::count034, "0Tevel"},
      {1056, &S::count056, "0Fevel"},
      {1078, &S::count078, "0Gevel"},
      // Every unlisted code acts as code 1.
      {0, &S::count, "Level"},
      {2, &S::count, "Level"},
      {777, &S::count, "Level"},
      {-5, &S::count, "Level"},
      {INT32_MIN, &S::count, "Level"},
  };
  for (const auto& c : cases) {
    // A new state for each row brings the counters back to 1, which the count of moved counters
    // below relies on.
    state_ = game::GameState();
    const auto& category = game::CategoryFor(c.code);
    EXPECT_EQ(category.prefix, c.prefix) << "code " << c.code;
    state_.LevelClear(category);
    EXPECT_EQ(state_.*c.counter, 2)
        << "code " << c.code << ": its level clear moves its own counter";
    int moved = 0;
    // Adds one for each category whose counter is no longer 1, so a clear that raised a second
    // counter would give 2.
    for (const auto& row : game::kCategories) moved += state_.Counter(row) != 1;
    EXPECT_EQ(moved, 1) << "code " << c.code << ": exactly one counter moved";
  }
}

TEST_F(StateTest, TheUncodedCategoryIsEvel) {
  EXPECT_EQ(game::kUncodedCategory.prefix, "evel");
}

}  // namespace

namespace {

TEST(GameStateLookup, AnEngineWithoutAGameStateRefusesTheLookup) {
  engine::Engine engine;
  // With no state set there is nothing to refer to, so the lookup throws. Afterwards it gives the
  // very object that was set and not a copy, as the compared addresses show.
  EXPECT_THROW(game::State(engine), std::logic_error);
  game::GameState state;
  engine.SetGameState(&state);
  EXPECT_EQ(&game::State(engine), &state);
}

}  // namespace
