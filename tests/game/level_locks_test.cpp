// Locks, cleared marks and the unlock message, each following its progress counter.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "engine/widgets.h"
#include "game/navigation/level_locks.h"
#include "support/by_name.h"
#include "support/game_fixture.h"

namespace {

using testing_support::AddNamed;
using testing_support::NamedValues;
using testing_support::Ref;

constexpr float kFrame = 1 / 30.0f;

// LockScene loads a new scene for each call but leaves state_ alone, so the counters have to be
// set before it: its first frame already tests them.
class LevelLockTest : public testing_support::GameFixture {
 protected:
  void SetAllCounters(std::int32_t value) {
    // Goes through the game's own category table, so a category added there is covered without a
    // change here.
    for (const auto& c : game::kCategories) state_.Counter(c) = value;
  }
  // One lock object, with a picture under it, carrying the component; after its first frame.
  void LockScene(std::string type, NamedValues fields) {
    // The builder holds its own copies of type and fields, so it does not depend on how long the
    // arguments live.
    LoadScene("Level", [type, fields](engine::Object& root) {
      auto& lock = root.AddChild("Lock");
      lock.AddChild("Picture");
      AddNamed(lock, type, fields);
    });
    engine_.Step(kFrame);
  }
  // A hidden lock is still found, while a destroyed one gives null. The tests use this to tell the
  // two ways of opening apart.
  engine::Object* Lock() { return engine_.sceneRoot().Find("Lock"); }
};

struct OnceLockCase {
  const char* name;
  const char* type;
  std::optional<std::int32_t> code;  // LevelLockOff only; empty leaves its creation value
  // A pointer to a member lets each row name the counter its lock should read, and the test writes
  // it with state_.*c.counter.
  std::int32_t game::GameState::*counter;
};

TEST_F(LevelLockTest, LocksTestedAtStartReadTheirOwnCounter) {
  using S = game::GameState;
  // The lock's table is shorter than the one for answers: code 101 clears count0 in a level, but a
  // lock with that code goes by count.
  const OnceLockCase cases[] = {
      {"code 1", "LevelLockOff", 1, &S::count},
      {"code 8", "LevelLockOff", 8, &S::count8},
      {"code 9", "LevelLockOff", 9, &S::count9},
      {"code 18", "LevelLockOff", 18, &S::count18},
      {"code 34", "LevelLockOff", 34, &S::count34},
      {"code 56", "LevelLockOff", 56, &S::count56},
      {"code 78", "LevelLockOff", 78, &S::count78},
      {"code 101 is not in the lock's table", "LevelLockOff", 101, &S::count},
      {"code 1034 is not in the lock's table", "LevelLockOff", 1034, &S::count},
      {"code 2", "LevelLockOff", 2, &S::count},
      {"code left at its creation value", "LevelLockOff", std::nullopt, &S::count},
      {"LevelLockOff2", "LevelLockOff2", std::nullopt, &S::count2},
      {"LevelLockOff34", "LevelLockOff34", std::nullopt, &S::count34},
      {"TevelLockOff", "TevelLockOff", std::nullopt, &S::count},
  };
  for (const auto& c : cases) {
    for (bool reached : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (reached ? ", counter at levelcount" : ", one below"));
      // Every other counter on the other side of the line: a lock that reads the wrong one
      // comes out wrong either way.
      SetAllCounters(reached ? 1 : 500);
      // Comes after SetAllCounters, which overwrites this counter too. With levelcount 10, a value
      // of 9 keeps the lock and 10 already hides it.
      state_.*c.counter = reached ? 10 : 9;
      NamedValues fields{{"levelcount", 10}};
      // A row without a code leaves the field out altogether, so the lock runs with its creation
      // value.
      if (c.code) fields.push_back({"code", *c.code});
      LockScene(c.type, fields);
      ASSERT_NE(Lock(), nullptr) << "hidden, never destroyed";
      EXPECT_EQ(Lock()->activeSelf(), !reached);
      EXPECT_NE(Lock()->Find("Picture"), nullptr);
    }
  }
}

TEST_F(LevelLockTest, TevelLockOffGoesByCountNotCount34) {
  // The two counters disagree on purpose: 30 is past levelcount 20 and opens the lock, while 1
  // would keep it shown.
  state_.count = 30;
  state_.count34 = 1;
  LockScene("TevelLockOff", {{"levelcount", 20}});
  EXPECT_FALSE(Lock()->activeSelf());
}

TEST_F(LevelLockTest, LocksTestedAtStartIgnoreLaterClears) {
  state_.count34 = 9;
  LockScene("LevelLockOff34", {{"levelcount", 10}});
  // Raises count34 from 9 to 10, enough to open a lock built now. This one was tested in its first
  // frame and stays shown until the scene is loaded again.
  state_.LevelClear(game::CategoryFor(34));
  for (int i = 0; i < 3; ++i) engine_.Step(kFrame);
  EXPECT_TRUE(Lock()->activeSelf());
}

