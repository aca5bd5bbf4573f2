// Routines: they run at once up to their first pause, resume after the per-frame calls of the
// next frame, and are dropped unresumed when their component goes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/probe.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::Of;
using testing_support::Once;
using testing_support::Probe;

// Starts coroutines on probe components and follows them through the journal, where a probe's own
// calls and its routine's steps appear in one sequence. Begin loads a fresh scene and returns what
// the load noted, Walk starts a routine with a given number of pauses, and Frame steps the engine
// and returns what has been noted since the journal was last taken. Cases that share a test call
// Begin again, which replaces the scene and the owner pointer.
class RoutineTest : public testing_support::EngineFixture {
 public:
  // The owner "A" sits on "Parent/Owner"; "B" comes after it in the order.
  std::vector<std::string> Begin(std::function<void(Probe& a)> arrange = nullptr) {
    return Open("Play", [this, arrange](engine::Object& root) {
      a_ = &AddProbe(root.AddChild("Parent").AddChild("Owner"), "A");
      AddProbe(root.AddChild("Other"), "B");
      if (arrange) arrange(*a_);
    });
  }
  void Walk(Probe& owner, int pauses) { engine_.StartRoutine(owner, owner.Walk(pauses)); }

  Probe* a_ = nullptr;
};

TEST_F(RoutineTest, RunsToItsFirstPauseAtOnceAndResumesAfterThePerFrameCallsOfEachNextFrame) {
  Begin();
  Frame();
  // Two pauses mean two resumes: the first frame brings "A.resume", the second "A.resume" and then
  // "A.end", and the third finds nothing left to run.
  Walk(*a_, 2);
  EXPECT_THAT(journal_.Take(), ElementsAre("A.begin"));
  EXPECT_THAT(Frame(), ElementsAre("A.update", "B.update", "A.resume"));
  EXPECT_THAT(Frame(), ElementsAre("A.update", "B.update", "A.resume", "A.end"));
  EXPECT_THAT(Frame(), ElementsAre("A.update", "B.update"));
}

struct StartedCase {
  const char* name;
  std::function<void(RoutineTest&, Probe&)> arrange;  // while the scene is built
  // The journal of the load itself and of the two frames that follow it.
  std::vector<std::string> atLoad, frame1, frame2;
};

