// What a player feels of an answer beside its message. A wrong one: the answer field shakes for a
// moment and a short sound plays (the cue watches the wrong-answer timer of the feedback
// messages and acts when it is started again; only its writers raise it). A clear: the clear
// panel lights up as it appears, a burst plays and the front ends paint their celebration over
// it. Neither changes any state of the game; the player's reduced motion keeps the field and
// the panel still (the sounds play on).
#pragma once

#include <cstdint>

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

// On the clear panel: when it appears as the clear's message starts (a level just cleared, not a
// solved level opened again), it lights up and settles to its own colour, its sound plays, and
// the front ends celebrate (engine::Engine::Celebrate): coins fly from the panel to `wallet`, a
// larger burst for the last level of a category (`grand`). Only its colour moves: the panel
// covers the level's controls from its first frame on.
class ClearCue : public engine::Component {
 public:
  static constexpr float kSeconds = 0.3f;
  static constexpr float kLight = 0.45f;  // how far toward white it starts
  // The clear's message runs down from 1 at 0.3 a second (CorrectAnswerText): from this on it is
  // at most half a second old (a frame counts a third at most), so the panel shows for the clear
  // and not for a solved level opened again while the message still runs.
  static constexpr float kFreshMessage = 0.85f;

  engine::AudioSource* sound = nullptr;  // the burst's
  engine::Object* wallet = nullptr;      // the coin counter the coins fly to
  bool grand = false;

  void Start() override;
  void Update() override;
  bool WantsFrames() const override { return glowing_; }
  static void Reflect(engine::Registry& registry);

 private:
  void Paint(float light);
  bool glowing_ = false;
  float elapsed_ = 0;
  std::uint32_t rest_ = 0;  // the panel's own colour, 0xRRGGBBAA
};

}  // namespace game
