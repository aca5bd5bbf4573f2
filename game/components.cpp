#include "game/components.h"

#include "engine/registry.h"
#include "game/navigation/page_routing.h"
#include "game/navigation/progress_lock.h"
#include "game/quiz/input_button.h"
#include "game/state/save_n_load.h"

namespace game {

void RegisterGameComponents(engine::Registry& registry) {
  SaveNLoad::Reflect(registry);
  RegisterPageRouting(registry);
  InputButton::Reflect(registry);
  ProgressLock::Reflect(registry);
}

}  // namespace game
