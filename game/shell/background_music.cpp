#include "game/shell/background_music.h"

#include "engine/engine.h"
#include "engine/registry.h"
#include "engine/widgets.h"
#include "game/state/game_state.h"

namespace game {

void BGM::Awake() {
  BGM*& background = State(engine()).background;
  if (!background) {
    background = this;
    engine().DontDestroyOnLoad(object());
    bgSound->loop = true;
    bgSound->volume = 0.1f;
    bgSound->Play();
  } else if (background != this) {
    // Untouched source: a scene's own music must not sound even for the frame it lives.
    engine().Destroy(object());
  }
}

void BGM::Reflect(engine::Registry& registry) {
  registry.Add<BGM>("BGM").Field("bgSound", &BGM::bgSound);
}

}  // namespace game
