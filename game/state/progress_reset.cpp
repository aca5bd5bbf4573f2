#include "game/state/progress_reset.h"

#include "engine/registry.h"
#include "game/state/categories.h"
#include "game/state/save_n_load.h"

namespace game {

void Reset::Reset1() {
  for (const Category& row : kCategories)
    if (row.reset) *row.counter = 1;
  theSaveNLoad->SaveData();
  theSaveNLoad->LoadData();
}

void Reset::Reflect(engine::Registry& registry) {
  registry.Add<Reset>("Reset")
      .Field("theSaveNLoad", &Reset::theSaveNLoad)
      .Op("Reset1", &Reset::Reset1);
}

}  // namespace game
