#include "game/ads/g_admob.h"

#include "engine/engine.h"
#include "engine/registry.h"
#include "game/state/game_state.h"
#include "game/state/save_n_load.h"

namespace game {

void GAdmob::Start() {
  if (adUnitId.empty()) {
    engine().log().Write("GAdmob on \"" + object().Path() +
                         "\" has no adUnitId, so no rewarded ad is prepared; set the ad unit "
                         "identifier in the level pack's configuration");
    // rewardedAd stays null from here on, which UserChoseToWatchAd tests for.
    return;
  }
  auto& ads = engine().ads();
  ads.Initialize([](const engine::InitializationStatus&) {});
  rewardedAd = ads.CreateRewardedAd(adUnitId);
  // The ad lives in this component, so its handlers never outlive `this`.
  rewardedAd->OnAdLoaded.Subscribe(
      [this](engine::RewardedAd& sender, const engine::AdEventArgs& args) {
        HandleRewardAdLoaded(sender, args);
      });
  rewardedAd->OnUserEarnedReward.Subscribe(
      [this](engine::RewardedAd& sender, const engine::Reward& reward) {
        HandleUserEarnedReward(sender, reward);
      });
  rewardedAd->OnAdClosed.Subscribe(
      [this](engine::RewardedAd& sender, const engine::AdEventArgs& args) {
        HandleRewardAdClosed(sender, args);
      });
  // Requested last, so that the handlers are in place before a load event can arrive.
  rewardedAd->LoadAd(engine::AdRequest{});
}

// A press before the ad has loaded does nothing and is not remembered: the player has to press
// again.
void GAdmob::UserChoseToWatchAd() {
  if (rewardedAd && rewardedAd->IsLoaded()) rewardedAd->Show();
}

bool GAdmob::AdSpent() const {
  if (!rewardedAd) return false;
  const engine::AdState state = rewardedAd->state();
  return state == engine::AdState::Showing || state == engine::AdState::Closed;
}

void GAdmob::HandleRewardAdLoaded(engine::RewardedAd&, const engine::AdEventArgs&) {
  engine().log().Write("광고 로드 완료");
}

void GAdmob::HandleUserEarnedReward(engine::RewardedAd&, const engine::Reward&) {
  GameState& state = State(engine());
  paid_ = true;
  state.meso = WrapAdd(state.meso, kAdReward);
  const bool saved = theSaveNLoad->Save(state);
  engine().log().Write("광고 시청 완료");
  // Every front end shows the engine's notice, so the player hears of the reward wherever the
  // game runs; a save that failed has told the player so, and the news must not cover it.
  if (saved) engine().Notify(AdRewardNotice(), true);
}

void GAdmob::HandleRewardAdClosed(engine::RewardedAd&, const engine::AdEventArgs&) {
  popup->SetActive(false);
  engine().log().Write("광고 시청 실패");
  // Closed before its end, the ad pays nothing; the player hears why, over older good news but
  // never over a problem (a save that failed).
  if (!paid_ && (engine().notice().empty() || engine().noticeIsGood()))
    engine().Notify(kAdClosedEarlyNotice);
}

void GAdmob::Reflect(engine::Registry& registry) {
  registry.Add<GAdmob>("GAdmob")
      .Field("theSaveNLoad", &GAdmob::theSaveNLoad)
      .Field("popup", &GAdmob::popup)
      .Field("adUnitId", &GAdmob::adUnitId)
      .Op("UserChoseToWatchAd", &GAdmob::UserChoseToWatchAd);
}

}  // namespace game
