/*
 * Plays the part of an ad service by following a script instead of showing ads. The service and
 * each ad it creates share one record holding the script, the log of calls and the list of
 * existing ads. BeginLoad and BeginShow log the request, then consult the script as it stands at
 * that moment; Wait leaves the outcome to the caller.
 */
#include "engine/scripted_ads.h"

namespace engine {

// Shared by the service and its ads, so that either may go first.
struct ScriptedAdService::Record {
  AdScript script;
  std::vector<std::string> calls;
  // Not owning: CreateRewardedAd adds an ad, and the ad's destructor takes it out.
  std::vector<ScriptedRewardedAd*> live;  // creation order
};

std::optional<AdScript> AdScriptNamed(std::string_view name) {
  using L = AdScript::Load;
  using S = AdScript::Show;
  if (name == "manual") return AdScript{};
  if (name == "auto") return AdScript{L::Complete, S::WatchToEnd};
  if (name == "dismiss-early") return AdScript{L::Complete, S::DismissEarly};
  // The show outcome stays at Wait, since this preset decides only what a load does.
  if (name == "fail-load") return AdScript{L::Fail, S::Wait};
  // Empty rather than a default script, so the caller can tell a misspelt name from "manual".
  return std::nullopt;
}

ScriptedAdService::ScriptedAdService(AdScript script) : record_(std::make_shared<Record>()) {
  record_->script = std::move(script);
}

void ScriptedAdService::SetScript(const AdScript& script) {
  record_->script = script;
}
const AdScript& ScriptedAdService::script() const {
  return record_->script;
}

void ScriptedAdService::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
  record_->calls.push_back("Initialize");
  // The handler may be empty; the call is logged either way.
  if (onComplete) onComplete(InitializationStatus{});
}

std::unique_ptr<RewardedAd> ScriptedAdService::CreateRewardedAd(std::string adUnitId) {
  record_->calls.push_back("CreateRewardedAd " + adUnitId);
  auto ad = std::make_unique<ScriptedRewardedAd>(std::move(adUnitId), record_);
  record_->live.push_back(ad.get());
  return ad;
}

ScriptedRewardedAd* ScriptedAdService::latest() const {
  // Erasing keeps the creation order, so the last entry is the newest survivor: of A, B and C,
  // once C is gone this gives B.
  return record_->live.empty() ? nullptr : record_->live.back();
}

const std::vector<std::string>& ScriptedAdService::calls() const {
  return record_->calls;
}

ScriptedRewardedAd::ScriptedRewardedAd(std::string adUnitId,
                                       std::shared_ptr<ScriptedAdService::Record> record)
    : RewardedAd(std::move(adUnitId)), record_(std::move(record)) {}

ScriptedRewardedAd::~ScriptedRewardedAd() {
  // The shared record is still alive here even when the service was destroyed first.
  std::erase(record_->live, this);
}

void ScriptedRewardedAd::BeginLoad(const AdRequest&) {
  // Logged before the outcome, so whatever the outcome sets off is listed after this load.
  record_->calls.push_back("LoadAd " + adUnitId());
  switch (record_->script.load) {
    case AdScript::Load::Wait:
      break;
    case AdScript::Load::Complete:
      // Runs inside BeginLoad, so the load is already complete when this method returns.
      CompleteLoad();
      break;
    case AdScript::Load::Fail:
      FailLoad();
      break;
  }
}

bool ScriptedRewardedAd::BeginShow() {
  record_->calls.push_back("Show " + adUnitId());
  switch (record_->script.show) {
    case AdScript::Show::Wait:
      break;
    case AdScript::Show::WatchToEnd:
      // The reward comes before the dismissal; DismissEarly differs only by leaving it out.
      EarnReward(record_->script.reward);
      Dismiss();
      break;
    case AdScript::Show::DismissEarly:
      Dismiss();
      break;
  }
  // The show counts as started even when the script has already dismissed the ad above.
  return true;
}

}  // namespace engine
