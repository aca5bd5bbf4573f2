// A lock for any category, named by its page prefix: the level tiles of every category use it,
// including the seven whose codes LevelLockOff does not know and the one without a code.
#pragma once

#include <cstdint>
#include <string>

#include "engine/object.h"

namespace engine {
class Registry;
}

namespace game {

class ProgressLock : public engine::Component {
 public:
  std::string prefix = "Level";  // the category's first page scene
  std::int32_t levelcount = 0;   // hidden once the category's counter reaches this

  void Start() override;
  static void Reflect(engine::Registry& registry);
};

}  // namespace game
