// Fits the canvas to the screen's shape: portrait screens of 9:16 and narrower by width,
// anything wider by height. The scaler gets the mode computed in the frame before, so a
// change of shape reaches it one frame late.
#pragma once

#include <cstdint>

#include "engine/object.h"

namespace engine {
class Registry;
}

namespace game {

// The match for a screen of this shape: 1 (by height) when it is wider than 9:16, else 0.
std::int32_t CanvasMatchMode(int screenWidth, int screenHeight);

class MatchCanvas : public engine::Component {
 public:
  void Awake() override;
  void Update() override;
  static void Reflect(engine::Registry& registry);

 private:
  std::int32_t canvasMatchMode = 0;
  float fixedAspectRatio = 0.5625f;  // 9:16, width over height
  float currentAspectRatio = 0;
};

}  // namespace game
