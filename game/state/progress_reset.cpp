#include "game/state/progress_reset.h"

#include <cstdint>
#include <initializer_list>

#include "engine/registry.h"
#include "game/state/direct_script.h"
#include "game/state/save_n_load.h"

namespace game {

void Reset::Reset1() {
  using D = DirectScript;
  for (std::int32_t* counter :
       {&D::count, &D::count34, &D::count56, &D::count78, &D::count9, &D::count18, &D::count8})
    *counter = 1;
  theSaveNLoad->SaveData();
  theSaveNLoad->LoadData();
}

void Reset::Reflect(engine::Registry& registry) {
  registry.Add<Reset>("Reset")
      .Field("theSaveNLoad", &Reset::theSaveNLoad)
      .Op("Reset1", &Reset::Reset1);
}

}  // namespace game
