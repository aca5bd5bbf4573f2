/*
 * Writes the same shared constant that DirectScript::Awake writes, so it does not matter which
 * wakes last.
 */
#include "game/shell/frame_rate.h"

#include "engine/engine.h"
#include "engine/registry.h"
#include "game/state/direct_script.h"

namespace game {

void Fps::Awake() {
  engine().app().targetFrameRate = kTargetFrameRate;
}

void Fps::Reflect(engine::Registry& registry) {
  registry.Add<Fps>("Fps");
}

}  // namespace game
