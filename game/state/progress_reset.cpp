/*
 * Resets counters in memory first, because SaveData captures the live state.
 */
#include "game/state/progress_reset.h"

#include <cstdint>

#include "engine/registry.h"
#include "game/state/direct_script.h"
#include "game/state/save_n_load.h"

namespace game {

void Reset::Reset1() {
  for (std::int32_t code : kResetCategoryCodes) *CategoryFor(code).counter = 1;
  theSaveNLoad->SaveData();
  // If the save failed, a readable file puts its stored counters back here.
  theSaveNLoad->LoadData();
}

void Reset::Reflect(engine::Registry& registry) {
  registry.Add<Reset>("Reset")
      .Field("theSaveNLoad", &Reset::theSaveNLoad)
      .Op("Reset1", &Reset::Reset1);
}

}  // namespace game
