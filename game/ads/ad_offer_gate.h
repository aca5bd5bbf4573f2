// Keeps an ad offer out of reach once the visit's one ad has been shown: the ad component
// prepares one ad a visit and answers a second confirm with nothing, so its offer's `cover` (a
// layer over the offer that takes the pointer and says why) is shown from then on, until the
// scene is opened again with a new ad. It follows the ad every frame and shows no ad itself.
#pragma once

#include "engine/object.h"

namespace engine {
class Registry;
}

namespace game {

class GAdmob;

class AdOfferGate : public engine::Component {
 public:
  GAdmob* ads = nullptr;
  engine::Object* cover = nullptr;

  // On waking too, so that a level opened after its visit's ad starts covered.
  void Awake() override { Follow(); }
  void Update() override { Follow(); }
  static void Reflect(engine::Registry& registry);

 private:
  void Follow();
};

}  // namespace game
