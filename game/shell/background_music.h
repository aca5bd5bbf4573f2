// Background music that plays on across scene changes: the first BGM that wakes in a game keeps
// playing to the end (GameState::background); every later one removes itself without a sound.
#pragma once

#include "engine/object.h"

namespace engine {
class AudioSource;
class Registry;
}  // namespace engine

namespace game {

class BGM : public engine::Component {
 public:
  engine::AudioSource* bgSound = nullptr;

  void Awake() override;

  static void Reflect(engine::Registry& registry);
};

}  // namespace game