TEST_F(RoutineTest, ARoutineStartedDuringAFrameResumesInTheNextFrameNotTheSame) {
  // Wake runs during the load, so a routine started there is due in frame 1. Start and update run
  // inside frame 1, before the routines' turn, yet what they start must wait for frame 2. The
  // update case wraps its hook in Once, as otherwise each frame would start another routine.
  const StartedCase cases[] = {
      {"in its wake",
       [](RoutineTest& t, Probe& a) { a.onWake = [&] { t.Walk(a, 1); }; },
       {"A.wake", "A.begin", "B.wake"},
       {"A.start", "B.start", "A.update", "B.update", "A.resume", "A.end"},
       {"A.update", "B.update"}},
      {"in its start",
       [](RoutineTest& t, Probe& a) { a.onStart = [&] { t.Walk(a, 1); }; },
       {"A.wake", "B.wake"},
       {"A.start", "A.begin", "B.start", "A.update", "B.update"},
       {"A.update", "B.update", "A.resume", "A.end"}},
      {"in its update",
       [](RoutineTest& t, Probe& a) { a.onUpdate = Once([&] { t.Walk(a, 1); }); },
       {"A.wake", "B.wake"},
       {"A.start", "B.start", "A.update", "A.begin", "B.update"},
       {"A.update", "B.update", "A.resume", "A.end"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The hook is installed while the scene is being built, early enough to catch the wake.
    auto atLoad = Begin([&](Probe& a) { c.arrange(*this, a); });
    // The previous case's scene goes in the same load.
    std::erase_if(atLoad, [](const std::string& e) { return e.ends_with(".gone"); });
    EXPECT_EQ(atLoad, c.atLoad);
    EXPECT_EQ(Frame(), c.frame1);
    EXPECT_EQ(Frame(), c.frame2);
  }
}

TEST_F(RoutineTest, RoutinesResumeInTheOrderTheyStarted) {
  Begin();
  Frame();
  Probe& b = *Find("Other")->Get<Probe>();
  // B starts first although A comes first in the scene, so the result shows that starting order
  // decides.
  Walk(b, 1);
  Walk(*a_, 1);
  journal_.Take();
  EXPECT_THAT(Frame(),
              ElementsAre("A.update", "B.update", "B.resume", "B.end", "A.resume", "A.end"));
}

struct EndCase {
  const char* name;
  std::function<void(RoutineTest&)> end;  // after the routine's first resume
  // Gathered over three frames, so a late resume would show up as an extra entry.
  std::vector<std::string> after;         // A's calls from then on
};

TEST_F(RoutineTest, ARoutineWhoseComponentGoesIsDroppedWithoutResumingAgain) {
  // The routine's frame is freed before the component it points at.
  const std::vector<std::string> dropped = {"A.freed", "A.gone"};
  // A probe destroyed between frames gets no further update. When B destroys it during the frame,
  // A has already updated but its routine's turn is still to come, so the update appears without a
  // resume. A sync load lets the frame finish, which allows one last resume; an async load here
  // does not.
  const EndCase cases[] = {
      {"its object destroyed", [](RoutineTest& t) { t.engine_.Destroy(*t.Find("Parent/Owner")); },
       dropped},
      {"its object's parent destroyed",
       [](RoutineTest& t) { t.engine_.Destroy(*t.Find("Parent")); }, dropped},
      {"its object destroyed after its update in the frame the routine is due",
       [](RoutineTest& t) {
         t.Find("Other")->Get<Probe>()->onUpdate =
             Once([&t] { t.engine_.Destroy(*t.Find("Parent/Owner")); });
       },
       {"A.update", "A.freed", "A.gone"}},
      // The old scene lives to the end of the frame, its routines' turn included.
      {"its scene replaced by a sync load",
       [](RoutineTest& t) { t.engine_.LoadScene("Next"); },
       {"A.update", "A.resume", "A.freed", "A.gone"}},
      {"its scene replaced by an async load",
       [](RoutineTest& t) { t.engine_.LoadSceneAsync("Next"); }, dropped},
  };
  engine_.AddScene("Next", [](engine::Object&) {});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Begin();
    Frame();
    // Five pauses are more than the four frames stepped in a case, so the routine cannot end by
    // itself and hide a missing drop.
    Walk(*a_, 5);
    // The begin was noted by Walk before this frame and is still in the journal.
    EXPECT_THAT(Of("A", Frame()), ElementsAre("A.begin", "A.update", "A.resume"));
    c.end(*this);
    std::vector<std::string> after;
    for (int i = 0; i < 3; ++i)
      for (auto& entry : Of("A", Frame())) after.push_back(entry);
    EXPECT_EQ(after, c.after);
  }
}

TEST_F(RoutineTest, ARoutineOfAKeptObjectResumesAcrossALoad) {
  engine_.AddScene("Next", [](engine::Object&) {});
  // Marked in its wake, before any later load could take the object away.
  Begin([this](Probe& a) { a.onWake = [this, &a] { engine_.DontDestroyOnLoad(a.object()); }; });
  Frame();
  Walk(*a_, 2);
  // The switch comes at the end of the next frame, so the first resume happens under the old scene
  // and the second under the new one. No "A.gone" may appear between them.
  engine_.LoadScene("Next");
  EXPECT_THAT(Of("A", Frame()), ElementsAre("A.begin", "A.update", "A.resume"));
  EXPECT_EQ(engine_.sceneName(), "Next");
  EXPECT_THAT(Of("A", Frame()), ElementsAre("A.update", "A.resume", "A.end"));
}

TEST_F(RoutineTest, ARoutineStillPausedWhenTheEngineGoesIsFreedBeforeItsComponent) {
  // Declared outside the block because the probe still writes to it while the engine is being
  // destroyed.
  testing_support::Journal journal;
  {
    // A separate engine, since the fixture's own outlives the test body and its teardown could not
    // be checked here.
    engine::Engine engine;
    engine.AddScene("Play", [&](engine::Object& root) {
      auto& owner = static_cast<Probe&>(
          root.AddChild("Owner").AddComponent(std::make_unique<Probe>(journal, "A")));
      owner.onStart = [&] { engine.StartRoutine(owner, owner.Walk(3)); };
    });
    ASSERT_TRUE(engine.LoadSceneNow("Play"));
    // Runs the start hook, which takes the routine to its first pause and leaves it waiting.
    engine.Step(kFrameTime);
    journal.Take();
  }
  // The paused routine is freed first, while the component it refers to still exists.
  EXPECT_THAT(journal.Take(), ElementsAre("A.freed", "A.gone"));
}

TEST_F(RoutineTest, ARoutineThatEndsBeforeItsFirstPauseIsNotKept) {
  Begin();
  Frame();
  // With no pause the routine begins and ends inside the call that starts it, so the next frame
  // has nothing to resume.
  Walk(*a_, 0);
  EXPECT_THAT(journal_.Take(), ElementsAre("A.begin", "A.end"));
  EXPECT_THAT(Frame(), ElementsAre("A.update", "B.update"));
  EXPECT_THAT(journal_.Take(), IsEmpty());
}

}  // namespace
