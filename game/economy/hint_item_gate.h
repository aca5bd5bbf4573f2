// Keeps a control that needs a hint item out of reach while the wallet holds none: its `cover`
// (a layer over the control that takes the pointer and says why) is shown then, and hidden as
// soon as there is a hint item. It follows the wallet every frame, and trades nothing itself.
#pragma once

#include "engine/object.h"

namespace engine {
class Registry;
}

namespace game {

class HintItemGate : public engine::Component {
 public:
  engine::Object* cover = nullptr;

  // On waking, so that the cover starts with the scene and holds up no first press.
  void Awake() override { Follow(); }
  void Update() override { Follow(); }
  static void Reflect(engine::Registry& registry);

 private:
  void Follow();
};

}  // namespace game
