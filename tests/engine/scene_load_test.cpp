// Scene loads: when a synchronous or an asynchronous load replaces the scene, the order in
// which held and queued loads activate, loads of unknown names, and objects kept across loads.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/probe.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing_support::Of;
using testing_support::Once;
using testing_support::Probe;

class SceneLoadTest : public testing_support::EngineFixture {
 protected:
  // "Old" is current with probes O1 and O2, already started; "New" (N1, N2) and "Third" (T)
  // are known.
  void Begin() {
    // Adding a scene does not build it: N1 and N2 wake only when a load activates "New". Some
    // tests call Begin once per table row, so the same names are added again on one engine.
    engine_.AddScene("New", [this](engine::Object& root) {
      AddProbe(root.AddChild("One"), "N1");
      AddProbe(root.AddChild("Two"), "N2");
    });
    engine_.AddScene("Third", [this](engine::Object& root) { AddProbe(root.AddChild("T"), "T"); });
    Open("Old", [this](engine::Object& root) {
      // Set again by each Begin, because the probe dies with its scene ("O1.gone"). Once a load
      // has replaced "Old", the pointer is stale until the next Begin.
      first_ = &AddProbe(root.AddChild("First"), "O1");
      AddProbe(root.AddChild("Second"), "O2");
    });
    // Uses up the starts of O1 and O2, so that a later frame without a load reads just
    // "O1.update", "O2.update".
    Frame();
  }

  Probe* first_ = nullptr;
};

enum class Load { Sync, Async };
// The place of the request decides whether it comes before the boundary of the next frame. Between
// frames it does; in an update or in queued work that boundary has passed, so an asynchronous load
// waits one frame more.
enum class Asked { BetweenFrames, InAnUpdate, InQueuedWork };

struct WhenCase {
  const char* name;
  Load load;
  Asked asked;
  // The calls of O1 and of N1 in the two frames after the request.
  std::vector<std::string> oldInFrame2, oldInFrame3, newInFrame2, newInFrame3;
};

// Frame 1 is the one inside Begin, so a request falls just before or inside frame 2. For example,
// an asynchronous request between frames gives "O1.gone" without "O1.update" in frame 2, while a
// synchronous one lets O1 update first and leaves N1 awake but not started.
TEST_F(SceneLoadTest, TheFrameInWhichALoadReplacesTheScene) {
  // Activation at the start of a frame leaves that whole frame to the new scene, so the three
  // calls come together; a synchronous load spreads them over two frames.
  const std::vector<std::string> wakeStartUpdate = {"N1.wake", "N1.start", "N1.update"};
  const WhenCase cases[] = {
      // A synchronous load replaces at the end of the frame and its scene starts in the next.
      {"sync, between frames",
       Load::Sync,
       Asked::BetweenFrames,
       {"O1.update", "O1.gone"},
       {},
       {"N1.wake"},
       {"N1.start", "N1.update"}},
      {"sync, in an update",
       Load::Sync,
       Asked::InAnUpdate,
       {"O1.update", "O1.gone"},
       {},
       {"N1.wake"},
       {"N1.start", "N1.update"}},
      {"sync, in queued work",
       Load::Sync,
       Asked::InQueuedWork,
       {"O1.update", "O1.gone"},
       {},
       {"N1.wake"},
       {"N1.start", "N1.update"}},
      // An asynchronous load activates at the first frame boundary after the request.
      {"async, between frames",
       Load::Async,
       Asked::BetweenFrames,
       {"O1.gone"},
       {},
       wakeStartUpdate,
       {"N1.update"}},
      {"async, in an update",
       Load::Async,
       Asked::InAnUpdate,
       {"O1.update"},
       {"O1.gone"},
       {},
       wakeStartUpdate},
      {"async, in queued work",
       Load::Async,
       Asked::InQueuedWork,
       {"O1.update"},
       {"O1.gone"},
       {},
       wakeStartUpdate},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The row before left "New" current, so each row opens "Old" again.
    Begin();
    std::shared_ptr<engine::AsyncOperation> operation;
    // Holds c and operation by reference, so it has to run before the row ends; the deferred
    // requests do so in frame 2.
    auto request = [&] {
      if (c.load == Load::Sync)
        engine_.LoadScene("New");
      else
        operation = engine_.LoadSceneAsync("New");
    };
    if (c.asked == Asked::BetweenFrames) request();
    if (c.asked == Asked::InAnUpdate) first_->onUpdate = Once(request);
    if (c.asked == Asked::InQueuedWork) engine_.mainThread().Post(request);

    auto frame2 = Frame();
    EXPECT_EQ(Of("O1", frame2), c.oldInFrame2);
    EXPECT_EQ(Of("N1", frame2), c.newInFrame2);
    auto frame3 = Frame();
    EXPECT_EQ(Of("O1", frame3), c.oldInFrame3);
    EXPECT_EQ(Of("N1", frame3), c.newInFrame3);
    EXPECT_EQ(engine_.sceneName(), "New");
    EXPECT_FALSE(engine_.loading());
    if (c.load == Load::Async) {
      ASSERT_NE(operation, nullptr);
      EXPECT_TRUE(operation->isDone());
    }
  }
}

