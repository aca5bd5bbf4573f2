/*
 * Resets counters in the shared game state, then saves and reloads through theSaveNLoad, which
 * starts null and must be set beforehand.
 */
#include "game/state/progress_reset.h"

#include "engine/engine.h"
#include "engine/registry.h"
#include "game/state/categories.h"
#include "game/state/game_state.h"
#include "game/state/save_n_load.h"

namespace game {

void Reset::Reset1() {
  GameState& state = State(engine());
  for (const Category& row : kCategories)
    if (row.reset) state.Counter(row) = 1;
  // Loading first could bring the old counters back.
  theSaveNLoad->Save(state);
  theSaveNLoad->Load(state);
}

void Reset::Reflect(engine::Registry& registry) {
  registry.Add<Reset>("Reset")
      .Field("theSaveNLoad", &Reset::theSaveNLoad)
      .Op("Reset1", &Reset::Reset1);
}

}  // namespace game
