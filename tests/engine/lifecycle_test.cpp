// Wake, start and per-frame calls: their order within a frame, the frame in which a component
// that becomes active or enabled starts, and what a hidden ancestor holds back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/probe.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::Of;
using testing_support::Once;
using testing_support::Probe;

class LifecycleTest : public testing_support::EngineFixture {};

TEST_F(LifecycleTest, EveryWakeOfTheSceneRunsBeforeAnyStart) {
  auto woken = Open("Play", [this](engine::Object& root) {
    AddProbe(root.AddChild("First"), "A");
    AddProbe(root.AddChild("Second").AddChild("Inner"), "B");
    AddProbe(root.AddChild("Third"), "C");
  });
  EXPECT_THAT(woken, ElementsAre("A.wake", "B.wake", "C.wake"));
  EXPECT_THAT(Frame(),
              ElementsAre("A.start", "B.start", "C.start", "A.update", "B.update", "C.update"));
  EXPECT_THAT(Frame(), ElementsAre("A.update", "B.update", "C.update"));
}

TEST_F(LifecycleTest, PerFrameCallsFollowCreationOrderNotTreeOrder) {
  Probe* top = nullptr;
  Open("Play", [&](engine::Object& root) {
    auto& topObject = root.AddChild("Top");
    auto& bottom = root.AddChild("Bottom");
    AddProbe(bottom, "B1");
    top = &AddProbe(topObject, "T");
    AddProbe(bottom, "B2");
  });
  EXPECT_THAT(Frame(),
              ElementsAre("B1.start", "T.start", "B2.start", "B1.update", "T.update", "B2.update"));

  // A component created mid-frame joins the end of the order from the next frame on.
  top->onUpdate = Once([&] { AddProbe(*Find("Top"), "Late"); });
  EXPECT_THAT(Frame(), ElementsAre("B1.update", "T.update", "B2.update"));
  EXPECT_THAT(Frame(), ElementsAre("Late.wake", "Late.start", "B1.update", "T.update", "B2.update",
                                   "Late.update"));
}

// The revealer "R" is created before the subject "X", so an engine that let a component shown
// mid-frame join the same frame would call X in it.
struct Stage {
  engine::Engine& engine;
  Probe& revealer;
  Probe& subject;
  engine::Object& holder;  // X's parent
};

struct RevealCase {
  const char* name;
  std::function<void(Stage&)> arrange;           // while the scene is built, before its wakes
  std::function<void(Stage&)> betweenFrames;     // after frame 1, before frame 2
  std::vector<std::string> atLoad;               // X's calls in the scene's wake pass
  std::vector<std::vector<std::string>> frames;  // X's calls in frames 1, 2 and 3
};

void InFrameOne(Stage& s, std::function<void()>& hook, std::function<void()> act) {
  hook = [&engine = s.engine, act = std::move(act)] {
    if (engine.frameCount() == 1) act();
  };
}

