// Wake, start and per-frame calls: their order within a frame, the frame in which a component
// that becomes active or enabled starts, and what a hidden ancestor holds back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/widgets.h"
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

// Component types made as the scene loader (through the registry) and game code (Object::Add)
// make them; the engine leaves out of its per-frame calls only the types that keep the empty
// Update.
testing_support::Journal* typeJournal = nullptr;

struct Quiet : engine::Component {
  void Awake() override { typeJournal->Note("Quiet.wake"); }
  void Start() override { typeJournal->Note("Quiet.start"); }
};
struct Ticking : engine::Component {
  void Start() override { typeJournal->Note(std::string(Name()) + ".start"); }
  void Update() override { typeJournal->Note(std::string(Name()) + ".update"); }
  virtual const char* Name() const { return "Ticking"; }
};
struct InheritsTicking : Ticking {
  const char* Name() const override { return "Inherits"; }
};
static_assert(!engine::kHasOwnUpdate<Quiet>);
static_assert(engine::kHasOwnUpdate<Ticking> && engine::kHasOwnUpdate<InheritsTicking>);

TEST_F(LifecycleTest, TypesWithoutAnUpdateStillWakeAndStartAndInheritedUpdatesRunEveryFrame) {
  typeJournal = &journal_;
  auto& registry = engine_.registry();
  registry.Add<Quiet>("Quiet");
  registry.Add<InheritsTicking>("InheritsTicking");
  auto woken = Open("Play", [&](engine::Object& root) {
    auto& made = root.AddChild("FromRegistry");
    made.AddComponent(registry.Create(*registry.Find("Quiet")));
    made.AddComponent(registry.Create(*registry.Find("InheritsTicking")));
    root.AddChild("ByHand").Add<Ticking>();
  });
  EXPECT_THAT(woken, ElementsAre("Quiet.wake"));
  EXPECT_THAT(Frame(), ElementsAre("Quiet.start", "Inherits.start", "Ticking.start",
                                   "Inherits.update", "Ticking.update"));
  EXPECT_THAT(Frame(), ElementsAre("Inherits.update", "Ticking.update"));
  typeJournal = nullptr;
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

// No input reaches a scene before every component of it has woken and started: the engine
// refuses a press or a submit from the scene's replacement until the start pass of the next
// frame has run, and drops it with one log line.
struct InputMoment {
  const char* name;
  // Brings the scene "Play" (a probe "P", a button "B" and an input "I") in its own way and
  // runs frames; returns nothing.
  std::function<void(testing_support::EngineFixture&)> arrive;
  bool admitted;
};

TEST_F(LifecycleTest, InputWaitsForTheScenesStartPass) {
  auto build = [this](engine::Object& root) {
    AddProbe(root.AddChild("P"), "P");
    auto& button = root.AddChild("B").Add<engine::Button>();
    button.onClick.push_back({.action = [this] { journal_.Note("pressed"); }});
    auto& input = root.AddChild("I").Add<engine::TextInput>();
    input.onSubmit.push_back({.action = [this] { journal_.Note("submitted"); }});
  };
  engine_.AddScene("Play", build);
  engine_.AddScene("Other", [](engine::Object&) {});
  auto step = [](testing_support::EngineFixture& f) { f.engine_.Step(kFrameTime); };
  const InputMoment moments[] = {
      {"start-up's load, no frame yet",
       [](testing_support::EngineFixture& f) { f.engine_.LoadSceneNow("Play"); }, false},
      {"start-up's load and one frame",
       [&](testing_support::EngineFixture& f) {
         f.engine_.LoadSceneNow("Play");
         step(f);
       },
       true},
      {"a synchronous load, in the frame that replaces the scene",
       [&](testing_support::EngineFixture& f) {
         f.engine_.LoadSceneNow("Other");
         f.engine_.LoadScene("Play");
         step(f);
       },
       false},
      {"a synchronous load and one frame after it",
       [&](testing_support::EngineFixture& f) {
         f.engine_.LoadSceneNow("Other");
         f.engine_.LoadScene("Play");
         step(f);
         step(f);
       },
       true},
      {"an asynchronous load, activated and started in the same frame",
       [&](testing_support::EngineFixture& f) {
         f.engine_.LoadSceneNow("Other");
         step(f);
         f.engine_.LoadSceneAsync("Play");
         step(f);
       },
       true},
  };
  for (const auto& moment : moments) {
    SCOPED_TRACE(moment.name);
    moment.arrive(*this);
    ASSERT_EQ(engine_.sceneName(), "Play");
    EXPECT_EQ(engine_.sceneStarted(), moment.admitted);
    journal_.Take();
    log_->Take();
    Find("B")->Get<engine::Button>()->Press();
    Find("I")->Get<engine::TextInput>()->Submit();
    if (moment.admitted) {
      EXPECT_THAT(journal_.Take(), ElementsAre("pressed", "submitted"));
      EXPECT_THAT(log_->Take(), IsEmpty());
    } else {
      EXPECT_THAT(journal_.Take(), IsEmpty());
      EXPECT_THAT(log_->Take(),
                  ElementsAre("press on \"B\" dropped: scene \"Play\" has not started yet",
                              "submit on \"I\" dropped: scene \"Play\" has not started yet"));
      // The next frame starts the scene, and the same input then runs after the starts.
      EXPECT_THAT(Frame(), ElementsAre("P.start", "P.update"));
      Find("B")->Get<engine::Button>()->Press();
      EXPECT_THAT(journal_.Take(), ElementsAre("pressed"));
    }
  }
}

// The same holds for what a press shows in a started scene: a level's panel whose component
// has not started yet (it would show the clear panel of a solved level as it starts).
TEST_F(LifecycleTest, InputWaitsForTheStartOfWhatWasShown) {
  Open("Play", [this](engine::Object& root) {
    auto& panel = root.AddChild("Panel");
    panel.SetActive(false);
    AddProbe(panel, "Panel");
    auto& button = root.AddChild("B").Add<engine::Button>();
    button.onClick.push_back({.action = [this] { journal_.Note("pressed"); }});
  });
  Frame();
  Find("Panel")->SetActive(true);
  log_->Take();
  EXPECT_FALSE(engine_.InputOpen());
  Find("B")->Get<engine::Button>()->Press();
  EXPECT_THAT(journal_.Take(), IsEmpty());
  EXPECT_THAT(log_->Take(),
              ElementsAre("press on \"B\" dropped: \"Panel\" was shown and has not started yet"));
  EXPECT_THAT(Frame(), ElementsAre("Panel.wake", "Panel.start", "Panel.update"));
  EXPECT_TRUE(engine_.InputOpen());
  Find("B")->Get<engine::Button>()->Press();
  EXPECT_THAT(journal_.Take(), ElementsAre("pressed"));
  // Hiding changes nothing that could start: input stays open.
  Find("Panel")->SetActive(false);
  EXPECT_TRUE(engine_.InputOpen());
}

TEST_F(LifecycleTest, TheEngineWantsFramesWhileSomethingWaits) {
  Probe* probe = nullptr;
  Open("Play", [&](engine::Object& root) {
    probe = &AddProbe(root.AddChild("P"), "P");
    root.AddChild("Hidden").SetActive(false);
  });
  EXPECT_TRUE(engine_.WantsFrames()) << "the scene has not started";
  Frame();
  Frame();
  EXPECT_FALSE(engine_.WantsFrames());
  struct Case {
    const char* name;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"a load", [&] { engine_.LoadSceneAsync("Play"); }},
      {"queued work", [&] { engine_.mainThread().Post([] {}); }},
      {"a routine", [&] { engine_.StartRoutine(*probe, probe->Walk(2)); }},
      {"a shown object",
       [&] {
         AddProbe(*Find("Hidden"), "H");
         Find("Hidden")->SetActive(true);
       }},
      {"a notice", [&] { engine_.Notify("Progress could not be saved: disk full"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.make();
    EXPECT_TRUE(engine_.WantsFrames());
    for (int i = 0; i < 200 && engine_.WantsFrames(); ++i) Frame();
    EXPECT_FALSE(engine_.WantsFrames()) << "never settles";
    // A load builds the scene again: the routine's owner is the new probe.
    probe = dynamic_cast<Probe*>(Find("P")->components().front().get());
  }
  EXPECT_EQ(engine_.notice(), "") << "a notice goes after its time";
}

}  // namespace
