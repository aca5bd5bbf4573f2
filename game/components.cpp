#include "game/components.h"

#include "engine/registry.h"
#include "game/ads/g_admob.h"
#include "game/economy/trades.h"
#include "game/navigation/page_routing.h"
#include "game/quiz/input_button.h"
#include "game/state/save_n_load.h"

namespace game {

void RegisterGameComponents(engine::Registry& registry) {
  SaveNLoad::Reflect(registry);
  RegisterPageRouting(registry);
  InputButton::Reflect(registry);
  Buy::Reflect(registry);
  BuyHint::Reflect(registry);
  BuyMesoHintCash::Reflect(registry);
  ShopBuy::Reflect(registry);
  HintUnlock::Reflect(registry);
  BuyHintBar::Reflect(registry);
  GAdmob::Reflect(registry);
}

}  // namespace game
