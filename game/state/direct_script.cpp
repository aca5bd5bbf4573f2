/*
 * Connects a level scene's component to the engine: the frame rate on waking, and the names its
 * operations answer to.
 */
#include "game/state/direct_script.h"

#include "engine/engine.h"
#include "engine/registry.h"

namespace game {

void DirectScript::Awake() {
  // The setting is the app's, not this component's.
  engine().app().targetFrameRate = kTargetFrameRate;
}

void DirectScript::Reflect(engine::Registry& registry) {
  registry.Add<DirectScript>("DirectScript")
      .Field("mycode", &DirectScript::mycode)
      .Op("BackMain", &DirectScript::BackMain)
      .Op("BackMain2", &DirectScript::BackMain2)
      .Op("BackMain34", &DirectScript::BackMain34);
}

}  // namespace game
