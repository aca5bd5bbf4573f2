/*
 * Gathers the registration of the game's components into one function that passes the same
 * registry along. Types register through their own static Reflect, except where a group function
 * (page routing, scene moves, popup trades) is called instead. GAdmob's Reflect, for one, adds the
 * class under a string name, then lists its fields and its operation, so renaming the C++ class
 * alone leaves the registered name as it was.
 */
#include "game/components.h"

#include "engine/registry.h"
#include "game/ads/ad_offer_gate.h"
#include "game/ads/g_admob.h"
#include "game/economy/hint_item_gate.h"
#include "game/economy/price_note.h"
#include "game/economy/trades.h"
#include "game/navigation/category_progress.h"
#include "game/navigation/level_locks.h"
#include "game/navigation/loading_scene.h"
#include "game/navigation/page_routing.h"
#include "game/navigation/progress_lock.h"
#include "game/navigation/scene_moves.h"
#include "game/quiz/answer_cues.h"
#include "game/quiz/feedback_label.h"
#include "game/quiz/input_button.h"
#include "game/quiz/level_widgets.h"
#include "game/quiz/popup_captions.h"
#include "game/shell/app_requests.h"
#include "game/shell/background_music.h"
#include "game/shell/canvas_fit.h"
#include "game/shell/frame_rate.h"
#include "game/shell/settings_panel.h"
#include "game/state/direct_script.h"
#include "game/state/preference_keys.h"
#include "game/state/progress_reset.h"
#include "game/state/save_n_load.h"

namespace game {

// A Reflect function does nothing until it is called, so a new component needs a call here or in
// one of the group functions. Run this before building scenes with the registry, as the scene
// fuzzer does while setting up its world.
void RegisterGameComponents(engine::Registry& registry) {
  // Game state and persistence.
  SaveNLoad::Reflect(registry);
  SaveLoad::Reflect(registry);
  Reset::Reflect(registry);
  // Quiz play.
  InputButton::Reflect(registry);
  CorrectAnswerText::Reflect(registry);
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
  WrongAnswerCue::Reflect(registry);
  ClearCue::Reflect(registry);
  // Declared under game/economy, but registered beside the quiz components.
  HintItemGate::Reflect(registry);
  SettingsPanel::Reflect(registry);
  // Navigation: page routing (with DirectScript), scene moves, locks.
  RegisterPageRouting(registry);
  CategoryProgress::Reflect(registry);
  ProgressEntry::Reflect(registry);
  RegisterSceneMoves(registry);
  LoadingScene::Reflect(registry);
  SceneLoadTest::Reflect(registry);
  LevelLockOff::Reflect(registry);
  LevelLockOff2::Reflect(registry);
  LevelLockOff34::Reflect(registry);
  TevelLockOff::Reflect(registry);
  DirectLevelOff::Reflect(registry);
  ClearNoClaer::Reflect(registry);
  CorrectLevelText::Reflect(registry);
  LockNotice::Reflect(registry);
  LockedTile::Reflect(registry);
  ProgressLock::Reflect(registry);
  // Coins and hints.
  Buy::Reflect(registry);
  RegisterPopupTrades(registry);
  ShopBuy::Reflect(registry);
  HintUnlock::Reflect(registry);
  BuyHintBar::Reflect(registry);
  PriceNote::Reflect(registry);
  // Rewarded advertising.
  GAdmob::Reflect(registry);
  // The gate's `ads` field points to a GAdmob, so a scene that wires the two together needs both
  // types registered.
  AdOfferGate::Reflect(registry);
  // App shell.
  BGM::Reflect(registry);
  Fps::Reflect(registry);
  MatchCanvas::Reflect(registry);
  GameOut::Reflect(registry);
  URL::Reflect(registry);
}

}  // namespace game
