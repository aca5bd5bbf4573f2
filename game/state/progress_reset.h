// Starts the seven main categories (codes 1, 8, 9, 18, 34, 56, 78) over, saves, and reads the
// save file back. The other nine counters, the wallet and the feedback timers stay.
#pragma once

#include <array>
#include <cstdint>

#include "engine/object.h"

namespace engine {
class Registry;
}

namespace game {

class SaveNLoad;

// The categories Reset1 starts over, by code; the Settings screen names them.
inline constexpr std::array<std::int32_t, 7> kResetCategoryCodes = {1, 8, 9, 18, 34, 56, 78};

class Reset : public engine::Component {
 public:
  void Reset1();

  static void Reflect(engine::Registry& registry);

 private:
  SaveNLoad* theSaveNLoad = nullptr;
};

}  // namespace game
