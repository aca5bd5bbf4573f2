/*
 * Hides a lock's object at Start if its category's counter has reached the set level. The counter
 * is read just once, so a later rise does not lift the lock until Start runs again.
 */
#include "game/navigation/progress_lock.h"

#include "engine/engine.h"
#include "engine/registry.h"
#include "game/state/categories.h"
#include "game/state/game_state.h"

namespace game {

void ProgressLock::Start() {
  // An unknown prefix leaves the lock in place. With a `levelcount` of 12, a counter of 11 keeps
  // the lock and 12 hides it.
  if (const Category* category = CategoryByPrefix(prefix))
    if (State(engine()).Counter(*category) >= levelcount) object().SetActive(false);
}

void ProgressLock::Reflect(engine::Registry& registry) {
  registry.Add<ProgressLock>("ProgressLock")
      .Field("prefix", engine::FieldKind::Text,
             [](ProgressLock& lock, const engine::FieldValue& value) -> std::string {
               const auto& wanted = std::get<std::string>(value);
               if (!CategoryByPrefix(wanted))
                 return "no category has the prefix \"" + wanted + "\"";
               lock.prefix = wanted;
               return {};
             })
      .Field("levelcount", &ProgressLock::levelcount);
}

}  // namespace game
