#include "game/navigation/progress_lock.h"

#include "engine/registry.h"
#include "game/state/direct_script.h"

namespace game {

void ProgressLock::Start() {
  for (const Category& category : Categories()) {
    if (!category.prefix.empty() && category.prefix == prefix) {
      if (*category.counter >= levelcount) object().SetActive(false);
      return;
    }
  }
}

void ProgressLock::Reflect(engine::Registry& registry) {
  registry.Add<ProgressLock>("ProgressLock")
      .Field("prefix", &ProgressLock::prefix)
      .Field("levelcount", &ProgressLock::levelcount);
}

}  // namespace game
