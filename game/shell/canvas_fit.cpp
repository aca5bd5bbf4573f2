#include "game/shell/canvas_fit.h"

#include "engine/engine.h"
#include "engine/registry.h"
#include "engine/widgets.h"

namespace game {
namespace {

float AspectRatio(const engine::App& app) {
  return static_cast<float>(app.screenWidth) / static_cast<float>(app.screenHeight);
}

}  // namespace

// The shape of the screen the canvas came up on; the fit itself reads the screen afresh in
// every frame.
void MatchCanvas::Awake() {
  currentAspectRatio = AspectRatio(engine().app());
}

void MatchCanvas::Update() {
  object().Get<engine::CanvasScaler>()->matchWidthOrHeight = static_cast<float>(canvasMatchMode);
  canvasMatchMode = AspectRatio(engine().app()) > fixedAspectRatio ? 1 : 0;
}

void MatchCanvas::Reflect(engine::Registry& registry) {
  registry.Add<MatchCanvas>("MatchCanvas");
}

}  // namespace game
