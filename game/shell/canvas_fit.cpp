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

// The screen as it was when the component came into the scene; the frames go by the screen
// of their own time.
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
