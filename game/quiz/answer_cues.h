// What a player feels of a wrong answer beside its message: the answer field shakes for a moment
// and a short sound plays. The cue watches the wrong-answer timer of the feedback messages and
// acts when it is started again (only its writers raise it); it changes no state of the game.
#pragma once

#include "engine/object.h"

namespace engine {
class AudioSource;
class Registry;
}  // namespace engine

namespace game {

class WrongAnswerCue : public engine::Component {
 public:
  static constexpr float kShakeSeconds = 0.4f;
  static constexpr float kShakeUnits = 10;  // the widest swing, in canvas units
  static constexpr float kShakesPerSecond = 12;

  engine::Object* field = nullptr;       // what shakes
  engine::AudioSource* sound = nullptr;  // what plays

  void Start() override;
  void Update() override;
  bool WantsFrames() const override { return shaking_; }
  static void Reflect(engine::Registry& registry);

 private:
  float seen_ = 0;  // the timer at the end of the previous frame
  bool shaking_ = false;
  float elapsed_ = 0;
  float restX_ = 0;
};

}  // namespace game
