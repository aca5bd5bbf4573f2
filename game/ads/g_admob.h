// The rewarded ad of a level scene: prepares one ad when the scene starts, shows it when the
// player confirms the ad offer, pays 1000 coins for a watched ad and closes the offer on every
// close, saying so when an ad closed before it paid. One ad per visit of the scene: a shown or
// failed ad is not replaced.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/ads.h"
#include "engine/object.h"
#include "game/economy/coin_text.h"

namespace engine {
class Registry;
}

namespace game {

class SaveNLoad;

inline constexpr std::int32_t kAdReward = 1000;
// The good news a finished ad brings: "+1,000 Tovi Coins".
inline std::string AdRewardNotice() {
  return "+" + ToviCoins(kAdReward);
}

// What the player hears of an ad closed before its end: nothing is paid, and why.
inline constexpr const char* kAdClosedEarlyNotice = "Ad closed early: no Tovi Coins this time.";

class GAdmob : public engine::Component {
 public:
  engine::Object* popup = nullptr;
  std::unique_ptr<engine::RewardedAd> rewardedAd;
  // The ad unit, from the level pack's configuration; empty prepares no ad.
  std::string adUnitId;

  void Start() override;
  void UserChoseToWatchAd();
  // Whether the visit's one ad has gone on screen: a confirm now does nothing.
  bool AdSpent() const;

  void HandleRewardAdLoaded(engine::RewardedAd& sender, const engine::AdEventArgs& args);
  // Pays kAdReward whatever the service reports.
  void HandleUserEarnedReward(engine::RewardedAd& sender, const engine::Reward& reward);
  void HandleRewardAdClosed(engine::RewardedAd& sender, const engine::AdEventArgs& args);

  static void Reflect(engine::Registry& registry);

 private:
  SaveNLoad* theSaveNLoad = nullptr;
  bool paid_ = false;  // the ad's reward came before it closed
};

}  // namespace game
