#include "game/components.h"

#include "engine/registry.h"
#include "game/navigation/loading_scene.h"
#include "game/ads/g_admob.h"
#include "game/economy/trades.h"
#include "game/navigation/page_routing.h"
#include "game/navigation/progress_lock.h"
#include "game/navigation/scene_moves.h"
#include "game/quiz/feedback_label.h"
#include "game/quiz/input_button.h"
#include "game/state/save_n_load.h"

namespace game {

void RegisterGameComponents(engine::Registry& registry) {
  SaveNLoad::Reflect(registry);
  RegisterPageRouting(registry);
  InputButton::Reflect(registry);
  ProgressLock::Reflect(registry);
  CorrectAnswerText::Reflect(registry);
  StartSceneMove::Reflect(registry);
  SelectSceneMove::Reflect(registry);
  SelectScene1::Reflect(registry);
  ShopMove::Reflect(registry);
  ShopSceneMove::Reflect(registry);
  MainToLevelMove::Reflect(registry);
  SwordMain::Reflect(registry);
  SceneMove::Reflect(registry);
  NextLevel::Reflect(registry);
  PageMove::Reflect(registry);
  Level1ToMainMove::Reflect(registry);
  LoadingScene::Reflect(registry);
  SceneLoadTest::Reflect(registry);
  Buy::Reflect(registry);
  BuyHint::Reflect(registry);
  BuyMesoHintCash::Reflect(registry);
  ShopBuy::Reflect(registry);
  HintUnlock::Reflect(registry);
  BuyHintBar::Reflect(registry);
  GAdmob::Reflect(registry);
}

}  // namespace game
