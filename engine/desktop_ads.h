// The simulated rewarded-ad service of the desktop program. A load finishes after a short
// delay on a worker thread; a shown ad is a full-screen countdown that the front end draws.
// The reward is earned when the countdown runs out, and closing early earns nothing.
//
// The front end's part, all on the main thread, once per frame:
//   engine.Step(dt);
//   ads.Advance(dt);                        // the countdown runs on frame time
//   if (auto o = ads.overlay(); o.showing)  // draw it over everything, with a close control
//     DrawAdOverlay(o.secondsLeft, o.seconds, o.adUnitId);  // the close control: ads.CloseEarly()
// Every notification, also one that Advance or CloseEarly causes, is posted to the main-thread
// queue and reaches its handlers at the start of the next Step.
//
// Lifetime: the queue must outlive every ad of the service (the engine's scene objects, which
// own the ads, go before its queue). An ad joins its worker when it is destroyed, and work it
// posted before that is dropped, so an ad may go away in the middle of a load.
#pragma once

#include <memory>
#include <string>

#include "engine/ads.h"
#include "engine/main_thread_queue.h"

namespace engine {

struct DesktopAdOptions {
  double loadSeconds = 0.5;    // real time, on the worker
  float countdownSeconds = 5;  // frame time
  // Without a worker (a platform without threads: the browser), a load completes on the main
  // thread at the next frame and `loadSeconds` does not count.
  bool worker = true;
};

// What the front end draws while an ad is on screen.
struct AdOverlay {
  bool showing = false;
  float secondsLeft = 0;
  float seconds = 0;  // the whole countdown
  std::string adUnitId;
};

class DesktopAdService : public AdService {
 public:
  explicit DesktopAdService(MainThreadQueue& mainThread, DesktopAdOptions options = {});

  void Initialize(std::function<void(const InitializationStatus&)> onComplete) override;
  std::unique_ptr<RewardedAd> CreateRewardedAd(std::string adUnitId) override;

  AdOverlay overlay() const;
  // Runs the countdown of the ad on screen; at zero the ad is watched.
  void Advance(float seconds);
  // The overlay's close control: the ad goes without reward.
  void CloseEarly();

  // One ad at a time is on screen; shared with the ads, which may outlive the service.
  struct Screen;

 private:
  MainThreadQueue& mainThread_;
  DesktopAdOptions options_;
  std::shared_ptr<Screen> screen_;
};

}  // namespace engine