TEST_F(SceneLoadTest, ASyncLoadLetsTheFrameFinishThenWakesTheWholeNewScene) {
  Begin();
  std::string sceneSeenLaterInTheFrame;
  first_->onUpdate = Once([this] { engine_.LoadScene("New"); });
  // O2 updates after O1 in the same frame, so it reads the scene's name when the request has
  // already been made.
  Find("Second")->Get<Probe>()->onUpdate = [&] { sceneSeenLaterInTheFrame = engine_.sceneName(); };
  auto frame = Frame();
  EXPECT_EQ(sceneSeenLaterInTheFrame, "Old");
  // Fatal, because the slices below step four places past begin and need a list that long.
  ASSERT_EQ(frame.size(), 6u);
  EXPECT_THAT(std::vector(frame.begin(), frame.begin() + 2), ElementsAre("O1.update", "O2.update"));
  EXPECT_THAT(std::vector(frame.begin() + 2, frame.begin() + 4),
              testing::UnorderedElementsAre("O1.gone", "O2.gone"));
  EXPECT_THAT(std::vector(frame.begin() + 4, frame.end()), ElementsAre("N1.wake", "N2.wake"));
  EXPECT_EQ(engine_.sceneName(), "New");
  EXPECT_THAT(Frame(), ElementsAre("N1.start", "N2.start", "N1.update", "N2.update"));
}

TEST_F(SceneLoadTest, AnAsyncLoadReturnsAtOnceAndIsDoneWhenItHasActivated) {
  Begin();
  auto operation = engine_.LoadSceneAsync("New");
  ASSERT_NE(operation, nullptr);
  EXPECT_EQ(operation->sceneName(), "New");
  EXPECT_FALSE(operation->isDone());
  EXPECT_TRUE(engine_.loading());
  EXPECT_EQ(engine_.sceneName(), "Old");
  EXPECT_NE(Find("First"), nullptr);
  Frame();
  EXPECT_TRUE(operation->isDone());
  EXPECT_EQ(engine_.sceneName(), "New");
}

// The loads form one queue and only its front can activate: "Third" is not held itself, yet it
// stays behind "New". After the release they still take one frame each.
TEST_F(SceneLoadTest, AHeldLoadWaitsAndTheLoadsBehindItWaitToo) {
  Begin();
  auto held = engine_.LoadSceneAsync("New");
  held->allowSceneActivation = false;
  auto behind = engine_.LoadSceneAsync("Third");
  for (int i = 0; i < 3; ++i) {
    EXPECT_THAT(Frame(), ElementsAre("O1.update", "O2.update"));
    EXPECT_FALSE(held->isDone());
    EXPECT_FALSE(behind->isDone());
  }
  held->allowSceneActivation = true;
  Frame();
  EXPECT_EQ(engine_.sceneName(), "New");
  EXPECT_TRUE(held->isDone());
  EXPECT_FALSE(behind->isDone());
  Frame();
  EXPECT_EQ(engine_.sceneName(), "Third");
  EXPECT_TRUE(behind->isDone());
}

TEST_F(SceneLoadTest, PendingAsyncLoadsActivateInRequestOrderOnePerFrameBoundary) {
  Begin();
  first_->onUpdate = Once([this] {
    // The returned operations are dropped, and the loads go through without anyone holding them.
    // Asked for in an update, they miss this frame's boundary, so none has activated when this
    // Frame returns.
    for (const char* name : {"Third", "New", "Old"}) engine_.LoadSceneAsync(name);
  });
  Frame();
  std::vector<std::string> scenes;
  // Four frames for three loads: the last one shows that the queue is empty and "Old" stays.
  for (int i = 0; i < 4; ++i) {
    Frame();
    scenes.push_back(engine_.sceneName());
  }
  EXPECT_THAT(scenes, ElementsAre("Third", "New", "Old", "Old"));
}