struct DirectCase {
  std::int32_t level;
  std::int32_t count;
  bool gone;
};

TEST_F(LevelLockTest, DirectLevelOffGoesOneLevelEarly) {
  // The lock goes when count is at least level - 1, so level 10 opens at 9 and level 0 still holds
  // at -2, since -2 is below -1. For INT32_MIN the subtraction wraps to INT32_MAX, which a count
  // of 1 does not reach.
  const DirectCase cases[] = {
      {10, 8, false},
      {10, 9, true},
      {10, 10, true},
      {1, 0, true},
      {0, -2, false},
      // The level before INT32_MIN wraps to INT32_MAX, like the game's other arithmetic.
      {INT32_MIN, 1, false},
      {INT32_MIN, INT32_MAX, true},
      {INT32_MAX, INT32_MAX - 2, false},
      {INT32_MAX, INT32_MAX - 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", count " + std::to_string(c.count));
    state_.count = c.count;
    LockScene("DirectLevelOff", {{"level", c.level}});
    // This lock is destroyed and not hidden, so the test looks for a missing object instead of an
    // inactive one.
    EXPECT_EQ(Lock() == nullptr, c.gone);
  }
}

TEST_F(LevelLockTest, DirectLevelOffFollowsCountLive) {
  state_.count = 8;
  LockScene("DirectLevelOff", {{"level", 10}});
  for (int i = 0; i < 3; ++i) engine_.Step(kFrame);
  ASSERT_NE(Lock(), nullptr);
  EXPECT_TRUE(Lock()->activeSelf());
  // Takes count from 8 to 9, which is level 10 less one. Unlike the locks tested at start, this
  // one checks again in later frames.
  state_.LevelClear(game::CategoryFor(1));
  engine_.Step(kFrame);
  EXPECT_EQ(Lock(), nullptr) << "gone at the end of the first frame with count 9";
}

struct MarkCase {
  std::int32_t mylevel;
  std::int32_t count;
  bool cleared;
};

TEST_F(LevelLockTest, ClearNoClaerMarksSolvedLevels) {
  // The mark needs count above mylevel: 5 against 5 is not solved, 6 is. The INT32_MIN row holds
  // the comparison to the plain values, because taking 1 from mylevel first would wrap and turn
  // the result round.
  const MarkCase cases[] = {{5, 5, false}, {5, 6, true}, {5, 4, false}, {INT32_MIN, 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE("mylevel " + std::to_string(c.mylevel) + ", count " + std::to_string(c.count));
    state_.count = c.count;
    LoadScene("Level", [mylevel = c.mylevel](engine::Object& root) {
      auto& noclear = root.AddChild("NoClear");
      auto& clear = root.AddChild("Clear");
      clear.SetActive(false);
      // Added last, because its fields refer to the two marks, which must exist by then.
      AddNamed(root.AddChild("Mark"), "ClearNoClaer",
               {{"mylevel", mylevel}, {"noclear", Ref(&noclear)}, {"clear", Ref(&clear)}});
    });
    engine_.Step(kFrame);
    EXPECT_EQ(engine_.sceneRoot().Find("NoClear")->activeSelf(), !c.cleared);
    EXPECT_EQ(engine_.sceneRoot().Find("Clear")->activeSelf(), c.cleared);
  }
}

class CorrectLevelTextTest : public LevelLockTest {
 protected:
  // The message label, and another label that the scene's reference points at.
  void Scene(std::int32_t lockofflevel) {
    LoadScene("Level", [lockofflevel](engine::Object& root) {
      // Comes first so that the Find below can resolve it. Its text differs from the message's,
      // which shows which of the two labels was written.
      root.AddChild("Other").Add<engine::Label>().SetText("other");
      auto& message = root.AddChild("Message");
      message.Add<engine::Label>().SetText("Locked");
      AddNamed(message, "CorrectLevelText",
               {{"lockofflevel", lockofflevel},
                {"correctlevel", Ref(root.Find("Other")->Get<engine::Label>())}});
    });
  }
  std::string Text() { return engine_.sceneRoot().Find("Message")->Get<engine::Label>()->text(); }
  std::string OtherText() {
    return engine_.sceneRoot().Find("Other")->Get<engine::Label>()->text();
  }
  // The message names the level before lockofflevel. Reading the field back shows that the
  // subtraction is made for the text alone and does not lower the field frame by frame.
  std::int32_t LockOffLevel() {
    return engine_.sceneRoot().Find("Message")->Get<game::CorrectLevelText>()->lockofflevel;
  }
};

// The text for a lockofflevel of 21, since 21 - 1 = 20.
constexpr const char* kUnlockAt20 = "20 레벨 클리어시 잠금 해제됩니다.";

TEST_F(CorrectLevelTextTest, MessageAppearsOnceCountPassesTheLevel) {
  state_.count = 20;
  Scene(21);
  engine_.Step(kFrame);
  EXPECT_EQ(Text(), "Locked");
  state_.count = 21;
  engine_.Step(kFrame);
  EXPECT_EQ(Text(), "Locked") << "count 21 is not past level 21";
  // Count becomes 22, the first value above 21, and the message appears in the next frame.
  state_.LevelClear(game::CategoryFor(1));
  engine_.Step(kFrame);
  EXPECT_EQ(Text(), kUnlockAt20);
  EXPECT_EQ(OtherText(), "other") << "the message goes to the label on its own object";
  EXPECT_EQ(LockOffLevel(), 21);
}

TEST_F(CorrectLevelTextTest, OnlyAFrameOfAboutThreePointThreeTwoSecondsEmptiesIt) {
  state_.count = 22;
  Scene(21);
  // A normal frame leaves 1 - 0.3 / 30 = 0.99, far above 0.005, so the message is written.
  engine_.Step(kFrame);
  ASSERT_EQ(Text(), kUnlockAt20);
  engine_.Step(3.32f);  // 1 - 0.3 * 3.32 = 0.004: at or below 0.005
  EXPECT_EQ(Text(), "");
  engine_.Step(kFrame);
  EXPECT_EQ(Text(), kUnlockAt20) << "every frame starts the time from 1 again";
  engine_.Step(3.4f);  // 1 - 0.3 * 3.4 < 0: the label keeps what it shows
  EXPECT_EQ(Text(), kUnlockAt20);
  // The same long frame is tried again from an empty label. It leaves the label empty, so such a
  // frame neither clears the message nor writes it.
  engine_.Step(3.32f);
  engine_.Step(3.4f);
  EXPECT_EQ(Text(), "");
  EXPECT_EQ(LockOffLevel(), 21);
}

TEST_F(CorrectLevelTextTest, LevelBeforeTheLowestWraps) {
  state_.count = 0;
  // INT32_MIN - 1 wraps to 2147483647, the number in the text. The message shows at once because a
  // count of 0 is already above INT32_MIN.
  Scene(INT32_MIN);
  engine_.Step(kFrame);
  EXPECT_EQ(Text(), "2147483647 레벨 클리어시 잠금 해제됩니다.");
}

}  // namespace

