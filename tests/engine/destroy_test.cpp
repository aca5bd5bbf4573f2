// Destroying objects: the object stays until the frame ends, its components get no call after
// the request, its children go with it, and overlapping requests free everything once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/probe.h"

namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;
using testing_support::Of;
using testing_support::Once;
using testing_support::Probe;

class DestroyTest : public testing_support::EngineFixture {
 protected:
  // "Early" is created before the target "T" and "Late" after it; T's object has a child "C".
  void Build() {
    Open("Play", [this](engine::Object& root) {
      early_ = &AddProbe(root.AddChild("Early"), "Early");
      auto& target = root.AddChild("Target");
      target_ = &AddProbe(target, "T");
      AddProbe(target.AddChild("Child"), "C");
      late_ = &AddProbe(root.AddChild("Late"), "Late");
    });
  }

  Probe* early_ = nullptr;
  Probe* target_ = nullptr;
  Probe* late_ = nullptr;
};

TEST_F(DestroyTest, TheObjectStaysUntilTheFrameEndsAndItsChildrenGoWithIt) {
  Build();
  Frame();
  bool foundAfterRequest = false;
  early_->onUpdate = Once([&] {
    engine::Object& target = *Find("Target");
    engine_.Destroy(target);
    foundAfterRequest = Find("Target") == &target && target.destroyed();
  });
  auto frame = Frame();
  EXPECT_TRUE(foundAfterRequest);
  // Neither T nor its child is called after the request, not even later in the same frame.
  ASSERT_EQ(frame.size(), 4u);
  EXPECT_EQ(frame[0], "Early.update");
  EXPECT_EQ(frame[1], "Late.update");
  EXPECT_THAT(std::vector(frame.begin() + 2, frame.end()),
              UnorderedElementsAre("T.gone", "C.gone"));
  EXPECT_EQ(Find("Target"), nullptr);
  EXPECT_THAT(Frame(), ElementsAre("Early.update", "Late.update"));
}

struct Cast {
  Probe& early;
  Probe& target;
  Probe& late;
  std::function<void()> destroyTarget;
};

struct WhenCase {
  const char* name;
  std::function<void(Cast&)> arrange;       // after frame 1
  std::vector<std::string> targetInFrame2;  // T's calls in the frame of the request
};

TEST_F(DestroyTest, NoCallReachesAComponentAfterItsObjectIsDestroyed) {
  const WhenCase cases[] = {
      {"by a component earlier in the order",
       [](Cast& c) { c.early.onUpdate = c.destroyTarget; },
       {"T.gone"}},
      {"by a component later in the order",
       [](Cast& c) { c.late.onUpdate = c.destroyTarget; },
       {"T.update", "T.gone"}},
      {"by itself", [](Cast& c) { c.target.onUpdate = c.destroyTarget; }, {"T.update", "T.gone"}},
      {"between frames", [](Cast& c) { c.destroyTarget(); }, {"T.gone"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Build();
    Frame();
    Cast cast{*early_, *target_, *late_, Once([this] { engine_.Destroy(*Find("Target")); })};
    c.arrange(cast);
    EXPECT_EQ(Of("T", Frame()), c.targetInFrame2);
    EXPECT_EQ(Find("Target"), nullptr);
    EXPECT_THAT(Frame(), ElementsAre("Early.update", "Late.update"));
  }
}

TEST_F(DestroyTest, AnObjectThatDestroysItselfWhenItWakesNeverStarts) {
  Open("Play", [this](engine::Object& root) {
    auto& music = AddProbe(root.AddChild("Music"), "M");
    music.onWake = [&] { engine_.Destroy(music.object()); };
    AddProbe(root.AddChild("Other"), "O");
  });
  EXPECT_THAT(Frame(), ElementsAre("O.start", "O.update", "M.gone"));
  EXPECT_EQ(Find("Music"), nullptr);
}

struct OverlapCase {
  const char* name;
  std::vector<std::string> paths;  // destroyed in this order within one frame
};

TEST_F(DestroyTest, DestroyingParentAndChildInOneFrameFreesEachOnce) {
  const OverlapCase cases[] = {
      {"parent, then child", {"Target", "Target/Child"}},
      {"child, then parent", {"Target/Child", "Target"}},
      {"child twice, then parent", {"Target/Child", "Target/Child", "Target"}},
      {"parent twice", {"Target", "Target"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Build();
    Frame();
    early_->onUpdate = Once([&] {
      for (const auto& path : c.paths) engine_.Destroy(*Find(path));
    });
    auto frame = Frame();
    ASSERT_EQ(frame.size(), 4u);
    EXPECT_THAT(std::vector(frame.begin() + 2, frame.end()),
                UnorderedElementsAre("T.gone", "C.gone"));
    EXPECT_EQ(Find("Target"), nullptr);
    EXPECT_NE(Find("Late"), nullptr);
  }
}

TEST_F(DestroyTest, DestroyingOnlyTheChildKeepsTheParent) {
  Build();
  Frame();
  engine_.Destroy(*Find("Target/Child"));
  EXPECT_THAT(Frame(), ElementsAre("Early.update", "T.update", "Late.update", "C.gone"));
  EXPECT_EQ(Find("Target/Child"), nullptr);
  EXPECT_THAT(Frame(), ElementsAre("Early.update", "T.update", "Late.update"));
}

}  // namespace

// A check builds whole scenes into roots of its own, one after another, beside the engine's
// scene: each leaves the per-frame lists when it goes, and the next frame calls nothing of it.
TEST_F(DestroyTest, ATreeBuiltApartFromTheScenesLeavesNothingBehind) {
  Build();
  Frame();
  for (int round = 0; round < 3; ++round) {
    {
      engine::Object apart(engine_, "", nullptr);
      AddProbe(apart.AddChild("Apart"), "A");
      AddProbe(apart.AddChild("Folded").AddChild("Inner"), "B");
    }
    EXPECT_THAT(journal_.Take(), UnorderedElementsAre("A.gone", "B.gone"));
    EXPECT_THAT(Frame(), ElementsAre("Early.update", "T.update", "C.update", "Late.update"));
  }
}

// A celebration names objects of the scene for the front ends: destroying either lets go of both,
// the other objects of the scene keep nothing, and the count stays what it was.
TEST(Celebration, DestroyingItsPanelOrItsWalletLetsGoOfThem) {
  for (const char* doomed : {"Panel", "Top"}) {
    SCOPED_TRACE(doomed);
    engine::Engine engine;
    auto& panel = engine.sceneRoot().AddChild("Panel");
    auto& wallet = engine.sceneRoot().AddChild("Top").AddChild("Coins");
    engine.Celebrate(panel, &wallet, true);
    engine.Step(1 / 30.0f);
    ASSERT_EQ(engine.celebration().from, &panel);
    engine.Destroy(*engine.sceneRoot().Child(doomed));
    engine.Step(1 / 30.0f);
    EXPECT_EQ(engine.celebration().from, nullptr);
    EXPECT_EQ(engine.celebration().to, nullptr);
    EXPECT_EQ(engine.celebration().count, 1u);
  }
}
