/*
 * Runs every move from its table row: the save step first, then the choice of target, then the
 * load at once or when ready.
 */
#include "game/navigation/scene_moves.h"

#include <utility>

#include "engine/engine.h"
#include "engine/registry.h"
#include "game/state/game_state.h"
#include "game/state/save_n_load.h"

namespace game {

void SceneMover::Move() {
  if (rule_.before != SaveStep::None) {
    GameState& state = State(engine());
    // The save has to come first: loading before it would replace the unsaved changes in memory.
    if (rule_.before == SaveStep::SaveAndLoad) theSaveNLoad->Save(state);
    theSaveNLoad->Load(state);
  }
  // A fixed scene wins; otherwise the view points into `target_`, without a copy.
  const std::string_view target = rule_.scene.empty() ? std::string_view(target_) : rule_.scene;
  if (rule_.load == SceneLoad::Now)
    engine().LoadScene(target);
  else
    engine().LoadSceneAsync(target);
}

// A friend of the moves' base, so that it may name the private fields.
struct SceneMoveRegistrar {
  template <std::size_t Row>
  static void Add(engine::Registry& registry) {
    constexpr const SceneMoveRule& rule = kSceneMoves[Row];
    auto type = registry.Add<SceneMoverFor<Row>>(std::string(rule.type));
    // A move that skips the save step never uses the pointer, so its component offers no such
    // field.
    if (rule.before != SaveStep::None) type.Field("theSaveNLoad", &SceneMover::theSaveNLoad);
    if (!rule.field.empty()) type.Field(std::string(rule.field), &SceneMover::target_);
    type.Op(std::string(rule.operation), &SceneMover::Move);
  }
  template <std::size_t... Rows>
  static void All(engine::Registry& registry, std::index_sequence<Rows...>) {
    (Add<Rows>(registry), ...);
  }
};

void RegisterSceneMoves(engine::Registry& registry) {
  SceneMoveRegistrar::All(registry, std::make_index_sequence<kSceneMoves.size()>{});
}

}  // namespace game
