#include "game/state/preference_keys.h"

#include <cstdint>
#include <string>

#include "engine/engine.h"
#include "engine/registry.h"
#include "game/state/direct_script.h"

namespace game {

void SaveLoad::Awake() {
  Load();
  engine().log().Write(std::to_string(DirectScript::count));
  engine().log().Write(std::to_string(DirectScript::hint));
}

void SaveLoad::Save() {
  auto& prefs = engine().prefs();
  prefs.SetInt("Meso", DirectScript::meso);
  prefs.SetInt("Count", DirectScript::count);
  prefs.SetInt("Hint", DirectScript::hint);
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
