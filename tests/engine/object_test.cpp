// The object tree: paths, the active flag of an object and of its ancestors, and positions.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"

namespace {

// Builds a small tree directly under an engine's scene root, without loading a scene or stepping a
// frame, and checks lookups, active flags and positions on it. The tests change the deepest object
// or its ancestors and read the result at the cell, the object that depends on both of the others.
class ObjectTest : public ::testing::Test {
 protected:
  // Root > Panel > Row > Cell, and Root > Side.
  ObjectTest()
      : panel_(engine_.sceneRoot().AddChild("Panel")),
        row_(panel_.AddChild("Row")),
        cell_(row_.AddChild("Cell")) {
    engine_.sceneRoot().AddChild("Side");
  }

  // Must stay declared before the references: members are initialised in this order, and each
  // reference comes from the member above it.
  engine::Engine engine_;
  engine::Object& panel_;
  engine::Object& row_;
  engine::Object& cell_;
};

struct FindCase {
  const char* path;
  const char* found;  // its Path(), or nullptr when nothing is there
};

TEST_F(ObjectTest, FindFollowsChildNamesSeparatedBySlashes) {
  // A path starts at the children of the object it is asked on, and each part must match a direct
  // child. "Row" alone fails because it lies one level further down, and "panel" because case
  // counts.
  const FindCase cases[] = {
      {"Panel", "Panel"},      {"Panel/Row/Cell", "Panel/Row/Cell"},
      {"Side", "Side"},        {"Row", nullptr},
      {"Panel/Cell", nullptr}, {"Panel/Row/Cell/More", nullptr},
      {"panel", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    engine::Object* o = engine_.sceneRoot().Find(c.path);
    if (!c.found) {
      EXPECT_EQ(o, nullptr);
    } else {
      // Stops the test here, as the next line dereferences the result.
      ASSERT_NE(o, nullptr);
      EXPECT_EQ(o->Path(), c.found);
    }
  }
  EXPECT_EQ(panel_.Find("Row/Cell"), &cell_);
}

struct ActiveCase {
  const char* name;
  bool panel, row, cell;
  bool cellActive;
};

TEST_F(ObjectTest, AnObjectIsActiveWhenItAndAllItsAncestorsAre) {
  const ActiveCase cases[] = {
      {"all shown", true, true, true, true},       {"itself hidden", true, true, false, false},
      {"parent hidden", true, false, true, false}, {"grandparent hidden", false, true, true, false},
      {"all hidden", false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case sets all three flags, so nothing carries over from the case before.
    panel_.SetActive(c.panel);
    row_.SetActive(c.row);
    cell_.SetActive(c.cell);
    EXPECT_EQ(cell_.activeInHierarchy(), c.cellActive);
    // Showing or hiding sets the object's own flag and no other.
    EXPECT_EQ(cell_.activeSelf(), c.cell);
    EXPECT_EQ(row_.activeSelf(), c.row);
  }
}

TEST_F(ObjectTest, ShowingOrHidingMarksTheSceneChangedOnlyWhenTheFlagChanges) {
  auto before = engine_.revision();
  // The cell starts out active, so this call changes nothing and the revision must stay put.
  cell_.SetActive(true);
  EXPECT_EQ(engine_.revision(), before);
  cell_.SetActive(false);
  EXPECT_GT(engine_.revision(), before);
}

TEST_F(ObjectTest, WorldPositionAddsTheParentsPositions) {
  panel_.SetLocalPosition({100, 200, 0});
  row_.SetLocalPosition({10, 20, 1});
  cell_.SetLocalPosition({1, 2, 3});
  // Summed per axis: 100+10+1, 200+20+2 and 0+1+3.
  EXPECT_EQ(cell_.WorldPosition(), (engine::Vec3{111, 222, 4}));

  // Setting a world position solves for the local one by subtracting the parent's world position,
  // here (110, 220, 1). The parents stay where they are.
  cell_.SetWorldPosition({0, 0, 0});
  EXPECT_EQ(cell_.localPosition(), (engine::Vec3{-110, -220, -1}));
  EXPECT_EQ(cell_.WorldPosition(), (engine::Vec3{0, 0, 0}));
}

}  // namespace