TEST_F(LifecycleTest, StartsInTheFirstFrameThatBeginsWithTheComponentActiveAndEnabled) {
  const std::vector<std::string> startAndUpdate = {"X.start", "X.update"};
  const std::vector<std::string> wakeStartAndUpdate = {"X.wake", "X.start", "X.update"};
  const std::vector<std::string> update = {"X.update"};
  auto hideX = [](Stage& s) { s.subject.object().SetActive(false); };
  auto showX = [](Stage& s) { s.subject.object().SetActive(true); };
  auto disableX = [](Stage& s) { s.subject.enabled = false; };
  auto enableX = [](Stage& s) { s.subject.enabled = true; };
  auto revealIn = [](std::function<void()> Probe::*hook, std::function<void(Stage&)> reveal) {
    return
        [hook, reveal](Stage& s) { InFrameOne(s, s.revealer.*hook, [&s, reveal] { reveal(s); }); };
  };
  auto both = [](std::function<void(Stage&)> a, std::function<void(Stage&)> b) {
    return [a, b](Stage& s) {
      a(s);
      b(s);
    };
  };

  const RevealCase cases[] = {
      {"active and enabled from the start",
       nullptr,
       nullptr,
       {"X.wake"},
       {startAndUpdate, update, update}},
      {"object hidden at load, shown between frames",
       hideX,
       showX,
       {},
       {{}, wakeStartAndUpdate, update}},
      {"parent hidden at load, shown between frames",
       [](Stage& s) { s.holder.SetActive(false); },
       [](Stage& s) { s.holder.SetActive(true); },
       {},
       {{}, wakeStartAndUpdate, update}},
      {"object shown by another component's update",
       both(hideX, revealIn(&Probe::onUpdate, showX)),
       nullptr,
       {},
       {{}, wakeStartAndUpdate, update}},
      {"object shown by another component's start",
       both(hideX, revealIn(&Probe::onStart, showX)),
       nullptr,
       {},
       {{}, wakeStartAndUpdate, update}},
      {"object hidden by its own wake, shown by another component's start",
       both([](Stage& s) { s.subject.onWake = [&s] { s.subject.object().SetActive(false); }; },
            revealIn(&Probe::onStart, showX)),
       nullptr,
       {"X.wake"},
       {{}, startAndUpdate, update}},
      {"component disabled at load, enabled between frames",
       disableX,
       enableX,
       {"X.wake"},
       {{}, startAndUpdate, update}},
      {"component enabled by another component's update",
       both(disableX, revealIn(&Probe::onUpdate, enableX)),
       nullptr,
       {"X.wake"},
       {{}, startAndUpdate, update}},
      {"component enabled by another component's start",
       both(disableX, revealIn(&Probe::onStart, enableX)),
       nullptr,
       {"X.wake"},
       {{}, startAndUpdate, update}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::Journal journal;  // outlives the engine, whose probes note when freed
    engine::Engine engine;
    std::unique_ptr<Stage> stage;
    engine.AddScene("Play", [&](engine::Object& root) {
      auto& r = static_cast<Probe&>(
          root.AddChild("Revealer").AddComponent(std::make_unique<Probe>(journal, "R")));
      auto& holder = root.AddChild("Holder");
      auto& x = static_cast<Probe&>(
          holder.AddChild("Subject").AddComponent(std::make_unique<Probe>(journal, "X")));
      stage = std::make_unique<Stage>(Stage{engine, r, x, holder});
      if (c.arrange) c.arrange(*stage);
    });
    ASSERT_TRUE(engine.LoadSceneNow("Play"));
    EXPECT_EQ(Of("X", journal.Take()), c.atLoad);
    for (std::size_t frame = 0; frame < c.frames.size(); ++frame) {
      if (frame == 1 && c.betweenFrames) c.betweenFrames(*stage);
      engine.Step(kFrameTime);
      EXPECT_EQ(Of("X", journal.Take()), c.frames[frame]) << "frame " << frame + 1;
    }
  }
}

TEST_F(LifecycleTest, AComponentOnAHiddenObjectNeverWakesUntilShown) {
  Open("Play", [this](engine::Object& root) {
    auto& hidden = root.AddChild("Hidden");
    hidden.SetActive(false);
    AddProbe(hidden, "Own");
    auto& folded = root.AddChild("Folded");
    folded.SetActive(false);
    AddProbe(folded.AddChild("Inside"), "Below");
  });
  for (int i = 0; i < 3; ++i) EXPECT_THAT(Frame(), IsEmpty());

  Find("Folded")->SetActive(true);
  EXPECT_THAT(Frame(), ElementsAre("Below.wake", "Below.start", "Below.update"));
  Find("Hidden")->SetActive(true);
  EXPECT_THAT(Frame(), ElementsAre("Own.wake", "Own.start", "Own.update", "Below.update"));
}

TEST_F(LifecycleTest, AHiddenAncestorHoldsCallsBackAndShowingItAgainNeitherWakesNorStartsAgain) {
  Open("Play", [this](engine::Object& root) {
    AddProbe(root.AddChild("Panel").AddChild("Row").AddChild("Cell"), "Cell");
  });
  Frame();
  Find("Panel")->SetActive(false);
  EXPECT_THAT(Frame(), IsEmpty());
  EXPECT_THAT(Frame(), IsEmpty());

  // The cell's own flag is its own: hiding it under a hidden panel keeps it hidden once the
  // panel shows.
  Find("Panel/Row/Cell")->SetActive(false);
  Find("Panel")->SetActive(true);
  EXPECT_THAT(Frame(), IsEmpty());
  Find("Panel/Row/Cell")->SetActive(true);
  EXPECT_THAT(Frame(), ElementsAre("Cell.update"));
}

TEST_F(LifecycleTest, ADisabledComponentGetsNoPerFrameCallsButItsObjectStaysActive) {
  Probe* a = nullptr;
  Open("Play", [&](engine::Object& root) {
    auto& both = root.AddChild("Both");
    a = &AddProbe(both, "A");
    AddProbe(both, "B");
  });
  Frame();
  a->enabled = false;
  EXPECT_THAT(Frame(), ElementsAre("B.update"));
  a->enabled = true;
  EXPECT_THAT(Frame(), ElementsAre("A.update", "B.update"));
}

TEST_F(LifecycleTest, TheFrameTimeIsTheStepArgument) {
  std::vector<float> seen;
  Open("Play", [&](engine::Object& root) {
    AddProbe(root.AddChild("Clock"), "C").onUpdate = [&] { seen.push_back(engine_.deltaTime()); };
  });
  for (float dt : {0.25f, 1 / 30.0f, 0.0f}) engine_.Step(dt);
  EXPECT_THAT(seen, ElementsAre(0.25f, 1 / 30.0f, 0.0f));
  EXPECT_EQ(engine_.frameCount(), 3u);
}

}  // namespace
