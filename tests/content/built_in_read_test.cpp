// The built-in pack read for its start (PackChecks::BuiltIn, each JSON file parsed when a scene
// first asks for it) builds the very scenes that the checked read of the same files builds.
#include <gtest/gtest.h>

#include <string>

#include "content/game_content.h"
#include "engine/engine.h"
#include "engine/registry.h"
#include "game/components.h"
#include "game/state/game_state.h"

namespace {

// Every object under `object` with its place, its components' types and its size, one a line.
void Describe(const engine::Object& object, std::string& out) {
  // The path comes first, so a renamed or moved object changes its line.
  out += object.Path() + " " + std::to_string(object.width) + "x" + std::to_string(object.height);
  // Types are listed in component order, so a different order reads as a difference too.
  for (const auto& component : object.components()) out += " " + component->type()->name;
  out += "\n";
  // Depth first, each parent before its children, which makes the order of siblings part of the
  // text.
  for (const auto& child : object.children()) Describe(*child, out);
}

// Holds one engine with the game's components registered, which both tests can use. The
// registration comes first because loading content takes the engine's registry.
class BuiltInRead : public ::testing::Test {
 protected:
  BuiltInRead() {
    game::RegisterGameComponents(engine_.registry());
    engine_.SetGameState(&state_);
  }
  std::string Built(const content::GameContent& content, const std::string& scene) {
    // A fresh root for each build keeps objects of an earlier scene out of the description.
    engine::Object root(engine_, "", nullptr);
    content::Diagnostics diagnostics;
    EXPECT_TRUE(content.BuildScene(scene, root, diagnostics)) << scene;
    std::string out;
    Describe(root, out);
    return out;
  }

  // Declared before the engine, which is given its address, so it is destroyed after it.
  game::GameState state_;
  engine::Engine engine_;
};

TEST_F(BuiltInRead, LeavesEveryJsonFileToTheSceneThatNeedsIt) {
  content::Diagnostics diagnostics;
  auto pack = content::ReadPack(content::EmbeddedPackSource(), diagnostics,
                                content::PackFingerprint::Skip, content::PackChecks::BuiltIn);
  ASSERT_FALSE(diagnostics.HasErrors());
  // No file is parsed yet, although HasFile already knows which ones exist.
  EXPECT_TRUE(pack->files.empty());
  ASSERT_TRUE(pack->HasFile("scenes/Start.json"));
  EXPECT_FALSE(pack->HasFile("scenes/Nowhere.json"));
  // An unknown path yields null, not an empty value.
  EXPECT_EQ(pack->File("scenes/Nowhere.json"), nullptr);
  const content::JsonValue* start = pack->File("scenes/Start.json");
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(pack->File("scenes/Start.json"), start);  // parsed once
  EXPECT_NE(pack->Prefab("level"), nullptr);
}

TEST_F(BuiltInRead, BuildsTheScenesOfTheCheckedRead) {
  // Separate lists, so the problems found by one read do not mix with the other's.
  content::Diagnostics checkedFound, builtInFound;
  const content::EmbeddedPackSource source;
  auto checked = content::GameContent::Load(source, engine_.registry(), checkedFound,
                                            content::SceneCheck::Sample);
  auto builtIn = content::GameContent::Load(source, engine_.registry(), builtInFound,
                                            content::SceneCheck::Skip);
  ASSERT_TRUE(checked);
  ASSERT_TRUE(builtIn);
  for (const char* scene :
       {"Start", "Select", "Shop", "Loading", "Sword", "Level", "Level 2", "evel"}) {
    SCOPED_TRACE(scene);
    const std::string fromChecked = Built(*checked, scene);
    // Without this, two empty descriptions would compare equal and the test would prove nothing.
    EXPECT_GT(fromChecked.size(), 10u);
    EXPECT_EQ(Built(*builtIn, scene), fromChecked);
  }
}

}  // namespace
