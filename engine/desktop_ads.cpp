/*
 * Simulates rewarded ads with a timed load and a countdown. A load ends with CompleteLoad posted
 * to the main-thread queue, by a worker after its delay or directly when workers are off. A shown
 * ad takes the Screen slot that the service shares with its ads; Advance or CloseEarly empties the
 * slot and has the ad post its reward, if earned, and its dismissal. Apart from the worker's wait
 * and post, the code expects the main thread, since the slot has no lock.
 */
#include "engine/desktop_ads.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace engine {
namespace {

class DesktopRewardedAd;

}  // namespace

// The pointer does not own the ad; null means nothing is on screen. The ad's destructor clears it,
// so the service does not follow a dead one.
struct DesktopAdService::Screen {
  DesktopRewardedAd* showing = nullptr;
  float secondsLeft = 0;
};

namespace {

class DesktopRewardedAd final : public RewardedAd {
 public:
  DesktopRewardedAd(std::string adUnitId, MainThreadQueue& mainThread, DesktopAdOptions options,
                    std::shared_ptr<DesktopAdService::Screen> screen)
      : RewardedAd(std::move(adUnitId)),
        mainThread_(mainThread),
        options_(options),
        screen_(std::move(screen)) {}

  ~DesktopRewardedAd() override {
    if (screen_->showing == this) screen_->showing = nullptr;
    life_.reset();  // what is still queued for this ad now finds it gone
    StopWorker();
  }

  // The countdown ran out (earned) or the player closed the ad.
  void Finish(bool earned) {
    // The reward goes first because EarnReward is dropped once Dismiss has left Showing.
    PostIfAlive([earned](DesktopRewardedAd& ad) {
      if (earned) ad.EarnReward(Reward{"simulated", 1});
      ad.Dismiss();
    });
  }

 protected:
  void BeginLoad(const AdRequest&) override {
    if (!options_.worker) {
      PostIfAlive([](DesktopRewardedAd& ad) { ad.CompleteLoad(); });
      return;
    }
    StopWorker();  // the previous load's worker has already handed its result over
    worker_ = std::thread([this, life = std::weak_ptr(life_), seconds = options_.loadSeconds] {
      {
        std::unique_lock lock(mutex_);
        // True means StopWorker asked for an end: the worker returns without posting, and need not
        // sit out the delay.
        if (wake_.wait_for(lock, std::chrono::duration<double>(seconds),
                           [this] { return stopping_; }))
          return;
      }
      mainThread_.Post([life] {
        if (auto ad = life.lock()) (*ad)->CompleteLoad();
      });
    });
  }

  bool BeginShow() override {
    // A refusal makes Show put this ad back to Loaded.
    if (screen_->showing) return false;
    screen_->showing = this;
    screen_->secondsLeft = options_.countdownSeconds;
    return true;
  }

 private:
  void PostIfAlive(std::function<void(DesktopRewardedAd&)> work) {
    mainThread_.Post([life = std::weak_ptr(life_), work = std::move(work)] {
      if (auto ad = life.lock()) work(**ad);
    });
  }

  void StopWorker() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    // Reset after the join, or the next load's worker would stop at once without completing.
    stopping_ = false;
  }

  MainThreadQueue& mainThread_;
  DesktopAdOptions options_;
  std::shared_ptr<DesktopAdService::Screen> screen_;
  // Queued work holds only a weak reference; it runs on the main thread, where the ad dies.
  std::shared_ptr<DesktopRewardedAd*> life_ = std::make_shared<DesktopRewardedAd*>(this);
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace

DesktopAdService::DesktopAdService(MainThreadQueue& mainThread, DesktopAdOptions options)
    : mainThread_(mainThread), options_(options), screen_(std::make_shared<Screen>()) {}

void DesktopAdService::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
  if (!onComplete) return;
  mainThread_.Post([onComplete = std::move(onComplete)] { onComplete(InitializationStatus{}); });
}

std::unique_ptr<RewardedAd> DesktopAdService::CreateRewardedAd(std::string adUnitId) {
  return std::make_unique<DesktopRewardedAd>(std::move(adUnitId), mainThread_, options_, screen_);
}

AdOverlay DesktopAdService::overlay() const {
  if (!screen_->showing) return {};
  return {true, screen_->secondsLeft, options_.countdownSeconds, screen_->showing->adUnitId()};
}

void DesktopAdService::Advance(float seconds) {
  DesktopRewardedAd* ad = screen_->showing;
  if (!ad) return;
  screen_->secondsLeft -= seconds;
  if (screen_->secondsLeft > 0) return;
  // The slot is emptied before the queued work runs, so a further Advance or CloseEarly cannot
  // finish the same ad twice.
  screen_->showing = nullptr;
  screen_->secondsLeft = 0;
  ad->Finish(true);
}

void DesktopAdService::CloseEarly() {
  DesktopRewardedAd* ad = screen_->showing;
  if (!ad) return;
  screen_->showing = nullptr;
  screen_->secondsLeft = 0;
  ad->Finish(false);
}

}  // namespace engine
