/*
 * Drives the feedback for answers from timers in the shared game state, which this code only
 * reads. The wrong-answer cue compares its timer with the previous frame's value on every update,
 * while the clear cue looks at its timer once, in Start, and then runs on its own elapsed time.
 */
#include "game/quiz/answer_cues.h"

#include <cmath>
#include <numbers>

#include "engine/engine.h"
#include "engine/player_settings.h"
#include "engine/registry.h"
#include "engine/widgets.h"
#include "game/state/game_state.h"

namespace game {

void WrongAnswerCue::Start() {
  // Taking the current value as the baseline keeps a message that is already running from counting
  // as a new wrong answer.
  seen_ = State(engine()).noanswer;
}

void WrongAnswerCue::Update() {
  const float now = State(engine()).noanswer;
  if (now > seen_) {  // started (again) since the previous frame
    if (sound) sound->Play();
    // Saved only while no shake is running: a restart in mid-swing would take the displaced x for
    // the resting place and leave the field shifted.
    if (field && !shaking_) restX_ = field->localPosition().x;
    shaking_ = field != nullptr && !engine::PlayerSettings::Read(engine().prefs()).reducedMotion;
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

void ClearCue::Start() {
  const float message = State(engine()).yesanswer;
  if (!(message >= kFreshMessage && message < 2)) return;
  if (sound) sound->Play();
  engine().Celebrate(object(), wallet, grand);
  auto* image = object().Get<engine::Image>();
  if (!image || engine::PlayerSettings::Read(engine().prefs()).reducedMotion) return;
  rest_ = image->color;
  glowing_ = true;
  elapsed_ = 0;
  Paint(kLight);
}

void ClearCue::Update() {
  if (!glowing_) return;
  elapsed_ += engine().deltaTime();
  if (elapsed_ >= kSeconds) {
    glowing_ = false;
    Paint(0);  // exactly its own colour again
  } else {
    const float left = 1 - elapsed_ / kSeconds;
    // Squaring makes the light drop fast and settle gently: halfway, `left` is 0.5 and the light
    // 0.45 * 0.25 = 0.1125.
    Paint(kLight * left * left);
  }
}

// Blends from `rest_`, not from the colour on screen, so frames do not add up. A channel of 100 at
// light 0.45 becomes 100 + 155 * 0.45 = 169.75, rounded to 170; the alpha byte is kept.
void ClearCue::Paint(float light) {
  auto* image = object().Get<engine::Image>();
  if (!image) return;
  std::uint32_t out = rest_ & 0xff;
  for (int shift : {24, 16, 8}) {
    const float from = static_cast<float>((rest_ >> shift) & 0xff);
    out |= static_cast<std::uint32_t>(std::lround(from + (255 - from) * light)) << shift;
  }
  image->color = out;
  engine().Touch();  // a colour change is news to the front ends
}

void ClearCue::Reflect(engine::Registry& registry) {
  registry.Add<ClearCue>("ClearCue")
      .Field("sound", &ClearCue::sound)
      .Field("wallet", &ClearCue::wallet)
      .Field("grand", &ClearCue::grand);
}

}  // namespace game