namespace {

// The page's line for a locked tile, with the page's feedback label beside it.
class LockNoticeTest : public testing_support::GameFixture {
 protected:
  // The parts are made in the order of their references: the notice needs the feedback label, and
  // the tile needs the notice. The members keep their addresses for the tests.
  void PageScene() {
    LoadScene("Level", [this](engine::Object& root) {
      feedback_ = &root.AddChild("Feedback").Add<engine::Label>();
      auto& line = root.AddChild("LockNotice");
      notice_ = &line.Add<engine::Label>();
      auto& shower = AddNamed(line, "LockNotice", {{"feedback", Ref(feedback_)}});
      tile_ = &AddNamed(root.AddChild("Lock"), "LockedTile",
                        {{"notice", Ref(&shower)},
                         {"why", std::string("Clear level 2 to open "
                                             "level 3.")}});
      shower_ = &shower;
    });
    engine_.Step(kFrame);
  }
  engine::Label* feedback_ = nullptr;
  engine::Label* notice_ = nullptr;
  engine::Component* tile_ = nullptr;
  engine::Component* shower_ = nullptr;
};

TEST_F(LockNoticeTest, ATapSaysWhyForItsTimeAndMovesNothing) {
  PageScene();
  state_.meso = 1234;
  testing_support::Call(*tile_, "Tell");
  EXPECT_EQ(notice_->text(), "Clear level 2 to open level 3.");
  EXPECT_TRUE(shower_->WantsFrames());
  int frames = 0;
  // The notice stops asking for frames when its time is over, which ends the loop. The limit of
  // 1000 frames, about 33 seconds, keeps a notice that never ends from hanging the test.
  while (shower_->WantsFrames() && frames < 1000) {
    engine_.Step(kFrame);
    ++frames;
  }
  const float shown = static_cast<float>(frames) * kFrame;
  // Time passes in whole frames, so the measured length may miss kSeconds slightly. Two frames
  // either way, about 0.07 seconds, allow for that and for rounding.
  EXPECT_GE(shown, game::LockNotice::kSeconds - 2 * kFrame);
  EXPECT_LE(shown, game::LockNotice::kSeconds + 2 * kFrame);
  EXPECT_EQ(notice_->text(), "");
  EXPECT_EQ(state_.meso, 1234) << "no coins move";
}

TEST_F(LockNoticeTest, AFeedbackMessageWinsTheLine) {
  PageScene();
  testing_support::Call(*tile_, "Tell");
  // The feedback arrives while the notice is still on. One frame later the notice has emptied its
  // label and wants no more frames, so it does not return once the feedback is gone.
  feedback_->SetText("That's the answer!");
  engine_.Step(kFrame);
  EXPECT_EQ(notice_->text(), "");
  EXPECT_FALSE(shower_->WantsFrames());
}

}  // namespace
