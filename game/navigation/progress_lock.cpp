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
      .Field("prefix", engine::FieldKind::Text,
             [](ProgressLock& lock, const engine::FieldValue& value) -> std::string {
               const auto& wanted = std::get<std::string>(value);
               for (const Category& category : Categories()) {
                 if (!category.prefix.empty() && category.prefix == wanted) {
                   lock.prefix = wanted;
                   return {};
                 }
               }
               return "no category has the prefix \"" + wanted + "\"";
             })
      .Field("levelcount", &ProgressLock::levelcount);
}

}  // namespace game