enum class Way { Sync, Async, Now };

struct MissingCase {
  const char* name;
  Way way;
  bool inAFrame;
};

TEST_F(SceneLoadTest, ALoadOfAnUnknownNameLogsOneLineNamingItAndChangesNothing) {
  const MissingCase cases[] = {
      {"sync, between frames", Way::Sync, false},   {"sync, in an update", Way::Sync, true},
      {"async, between frames", Way::Async, false}, {"async, in an update", Way::Async, true},
      {"now, between frames", Way::Now, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Begin();
    // Drops what was logged so far, so that the single line counted below belongs to the request.
    log_->Take();
    // Compared at the end besides the name, since a rebuilt "Old" would still be called "Old".
    engine::Object* root = &engine_.sceneRoot();
    auto request = [this, way = c.way] {
      if (way == Way::Sync) engine_.LoadScene("Level 99");
      if (way == Way::Async) {
        // Even an unknown name yields an operation, so a caller gets no null pointer for it.
        EXPECT_NE(engine_.LoadSceneAsync("Level 99"), nullptr);
      }
      if (way == Way::Now) {
        EXPECT_FALSE(engine_.LoadSceneNow("Level 99"));
      }
    };
    if (c.inAFrame) {
      first_->onUpdate = Once(request);
      Frame();
    } else {
      request();
    }
    auto lines = log_->Take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], HasSubstr("\"Level 99\""));
    EXPECT_FALSE(engine_.loading());
    // Two frames, so that a bad asynchronous load taking effect late would show as well.
    for (int i = 0; i < 2; ++i) EXPECT_THAT(Frame(), ElementsAre("O1.update", "O2.update"));
    EXPECT_EQ(engine_.sceneName(), "Old");
    EXPECT_EQ(&engine_.sceneRoot(), root);
    EXPECT_THAT(log_->Take(), IsEmpty());
  }
}

TEST_F(SceneLoadTest, KeptObjectsSurviveLoadsOfBothKindsAndKeepTheirPlaceAndCalls) {
  for (Load load : {Load::Sync, Load::Async}) {
    SCOPED_TRACE(load == Load::Sync ? "sync" : "async");
    Begin();
    Open("Menu", [this](engine::Object& root) {
      auto& holder = root.AddChild("Holder");
      holder.SetLocalPosition({10, 20, 0});
      auto& music = holder.AddChild("Music");
      music.SetLocalPosition({1, 2, 3});
      // The object wakes after this hook is set. The move takes Music out of Holder but keeps its
      // world position: (10, 20, 0) + (1, 2, 3) = (11, 22, 3).
      AddProbe(music, "M").onWake = [this, &music] { engine_.DontDestroyOnLoad(music); };
    });
    engine::Object* music = engine_.persistentRoot().Find("Music");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->WorldPosition(), (engine::Vec3{11, 22, 3}));
    EXPECT_EQ(Find("Holder/Music"), nullptr);
    EXPECT_THAT(Of("M", Frame()), ElementsAre("M.start", "M.update"));

    for (const char* next : {"New", "Third"}) {
      if (load == Load::Sync)
        engine_.LoadScene(next);
      else
        engine_.LoadSceneAsync(next);
      // After two frames either kind of load has replaced the scene. M shows plain updates
      // throughout, with no second wake or start.
      for (int i = 0; i < 2; ++i) EXPECT_THAT(Of("M", Frame()), ElementsAre("M.update"));
      EXPECT_EQ(engine_.sceneName(), next);
      EXPECT_EQ(engine_.persistentRoot().Find("Music"), music);
      EXPECT_EQ(music->WorldPosition(), (engine::Vec3{11, 22, 3}));
    }
    // Loads do not remove a kept object, so it is destroyed by hand; otherwise the next round
    // could find this one under the persistent root.
    engine_.Destroy(*music);
    EXPECT_THAT(Of("M", Frame()), ElementsAre("M.gone"));
  }
}

}  // namespace
