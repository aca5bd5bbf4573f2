// The process-wide state, its start values, the category table and the level-clear operations.
#include <gtest/gtest.h>

#include <climits>

#include "support/game_fixture.h"

namespace {

using game::DirectScript;

// Checks the static wallet, counters and timers of DirectScript, the table that ties a level's
// code to a counter and a page prefix, and the wrapping arithmetic. A code goes through
// CategoryFor to a category, and LevelClear then raises that category's counter. The tests write
// to the statics directly, so each one relies on beginning with the start values.
class StateTest : public testing_support::GameFixture {};

TEST_F(StateTest, StartValues) {
  EXPECT_EQ(DirectScript::meso, 1000);
  EXPECT_EQ(DirectScript::hint, 0);
  // The counters are reached through the table's pointers, so a category added there is checked
  // too.
  for (const auto& c : game::kCategories) EXPECT_EQ(*c.counter, 1) << c.counterName;
  EXPECT_EQ(DirectScript::yesanswer, 0.0f);
  EXPECT_EQ(DirectScript::noanswer, 0.0f);
  EXPECT_EQ(DirectScript::nomoney, 0.0f);
}

TEST_F(StateTest, PlusMesoAddsAndReturnsTheBalance) {
  EXPECT_EQ(DirectScript::PlusMeso(50), 1050);
  EXPECT_EQ(DirectScript::meso, 1050);
}

TEST_F(StateTest, WalletAndCountersWrapAtThirtyTwoBits) {
  DirectScript::meso = INT32_MAX;
  // Signed overflow is undefined in C++, so the sum has to be wrapped on purpose: 2147483647 plus
  // 1 gives -2147483648.
  EXPECT_EQ(DirectScript::PlusMeso(1), INT32_MIN);
  DirectScript::count34 = INT32_MAX;
  DirectScript::LevelClear(game::CategoryFor(34));
  EXPECT_EQ(DirectScript::count34, INT32_MIN);
  EXPECT_EQ(game::WrapSub(INT32_MIN, 1), INT32_MAX);
}

TEST_F(StateTest, LevelClearRestartsTheSuccessTimerAndMovesOneCounter) {
  // A timer already part-way must go back to the full 1.0, not to 1.4.
  DirectScript::yesanswer = 0.4f;
  DirectScript::LevelClear(game::CategoryFor(34));
  EXPECT_EQ(DirectScript::yesanswer, 1.0f);
  EXPECT_EQ(DirectScript::count34, 2);
  EXPECT_EQ(DirectScript::count, 1);
}

TEST_F(StateTest, AllCount2MovesOnlyItsCounter) {
  // This category is passed directly, since no code is needed to reach it.
  DirectScript::LevelClear(game::kUncodedCategory);
  for (const auto& c : game::kCategories)
    EXPECT_EQ(*c.counter, c.counterName == "count2" ? 2 : 1) << c.counterName;
  EXPECT_EQ(DirectScript::meso, 1000);
}

struct CodeCase {
  std::int32_t code;
  std::int32_t* counter;
  const char* prefix;
};

// What a level's code selects: the counter its clear raises and the pages of its category.
TEST_F(StateTest, EachCodeClearsItsOwnCounter) {
  using D = DirectScript;
  const CodeCase cases[] = {
      {1, &D::count, "Level"},
      {8, &D::count8, "Oevel"},
      {9, &D::count9, "Nevel"},
      {18, &D::count18, "Aevel"},
      {34, &D::count34, "Tevel"},
      {56, &D::count56, "Fevel"},
      {78, &D::count78, "Gevel"},
      {101, &D::count0, "0Level"},
      {108, &D::count08, "0Oevel"},
      {109, &D::count09, "0Nevel"},
      {1018, &D::count018, "0Aevel"},
      {1034, &D::count034, "0Tevel"},
      {1056, &D::count056, "0Fevel"},
      {1078, &D::count078, "0Gevel"},
      // Every unlisted code acts as code 1.
      {0, &D::count, "Level"},
      {2, &D::count, "Level"},
      {777, &D::count, "Level"},
      {-5, &D::count, "Level"},
      {INT32_MIN, &D::count, "Level"},
  };
  for (const auto& c : cases) {
    // Puts each counter back to 1, on which both the expected 2 and the count of moved counters
    // depend.
    game::DirectScript::ResetToInitialValues();
    const auto& category = game::CategoryFor(c.code);
    EXPECT_EQ(category.prefix, c.prefix) << "code " << c.code;
    DirectScript::LevelClear(category);
    EXPECT_EQ(*c.counter, 2) << "code " << c.code << ": its level clear moves its own counter";
    int moved = 0;
    // Together with the check above, a total of one proves that no other counter moved.
    for (const auto& row : game::kCategories) moved += *row.counter != 1;
    EXPECT_EQ(moved, 1) << "code " << c.code << ": exactly one counter moved";
  }
}

TEST_F(StateTest, TheUncodedCategoryIsEvel) {
  EXPECT_EQ(game::kUncodedCategory.prefix, "evel");
}

}  // namespace
