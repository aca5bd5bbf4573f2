#include "game/quiz/answer_cues.h"

#include <cmath>
#include <numbers>

#include "engine/engine.h"
#include "engine/registry.h"
#include "engine/widgets.h"
#include "game/state/direct_script.h"

namespace game {

void WrongAnswerCue::Start() {
  seen_ = DirectScript::noanswer;
}

void WrongAnswerCue::Update() {
  const float now = DirectScript::noanswer;
  if (now > seen_) {  // started (again) since the previous frame
    if (sound) sound->Play();
    if (field && !shaking_) restX_ = field->localPosition().x;
    shaking_ = field != nullptr;
    elapsed_ = 0;
  }
  seen_ = now;
  if (!shaking_) return;
  elapsed_ += engine().deltaTime();
  engine::Vec3 p = field->localPosition();
  if (elapsed_ >= kShakeSeconds) {
    p.x = restX_;  // back exactly where it was
    shaking_ = false;
  } else {
    const float fade = 1 - elapsed_ / kShakeSeconds;
    p.x = restX_ + kShakeUnits * fade *
                       std::sin(2 * std::numbers::pi_v<float> * kShakesPerSecond * elapsed_);
  }
  field->SetLocalPosition(p);
}

void WrongAnswerCue::Reflect(engine::Registry& registry) {
  registry.Add<WrongAnswerCue>("WrongAnswerCue")
      .Field("field", &WrongAnswerCue::field)
      .Field("sound", &WrongAnswerCue::sound);
}

}  // namespace game
