// A second copy of the coins, `count` and the hint items in the platform's preference store,
// written only on request. The save file alone restores the state: nothing read from the
// store ever reaches it.
#pragma once

#include "engine/object.h"

namespace engine {
class Registry;
}

namespace game {

class SaveLoad : public engine::Component {
 public:
  // Reads the store, then logs `count` and `hint`, each on a line of its own.
  void Awake() override;
  void Save();
  void Load();

  static void Reflect(engine::Registry& registry);
};

}  // namespace game
