// The rewarded-ad service: initialise it, create a rewarded ad for an ad unit, subscribe to
// the ad's loaded, reward-earned and closed notifications, load, ask whether it is loaded,
// show. Every call is made on the main thread and every notification arrives on it.
// Backends: engine/scripted_ads.h (tests, drive mode) and engine/desktop_ads.h (simulated).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class RewardedAd;

// Targeting and the like; the game sets nothing on it.
struct AdRequest {};
struct AdEventArgs {};
struct InitializationStatus {};
// What the service reports as earned; what it is worth in the game is the game's business.
struct Reward {
  std::string type;
  double amount = 0;
};

// An ordered list of handlers, each called with the notifying ad and the arguments.
template <class Args>
class AdNotification {
 public:
  using Handler = std::function<void(RewardedAd& sender, const Args& args)>;
  void Subscribe(Handler handler) { handlers_.push_back(std::move(handler)); }
  std::size_t size() const { return handlers_.size(); }

 private:
  friend class RewardedAd;
  void Raise(RewardedAd& sender, const Args& args) const {
    // A handler that subscribes another must not move the list under the running handler.
    auto handlers = handlers_;
    for (auto& handler : handlers) handler(sender, args);
  }
  std::vector<Handler> handlers_;
};

enum class AdState { Created, Loading, Loaded, LoadFailed, Showing, Closed };

// One rewarded ad: loaded once, shown once. The base keeps the states, so that every backend
// reports IsLoaded the same way; a backend starts loads and shows and reports how they end.
// A handler must not destroy the ad that notifies it.
class RewardedAd {
 public:
  explicit RewardedAd(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}
  virtual ~RewardedAd() = default;
  RewardedAd(const RewardedAd&) = delete;
  RewardedAd& operator=(const RewardedAd&) = delete;

  AdNotification<AdEventArgs> OnAdLoaded;
  AdNotification<Reward> OnUserEarnedReward;
  AdNotification<AdEventArgs> OnAdClosed;  // after every show, with or without reward

  // Ignored while a load is under way or the ad is on screen.
  void LoadAd(const AdRequest& request = AdRequest{});
  // True from a successful load until the ad is shown; false before, after a failed load and
  // after showing.
  bool IsLoaded() const { return state_ == AdState::Loaded; }
  // Presents a loaded ad over the game; anything else is ignored.
  void Show();

  const std::string& adUnitId() const { return adUnitId_; }
  AdState state() const { return state_; }

 protected:
  virtual void BeginLoad(const AdRequest& request) = 0;
  // False when the ad cannot go on screen now; it then stays loaded.
  virtual bool BeginShow() = 0;

  // How a load or a show ended, reported on the main thread. Reports that do not fit the
  // current state (a second reward, a dismissal of an ad that is not on screen) are dropped.
  void CompleteLoad();
  void FailLoad();
  void EarnReward(const Reward& reward);
  void Dismiss();

 private:
  std::string adUnitId_;
  AdState state_ = AdState::Created;
  bool rewarded_ = false;
};

class AdService {
 public:
  virtual ~AdService() = default;
  // The handler runs on the main thread when the service is ready; nothing has to wait for it.
  virtual void Initialize(std::function<void(const InitializationStatus&)> onComplete) = 0;
  virtual std::unique_ptr<RewardedAd> CreateRewardedAd(std::string adUnitId) = 0;
};

}  // namespace engine
