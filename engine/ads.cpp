/*
 * Holds the state machine of a rewarded ad: calls and backend reports that do not fit the current
 * state return early, and an accepted one records its effect before handlers run, so they see the
 * new state.
 */
#include "engine/ads.h"

namespace engine {

void RewardedAd::LoadAd(const AdRequest& request) {
  if (state_ == AdState::Loading || state_ == AdState::Showing) return;
  state_ = AdState::Loading;
  BeginLoad(request);
}

void RewardedAd::Show() {
  if (state_ != AdState::Loaded) return;
  // Set first: a backend may finish the whole show before BeginShow returns.
  state_ = AdState::Showing;
  rewarded_ = false;
  // A refused show returns to Loaded, so Show can be tried again without another load.
  if (!BeginShow()) state_ = AdState::Loaded;
}

void RewardedAd::CompleteLoad() {
  if (state_ != AdState::Loading) return;
  state_ = AdState::Loaded;
  OnAdLoaded.Raise(*this, AdEventArgs{});
}

void RewardedAd::FailLoad() {
  if (state_ == AdState::Loading) state_ = AdState::LoadFailed;
}

void RewardedAd::EarnReward(const Reward& reward) {
  if (state_ != AdState::Showing || rewarded_) return;
  rewarded_ = true;
  OnUserEarnedReward.Raise(*this, reward);
}

void RewardedAd::Dismiss() {
  if (state_ != AdState::Showing) return;
  state_ = AdState::Closed;
  OnAdClosed.Raise(*this, AdEventArgs{});
}

}  // namespace engine
