// The controls' moves between scenes other than the routing by progress: to a fixed scene or to
// a scene whose name the scene sets, at once or as soon as it has loaded, some of them loading
// (or saving and loading) the save file first so that the scene they open sees the stored state.
// Every move is one row of kSceneMoves; one component type carries them all, registered under
// each row's name.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/object.h"

namespace engine {
class Registry;
}

namespace game {

class SaveNLoad;

enum class SceneLoad {
  Now,         // the synchronous load: the scene is replaced at the end of the frame
  WhenLoaded,  // the asynchronous load: at a frame boundary once it has loaded
};

// What a move does with the save file before it loads the scene, through its `theSaveNLoad`.
enum class SaveStep {
  None,
  Load,         // the scene opens on the stored state: a change never saved is dropped
  SaveAndLoad,  // the scene opens on the state in memory, written first so the load keeps it
};

struct SceneMoveRule {
  std::string_view type;       // the registered component name
  std::string_view operation;  // the operation its control calls
  std::string_view scene;      // the fixed target; empty: the scene names it in `field`
  std::string_view field;      // the text field that holds the target, for the other moves
  SceneLoad load;
  SaveStep before;
};

// clang-format off
inline constexpr std::array<SceneMoveRule, 11> kSceneMoves{{
    {"StartSceneMove",   "Startscenemove",  "Start",  "",          SceneLoad::WhenLoaded, SaveStep::None},
    {"SelectSceneMove",  "Startscenemove",  "Select", "",          SceneLoad::WhenLoaded, SaveStep::None},
    {"SelectScene1",     "LevelSceneMove",  "Select", "",          SceneLoad::Now,        SaveStep::Load},
    {"ShopMove",         "Shopmove",        "Shop",   "",          SceneLoad::WhenLoaded, SaveStep::SaveAndLoad},
    {"ShopSceneMove",    "Shopscenemove",   "Shop",   "",          SceneLoad::Now,        SaveStep::Load},
    {"MainToLevelMove",  "MainAsLevelMove", "Level",  "",          SceneLoad::Now,        SaveStep::None},
    {"SwordMain",        "Sword",           "Sword",  "",          SceneLoad::Now,        SaveStep::None},
    {"SceneMove",        "Startscenemove",  "",       "sname",     SceneLoad::WhenLoaded, SaveStep::None},
    {"NextLevel",        "NextScene",       "",       "Scenename", SceneLoad::WhenLoaded, SaveStep::None},
    {"PageMove",         "NextPage",        "",       "Page",      SceneLoad::WhenLoaded, SaveStep::None},
    {"Level1ToMainMove", "LvMove",          "",       "scenename", SceneLoad::WhenLoaded, SaveStep::None},
}};
// clang-format on

// Each rule has a fixed target or a field that holds one, never both.
constexpr bool EachMoveHasOneTarget() {
  for (const SceneMoveRule& rule : kSceneMoves)
    if (rule.scene.empty() == rule.field.empty()) return false;
  return true;
}
static_assert(EachMoveHasOneTarget(), "a scene move needs a fixed target or a field for one");

// A move by its rule: the save step, then the load of its target.
class SceneMover : public engine::Component {
 public:
  void Move();

 protected:
  explicit SceneMover(const SceneMoveRule& rule) : rule_(rule) {}

 private:
  friend struct SceneMoveRegistrar;
  const SceneMoveRule& rule_;
  std::string target_;  // the scene-set target, for a rule without a fixed one
  SaveNLoad* theSaveNLoad = nullptr;
};

template <std::size_t Row>
class SceneMoverFor final : public SceneMover {
 public:
  SceneMoverFor() : SceneMover(kSceneMoves[Row]) {}
};

// Registers each move under its name, with its fields and its operation.
void RegisterSceneMoves(engine::Registry& registry);

}  // namespace game
