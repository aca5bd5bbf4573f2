#include "game/components.h"

#include "engine/registry.h"
#include "game/navigation/level_locks.h"
#include "game/navigation/page_routing.h"
#include "game/quiz/input_button.h"
#include "game/quiz/level_widgets.h"
#include "game/quiz/popup_captions.h"
#include "game/shell/app_requests.h"
#include "game/shell/background_music.h"
#include "game/shell/canvas_fit.h"
#include "game/shell/frame_rate.h"
#include "game/state/preference_keys.h"
#include "game/state/progress_reset.h"
#include "game/state/save_n_load.h"

namespace game {

void RegisterGameComponents(engine::Registry& registry) {
  // Game state and persistence.
  SaveNLoad::Reflect(registry);
  SaveLoad::Reflect(registry);
  Reset::Reflect(registry);
  // Quiz play.
  InputButton::Reflect(registry);
  HintCount::Reflect(registry);
  UseHint::Reflect(registry);
  LevelText::Reflect(registry);
  PopupText::Reflect(registry);
  TextHintBuy::Reflect(registry);
  TexthintUse::Reflect(registry);
  Textad::Reflect(registry);
  RightUpHinyAns::Reflect(registry);
  Guide::Reflect(registry);
  Hint1Position::Reflect(registry);
  // Navigation.
  RegisterPageRouting(registry);
  LevelLockOff::Reflect(registry);
  LevelLockOff2::Reflect(registry);
  LevelLockOff34::Reflect(registry);
  TevelLockOff::Reflect(registry);
  DirectLevelOff::Reflect(registry);
  ClearNoClaer::Reflect(registry);
  CorrectLevelText::Reflect(registry);
  // App shell.
  BGM::Reflect(registry);
  Fps::Reflect(registry);
  MatchCanvas::Reflect(registry);
  GameOut::Reflect(registry);
  URL::Reflect(registry);
}

}  // namespace game
