// The DirectScript component of a level scene: its back navigation (page_routing.cpp) and the
// frame rate the game asks for when it wakes.
#pragma once

#include <cstdint>

#include "engine/object.h"

namespace engine {
class Registry;
}

namespace game {

// The frame rate the game asks for, whenever a DirectScript or an Fps wakes.
inline constexpr int kTargetFrameRate = 30;

class DirectScript : public engine::Component {
 public:
  // The category code of this scene, for BackMain.
  std::int32_t mycode = 1;

  void Awake() override;
  void BackMain();
  void BackMain2();
  void BackMain34();

  static void Reflect(engine::Registry& registry);
};

}  // namespace game
