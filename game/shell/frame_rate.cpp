#include "game/shell/frame_rate.h"

#include "engine/engine.h"
#include "engine/registry.h"

namespace game {

void Fps::Awake() {
  engine().app().targetFrameRate = 30;
}

void Fps::Reflect(engine::Registry& registry) {
  registry.Add<Fps>("Fps");
}

}  // namespace game
