#include "game/shell/canvas_fit.h"

#include "engine/engine.h"
#include "engine/registry.h"
#include "engine/widgets.h"

namespace game {
namespace {

constexpr float kFixedAspectRatio = 0.5625f;  // 9:16, width over height

float AspectRatio(int width, int height) {
  return static_cast<float>(width) / static_cast<float>(height);
}

}  // namespace

std::int32_t CanvasMatchMode(int screenWidth, int screenHeight) {
  return AspectRatio(screenWidth, screenHeight) > kFixedAspectRatio ? 1 : 0;
}

// The shape of the screen the canvas came up on; the fit itself reads the screen afresh in
// every frame.
void MatchCanvas::Awake() {
  currentAspectRatio = AspectRatio(engine().app().screenWidth, engine().app().screenHeight);
}

void MatchCanvas::Update() {
  object().Get<engine::CanvasScaler>()->matchWidthOrHeight = static_cast<float>(canvasMatchMode);
  canvasMatchMode = CanvasMatchMode(engine().app().screenWidth, engine().app().screenHeight);
}

void MatchCanvas::Reflect(engine::Registry& registry) {
  registry.Add<MatchCanvas>("MatchCanvas");
}

}  // namespace game
