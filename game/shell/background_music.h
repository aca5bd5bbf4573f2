// Background music that plays on across scene changes: the first BGM that wakes in the
// process keeps playing to the end; every later one removes itself without making a sound.
#pragma once

#include "engine/object.h"

namespace engine {
class AudioSource;
class Registry;
}  // namespace engine

namespace game {

class BGM : public engine::Component {
 public:
  // The music that plays; empty until the first BGM wakes, then never cleared by the game.
  static inline BGM* background = nullptr;

  engine::AudioSource* bgSound = nullptr;

  void Awake() override;

  // Back to a process in which no music has woken yet, for hosts that run several games in
  // one process (tests): the registered component dies with its engine.
  static void ForgetRegisteredMusic() { background = nullptr; }

  static void Reflect(engine::Registry& registry);
};

}  // namespace game
