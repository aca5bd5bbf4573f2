// Asks the platform for 30 frames per second when it wakes; the setting is process-wide.
#pragma once

#include "engine/object.h"

namespace engine {
class Registry;
}

namespace game {

class Fps : public engine::Component {
 public:
  void Awake() override;
  static void Reflect(engine::Registry& registry);
};

}  // namespace game
