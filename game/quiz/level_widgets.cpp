/*
 * Keeps the small displays of a level up to date. The two counters rewrite their labels from the
 * shared game state on every update, and the coin counter also remembers the last wallet value to
 * work out the change it shows. The caption and the pinned position are set once in Start, while
 * the image pair and the guide react only to their operations.
 */
#include "game/quiz/level_widgets.h"

#include <cstdint>
#include <string>

#include "engine/engine.h"
#include "engine/player_settings.h"
#include "engine/registry.h"
#include "engine/widgets.h"
#include "game/state/game_state.h"

namespace game {
namespace {

void ShowCount(engine::Object& counter, std::int32_t value) {
  counter.Get<engine::Label>()->SetText("x " + std::to_string(value));
}

}  // namespace

void HintCount::Update() {
  const std::int32_t wallet = State(engine()).meso;
  ShowCount(object(), wallet);
  auto* label = object().Get<engine::Label>();
  // `shown_` begins at 0, so without `seen_` a wallet of 500 would appear as a gain of "+500" on
  // the first frame.
  if (seen_ && wallet != shown_ && !engine::PlayerSettings::Read(engine().prefs()).reducedMotion) {
    // The change as the wallet saw it, wrapping as the wallet does.
    const std::int32_t change = WrapSub(wallet, shown_);
    // A negative number brings its own minus, so only a gain needs a prefix: 900 falling to 100
    // gives "-800".
    label->SetSign((change > 0 ? "+" : "") + std::to_string(change),
                   change > 0 ? kGainColor : kSpendColor);
    // A further change replaces the sign and gives it the full time again.
    signLeft_ = kSignSeconds;
  } else if (signLeft_ > 0) {
    signLeft_ -= engine().deltaTime();
    if (signLeft_ <= 0) label->SetSign("", 0);
  }
  // Both are updated under reduced motion too, so switching that off later does not bring up an
  // old change.
  seen_ = true;
  shown_ = wallet;
}

void UseHint::Update() {
  ShowCount(object(), State(engine()).hint);
}

void LevelText::Start() {
  object().Get<engine::Label>()->SetText(islevel);
}

void RightUpHinyAns::HintChange() {
  ansimage->SetActive(false);
  hintimage->SetActive(true);
}

void RightUpHinyAns::AnsChange() {
  ansimage->SetActive(true);
  hintimage->SetActive(false);
}

void Guide::PopupGuide() {
  popupguide->SetActive(true);
}

void Hint1Position::Start() {
  Move();
}

void Hint1Position::Move() {
  object().SetWorldPosition({45, 293, 0});
}

void HintCount::Reflect(engine::Registry& registry) {
  registry.Add<HintCount>("HintCount");
}

void UseHint::Reflect(engine::Registry& registry) {
  registry.Add<UseHint>("UseHint");
}

void LevelText::Reflect(engine::Registry& registry) {
  registry.Add<LevelText>("LevelText").Field("islevel", &LevelText::islevel);
}

void RightUpHinyAns::Reflect(engine::Registry& registry) {
  registry.Add<RightUpHinyAns>("RightUpHinyAns")
      .Field("ansimage", &RightUpHinyAns::ansimage)
      .Field("hintimage", &RightUpHinyAns::hintimage)
      .Op("HintChange", &RightUpHinyAns::HintChange)
      .Op("AnsChange", &RightUpHinyAns::AnsChange);
}

void Guide::Reflect(engine::Registry& registry) {
  registry.Add<Guide>("Guide")
      .Field("popupguide", &Guide::popupguide)
      .Op("PopupGuide", &Guide::PopupGuide);
}

void Hint1Position::Reflect(engine::Registry& registry) {
  registry.Add<Hint1Position>("Hint1Position");
}

}  // namespace game
