// The level tiles' lock: hidden once its category's counter reaches its number, for every
// category, the ones LevelLockOff does not know included.
#include <gtest/gtest.h>

#include "game/navigation/progress_lock.h"
#include "support/game_fixture.h"

namespace {

class ProgressLockTest : public testing_support::GameFixture {};

// Each row pairs a prefix with a pointer to member, so one loop can set a different counter of
// state_ through state_.*c.counter.
struct LockCase {
  const char* prefix;
  std::int32_t game::GameState::*counter;
};

TEST_F(ProgressLockTest, FollowsTheCounterOfItsCategory) {
  using S = game::GameState;
  const LockCase cases[] = {{"Level", &S::count},
                            {"evel", &S::count2},
                            {"Aevel", &S::count18},
                            {"0Level", &S::count0},
                            {"0Gevel", &S::count078}};
  for (const auto& c : cases) {
    // The two values sit on either side of levelcount 5: at 4 the lock stays active, since 4 < 5,
    // and at 5 it is hidden, so reaching the number is enough.
    for (std::int32_t counter : {4, 5}) {
      SCOPED_TRACE(std::string(c.prefix) + " at " + std::to_string(counter));
      // A fresh state clears the counter set by the row before, so only the counter under test can
      // hide the lock.
      state_ = game::GameState();
      state_.*c.counter = counter;
      LoadScene("Page", [](engine::Object&) {});
      auto& lock = AddComponent<game::ProgressLock>(engine_.sceneRoot().AddChild("Lock"));
      lock.prefix = c.prefix;
      lock.levelcount = 5;
      engine_.Step(0.1f);
      EXPECT_EQ(lock.object().activeSelf(), counter < 5);
    }
  }
}

TEST_F(ProgressLockTest, AnUnknownPrefixIsRefusedByTheRegistry) {
  LoadScene("Page", [](engine::Object&) {});
  auto& lock = AddComponent<game::ProgressLock>(engine_.sceneRoot().AddChild("Lock"));
  auto* field = engine_.registry().Find("ProgressLock")->Field("prefix");
  // The setter returns an empty string when it accepts a value and a message when it refuses one.
  EXPECT_EQ(field->set(lock, std::string("Tevel")), "");
  EXPECT_NE(field->set(lock, std::string("Zevel")).find("no category has the prefix \"Zevel\""),
            std::string::npos);
}

}  // namespace
