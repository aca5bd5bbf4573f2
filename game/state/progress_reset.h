// Starts the categories that the category table marks for the reset (the seven main ones) over,
// saves, and reads the save file back. The other counters, the wallet and the timers stay.
#pragma once

#include <array>
#include <cstdint>

#include "engine/object.h"

namespace engine {
class Registry;
}

namespace game {

class SaveNLoad;

class Reset : public engine::Component {
 public:
  void Reset1();

  static void Reflect(engine::Registry& registry);

 private:
  SaveNLoad* theSaveNLoad = nullptr;
};

}  // namespace game
