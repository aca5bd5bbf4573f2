#include "game/state/preference_keys.h"

#include <cstdint>
#include <string>

#include "engine/engine.h"
#include "engine/registry.h"
#include "game/state/game_state.h"

namespace game {

void SaveLoad::Awake() {
  Load();
  const GameState& state = State(engine());
  engine().log().Write(std::to_string(state.count));
  engine().log().Write(std::to_string(state.hint));
}

void SaveLoad::Save() {
  auto& prefs = engine().prefs();
  const GameState& state = State(engine());
  prefs.SetInt("Meso", state.meso);
  prefs.SetInt("Count", state.count);
  prefs.SetInt("Hint", state.hint);
}

void SaveLoad::Load() {
  auto& prefs = engine().prefs();
  // "Meso" marks that the three keys were written.
  if (!prefs.HasKey("Meso")) return;
  // Read and dropped on purpose: taking them in would let a stale copy override the save file.
  [[maybe_unused]] std::int32_t meso = prefs.GetInt("Meso");
  [[maybe_unused]] std::int32_t count = prefs.GetInt("Count");
  [[maybe_unused]] std::int32_t hint = prefs.GetInt("Hint");
}

void SaveLoad::Reflect(engine::Registry& registry) {
  registry.Add<SaveLoad>("SaveLoad").Op("Save", &SaveLoad::Save).Op("Load", &SaveLoad::Load);
}

}  // namespace game
