// The scripted rewarded-ad service: nothing happens on its own. The caller completes or fails
// a pending load, earns the reward and dismisses the ad, or presets those outcomes in a script
// that applies at the moment of each load and show. Single-threaded: all on the caller's thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads.h"

namespace engine {

struct AdScript {
  enum class Load { Wait, Complete, Fail };
  enum class Show { Wait, WatchToEnd, DismissEarly };
  Load load = Load::Wait;
  Show show = Show::Wait;
  Reward reward{"coins", 10};  // what a watched ad reports
};

// The presets a driver names: "manual" (wait for the caller), "auto" (loads at once, reward
// on show, then dismissed), "dismiss-early" (loads at once, dismissed without reward on show),
// "fail-load" (every load fails). Unknown names give nothing.
std::optional<AdScript> AdScriptNamed(std::string_view name);

class ScriptedRewardedAd;

class ScriptedAdService : public AdService {
 public:
  explicit ScriptedAdService(AdScript script = {});

  // Applies from the next load or show on, also to ads already created.
  void SetScript(const AdScript& script);
  const AdScript& script() const;

  // Runs the completion handler at once.
  void Initialize(std::function<void(const InitializationStatus&)> onComplete) override;
  std::unique_ptr<RewardedAd> CreateRewardedAd(std::string adUnitId) override;

  // The newest ad that still exists, or null.
  ScriptedRewardedAd* latest() const;
  // What the service and its ads were asked, in order: "Initialize",
  // "CreateRewardedAd <ad unit>", "LoadAd <ad unit>", "Show <ad unit>". Only loads and shows
  // that started are listed.
  const std::vector<std::string>& calls() const;

  struct Record;

 private:
  std::shared_ptr<Record> record_;
};

class ScriptedRewardedAd : public RewardedAd {
 public:
  ScriptedRewardedAd(std::string adUnitId, std::shared_ptr<ScriptedAdService::Record> record);
  ~ScriptedRewardedAd() override;

  using RewardedAd::CompleteLoad;
  using RewardedAd::Dismiss;
  using RewardedAd::EarnReward;
  using RewardedAd::FailLoad;

 protected:
  void BeginLoad(const AdRequest& request) override;
  bool BeginShow() override;

 private:
  std::shared_ptr<ScriptedAdService::Record> record_;
};

}  // namespace engine
