// The rewarded-ad service: the states every backend shares, the scripted backend's outcomes
// and presets, and the desktop backend's worker thread, countdown and lifetimes.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/ads.h"
#include "engine/desktop_ads.h"
#include "engine/engine.h"
#include "engine/scripted_ads.h"

namespace {

using engine::AdState;

// Counts what an ad told its subscribers, in order.
struct Heard {
  std::vector<std::string> events;
  // Runs parallel to events: entry i is the thread that delivered events[i], so a test can check
  // where each handler ran.
  std::vector<std::thread::id> threads;
  engine::Reward reward;
  engine::RewardedAd* sender = nullptr;

  // The handlers capture this object's address, so it must stay in place for as long as the ad can
  // notify it. Reward is stored before Note runs; a test that hears no reward finds the field as
  // it was constructed.
  void Listen(engine::RewardedAd& ad) {
    ad.OnAdLoaded.Subscribe(
        [this](engine::RewardedAd& s, const engine::AdEventArgs&) { Note("loaded", s); });
    ad.OnUserEarnedReward.Subscribe([this](engine::RewardedAd& s, const engine::Reward& r) {
      reward = r;
      Note("reward", s);
    });
    ad.OnAdClosed.Subscribe(
        [this](engine::RewardedAd& s, const engine::AdEventArgs&) { Note("closed", s); });
  }
  void Note(const char* event, engine::RewardedAd& s) {
    events.push_back(event);
    threads.push_back(std::this_thread::get_id());
    sender = &s;
  }
};

// ---- The shared states, through the scripted backend ----

struct LifecycleCase {
  const char* name;
  // Words that Apply understands, run in order on one ad.
  std::vector<std::string> steps;
  AdState state;
  // The exact sequence expected, so a dropped step shows by adding nothing here.
  std::vector<std::string> heard;
  std::vector<std::string> calls;  // after "Create"
};

// Turns a table word into a call on the scripted ad. A word that matches none of these does
// nothing and reports nothing, so a misspelt step would look like one the ad ignored. The reward
// here is a fixed 10 coins.
void Apply(engine::ScriptedRewardedAd& ad, const std::string& step) {
  if (step == "load") ad.LoadAd();
  if (step == "complete") ad.CompleteLoad();
  if (step == "fail") ad.FailLoad();
  if (step == "show") ad.Show();
  if (step == "earn") ad.EarnReward({"coins", 10});
  if (step == "dismiss") ad.Dismiss();
}

// Runs each row on a fresh service and ad, then compares the final state, the notifications and
// the calls the service recorded. The default script finishes nothing by itself: after "load" the
// ad stays Loading until a "complete" or "fail" step.
TEST(RewardedAd, LifecycleTable) {
  const LifecycleCase cases[] = {
      {"created", {}, AdState::Created, {}, {}},
      {"loading", {"load"}, AdState::Loading, {}, {"LoadAd u"}},
      {"loaded", {"load", "complete"}, AdState::Loaded, {"loaded"}, {"LoadAd u"}},
      {"failed", {"load", "fail"}, AdState::LoadFailed, {}, {"LoadAd u"}},
      {"completion after a failure is dropped",
       {"load", "fail", "complete"},
       AdState::LoadFailed,
       {},
       {"LoadAd u"}},
      {"completion without a load is dropped", {"complete"}, AdState::Created, {}, {}},
      {"a second load while loading is ignored",
       {"load", "load"},
       AdState::Loading,
       {},
       {"LoadAd u"}},
      {"show before loaded is ignored", {"load", "show"}, AdState::Loading, {}, {"LoadAd u"}},
      {"shown", {"load", "complete", "show"}, AdState::Showing, {"loaded"}, {"LoadAd u", "Show u"}},
      {"watched",
       {"load", "complete", "show", "earn", "dismiss"},
       AdState::Closed,
       {"loaded", "reward", "closed"},
       {"LoadAd u", "Show u"}},
      {"dismissed early",
       {"load", "complete", "show", "dismiss"},
       AdState::Closed,
       {"loaded", "closed"},
       {"LoadAd u", "Show u"}},
      {"one reward per show",
       {"load", "complete", "show", "earn", "earn", "dismiss", "dismiss"},
       AdState::Closed,
       {"loaded", "reward", "closed"},
       {"LoadAd u", "Show u"}},
      {"reward before the show is dropped",
       {"load", "complete", "earn"},
       AdState::Loaded,
       {"loaded"},
       {"LoadAd u"}},
      {"reward after the close is dropped",
       {"load", "complete", "show", "dismiss", "earn"},
       AdState::Closed,
       {"loaded", "closed"},
       {"LoadAd u", "Show u"}},
      {"a second show after closing is ignored",
       {"load", "complete", "show", "dismiss", "show"},
       AdState::Closed,
       {"loaded", "closed"},
       {"LoadAd u", "Show u"}},
      {"loading again after a close",
       {"load", "complete", "show", "dismiss", "load", "complete"},
       AdState::Loaded,
       {"loaded", "closed", "loaded"},
       {"LoadAd u", "Show u", "LoadAd u"}},
      {"loading again after a failure",
       {"load", "fail", "load"},
       AdState::Loading,
       {},
       {"LoadAd u", "LoadAd u"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::ScriptedAdService service;
    auto ad = service.CreateRewardedAd("u");
    // The same ad that `ad` owns, seen through the scripted type, which has the steps a player or
    // network would cause. It is valid while `ad` lives.
    auto& scripted = *service.latest();
    Heard heard;
    heard.Listen(*ad);
    for (const auto& step : c.steps) Apply(scripted, step);
    EXPECT_EQ(ad->state(), c.state);
    EXPECT_EQ(ad->IsLoaded(), c.state == AdState::Loaded);
    EXPECT_EQ(heard.events, c.heard);
    // Refused calls leave no record. For "load", "load" the list is CreateRewardedAd u, LoadAd u,
    // with one LoadAd; for "load", "show" there is no Show u.
    std::vector<std::string> calls{"CreateRewardedAd u"};
    calls.insert(calls.end(), c.calls.begin(), c.calls.end());
    EXPECT_EQ(service.calls(), calls);
  }
}

// The "auto" script loads inside LoadAd and pays and closes inside Show, so the checks can follow
// at once without an engine or a frame.
TEST(RewardedAd, HandlersHearTheSenderAndTheReportedRewardInSubscriptionOrder) {
  engine::ScriptedAdService service(*engine::AdScriptNamed("auto"));
  auto ad = service.CreateRewardedAd("u");
  std::vector<int> order;
  ad->OnAdLoaded.Subscribe(
      [&](engine::RewardedAd&, const engine::AdEventArgs&) { order.push_back(1); });
  Heard heard;
  heard.Listen(*ad);
  ad->OnAdLoaded.Subscribe(
      [&](engine::RewardedAd&, const engine::AdEventArgs&) { order.push_back(3); });
  ad->LoadAd();
  ad->Show();
  // Heard subscribes between these two handlers and does not write to order, so 1 then 3 shows
  // that the outer two kept their subscription order.
  EXPECT_EQ(order, (std::vector<int>{1, 3}));
  EXPECT_EQ(heard.sender, ad.get());
  EXPECT_EQ(heard.reward.type, "coins");
  EXPECT_EQ(heard.reward.amount, 10);
}

// Subscribing from inside a handler grows the list that is being notified. The new handler must
// wait for the next round, and the notification in progress must not be upset by it.
TEST(RewardedAd, AHandlerSubscribedWhileNotifyingHearsTheNextNotification) {
  engine::ScriptedAdService service;
  auto ad = service.CreateRewardedAd("u");
  int late = 0;
  ad->OnAdClosed.Subscribe([&](engine::RewardedAd& sender, const engine::AdEventArgs&) {
    sender.OnAdClosed.Subscribe([&](engine::RewardedAd&, const engine::AdEventArgs&) { ++late; });
  });
  auto& scripted = *service.latest();
  // A closed ad can be loaded again, so one ad goes through two full rounds. In round one the
  // outer handler adds a first inner handler, which does not run yet. In round two that inner
  // handler runs, making late 1, while the outer one adds a second.
  for (int round = 0; round < 2; ++round) {
    scripted.LoadAd();
    scripted.CompleteLoad();
    scripted.Show();
    scripted.Dismiss();
  }
  EXPECT_EQ(late, 1);
  // One outer handler plus one inner handler from each of the two rounds.
  EXPECT_EQ(ad->OnAdClosed.size(), 3u);
}

// ---- The scripted backend ----

struct PresetCase {
  const char* name;
  AdState afterLoad;
  // Equal to afterLoad where the ad did not load, because Show is then refused.
  AdState afterShow;
  std::vector<std::string> heard;
};

TEST(ScriptedAds, PresetsByName) {
  const PresetCase cases[] = {
      {"manual", AdState::Loading, AdState::Loading, {}},
      {"auto", AdState::Loaded, AdState::Closed, {"loaded", "reward", "closed"}},
      {"dismiss-early", AdState::Loaded, AdState::Closed, {"loaded", "closed"}},
      {"fail-load", AdState::LoadFailed, AdState::LoadFailed, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto script = engine::AdScriptNamed(c.name);
    ASSERT_TRUE(script.has_value());
    engine::ScriptedAdService service(*script);
    auto ad = service.CreateRewardedAd("u");
    Heard heard;
    heard.Listen(*ad);
    ad->LoadAd();
    EXPECT_EQ(ad->state(), c.afterLoad);
    // Called even when the load is unfinished or failed: "manual" must stay Loading and
    // "fail-load" must stay LoadFailed.
    ad->Show();
    EXPECT_EQ(ad->state(), c.afterShow);
    EXPECT_EQ(heard.events, c.heard);
  }
  // Preset names are case-sensitive, and an empty name gives no preset rather than a default one.
  EXPECT_FALSE(engine::AdScriptNamed("Auto").has_value());
  EXPECT_FALSE(engine::AdScriptNamed("").has_value());
}

// The ad is created and loaded under "auto" and shown under "dismiss-early". The missing reward
// proves that Show follows the script in force at that moment, not the one from the ad's creation.
TEST(ScriptedAds, AScriptChangeAppliesToTheNextShowOfAnExistingAd) {
  engine::ScriptedAdService service(*engine::AdScriptNamed("auto"));
  auto ad = service.CreateRewardedAd("u");
  Heard heard;
  heard.Listen(*ad);
  ad->LoadAd();
  service.SetScript(*engine::AdScriptNamed("dismiss-early"));
  ad->Show();
  EXPECT_EQ(heard.events, (std::vector<std::string>{"loaded", "closed"}));
}

TEST(ScriptedAds, InitializeCompletesAtOnceAndIsRecorded) {
  engine::ScriptedAdService service;
  int completed = 0;
  service.Initialize([&](const engine::InitializationStatus&) { ++completed; });
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(service.calls(), std::vector<std::string>{"Initialize"});
}

TEST(ScriptedAds, LatestIsTheNewestAdStillAlive) {
  engine::ScriptedAdService service;
  EXPECT_EQ(service.latest(), nullptr);
  auto first = service.CreateRewardedAd("a");
  auto second = service.CreateRewardedAd("b");
  EXPECT_EQ(service.latest(), second.get());
  second.reset();
  EXPECT_EQ(service.latest(), first.get());
  first.reset();
  EXPECT_EQ(service.latest(), nullptr);
}

// The load must still follow the "auto" script once the service is destroyed, so an ad cannot
// depend on its service being alive.
TEST(ScriptedAds, AnAdMayOutliveItsService) {
  auto service = std::make_unique<engine::ScriptedAdService>(*engine::AdScriptNamed("auto"));
  auto ad = service->CreateRewardedAd("u");
  service.reset();
  ad->LoadAd();
  EXPECT_TRUE(ad->IsLoaded());
}

TEST(EngineAds, TheEngineStartsWithAScriptedServiceThatWaitsAndTakesAnother) {
  engine::Engine e;
  auto* scripted = dynamic_cast<engine::ScriptedAdService*>(&e.ads());
  ASSERT_NE(scripted, nullptr);
  auto ad = e.ads().CreateRewardedAd("u");
  ad->LoadAd();
  EXPECT_EQ(ad->state(), AdState::Loading) << "the default waits for the caller";
  e.SetAds(std::make_unique<engine::DesktopAdService>(e.mainThread()));
  EXPECT_NE(dynamic_cast<engine::DesktopAdService*>(&e.ads()), nullptr);
}

// ---- The desktop backend ----

// Bounds every wait for the worker by a count of frames, never by a duration that is asserted.
constexpr int kMaxFrames = 5000;

// Work from the desktop service goes into the engine's main-thread queue, and Step drains it, so
// handlers run on the thread that steps. Tests call UseService first, then load through a worker
// and move the countdown by hand with Advance. Since service_ is declared after engine_, it is
// destroyed first, while the queue it was given still exists.
class DesktopAdsTest : public ::testing::Test {
 protected:
  // Must come before LoadedAd or any other use of service_, which is null until then. The braces
  // in the tests give load seconds, countdown seconds and, optionally, false to load without a
  // worker.
  void UseService(engine::DesktopAdOptions options) {
    service_ = std::make_unique<engine::DesktopAdService>(engine_.mainThread(), options);
  }

  // Steps frames until `done` holds; false if it never did within the bound.
  template <class Done>
  bool StepUntil(Done done) {
    // The condition is tested before each step, so one that already holds costs no frame. The
    // check after the loop covers the effect of the last step.
    for (int frame = 0; frame < kMaxFrames; ++frame) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));  // lets the worker run
      engine_.Step(1 / 30.0f);
    }
    return done();
  }

  // Waits without stepping, so the worker's result stays in the queue undelivered. That lets a
  // test look at, or destroy, the ad between the hand-over and the frame that would deliver it.
  bool WaitForHandOver() {
    for (int frame = 0; frame < kMaxFrames; ++frame) {
      if (engine_.mainThread().Pending() > 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  // Steps until the load is heard, so heard already holds "loaded" on return. A load that times
  // out is recorded as a failure, but the ad is still returned.
  std::unique_ptr<engine::RewardedAd> LoadedAd(Heard& heard) {
    auto ad = service_->CreateRewardedAd("desk");
    heard.Listen(*ad);
    ad->LoadAd();
    EXPECT_TRUE(StepUntil([&] { return ad->IsLoaded(); }));
    return ad;
  }

  engine::Engine engine_;
  std::unique_ptr<engine::DesktopAdService> service_;
  const std::thread::id testThread_ = std::this_thread::get_id();
};

TEST_F(DesktopAdsTest, TheLoadFinishesOnTheWorkerAndIsHeardOnTheMainThread) {
  UseService({0, 5});
  auto ad = service_->CreateRewardedAd("desk");
  Heard heard;
  heard.Listen(*ad);
  ad->LoadAd();
  EXPECT_EQ(ad->state(), AdState::Loading);
  ASSERT_TRUE(WaitForHandOver());
  EXPECT_TRUE(heard.events.empty()) << "nothing reaches a handler before the frame drains";
  EXPECT_FALSE(ad->IsLoaded());
  ASSERT_TRUE(StepUntil([&] { return !heard.events.empty(); }));
  EXPECT_EQ(heard.events, std::vector<std::string>{"loaded"});
  EXPECT_EQ(heard.threads, std::vector<std::thread::id>{testThread_});
  EXPECT_TRUE(ad->IsLoaded());
}

// The load time of 3600 seconds would exceed the frame bound if it were honoured. With the worker
// turned off, LoadAd queues the completion itself, and one step delivers it.
TEST_F(DesktopAdsTest, WithoutAWorkerTheLoadCompletesAtTheNextFrame) {
  UseService({3600, 5, false});
  auto ad = service_->CreateRewardedAd("desk");
  Heard heard;
  heard.Listen(*ad);
  ad->LoadAd();
  EXPECT_EQ(ad->state(), AdState::Loading);
  EXPECT_EQ(engine_.mainThread().Pending(), 1u) << "handed over at once, not after an hour";
  engine_.Step(1 / 30.0f);
  EXPECT_EQ(heard.events, std::vector<std::string>{"loaded"});
  EXPECT_EQ(heard.threads, std::vector<std::thread::id>{testThread_});
  ad->Show();
  EXPECT_TRUE(service_->overlay().showing);
}

TEST_F(DesktopAdsTest, InitializeCompletesOnTheMainThreadDuringAFrame) {
  UseService({});
  std::vector<std::thread::id> threads;
  service_->Initialize(
      [&](const engine::InitializationStatus&) { threads.push_back(std::this_thread::get_id()); });
  EXPECT_TRUE(threads.empty());
  engine_.Step(1 / 30.0f);
  EXPECT_EQ(threads, std::vector<std::thread::id>{testThread_});
}

TEST_F(DesktopAdsTest, TheCountdownRunsOnFrameTimeAndPaysAtZero) {
  EXPECT_EQ(engine::DesktopAdOptions{}.countdownSeconds, 5.0f);
  UseService({0, 3});
  Heard heard;
  auto ad = LoadedAd(heard);
  EXPECT_FALSE(service_->overlay().showing);

  ad->Show();
  EXPECT_FALSE(ad->IsLoaded());
  auto overlay = service_->overlay();
  EXPECT_TRUE(overlay.showing);
  EXPECT_EQ(overlay.secondsLeft, 3.0f);
  EXPECT_EQ(overlay.seconds, 3.0f);
  EXPECT_EQ(overlay.adUnitId, "desk");

  service_->Advance(1);
  service_->Advance(1);
  engine_.Step(1 / 30.0f);
  EXPECT_TRUE(service_->overlay().showing);
  EXPECT_EQ(service_->overlay().secondsLeft, 1.0f);
  EXPECT_EQ(heard.events, std::vector<std::string>{"loaded"}) << "no reward before zero";

  // This takes the countdown from 1 to 0. The overlay goes away immediately, but the reward and
  // the close are queued and arrive together, in that order, in the next step.
  service_->Advance(1);
  EXPECT_FALSE(service_->overlay().showing);
  EXPECT_EQ(heard.events.size(), 1u) << "handed to the next frame";
  engine_.Step(1 / 30.0f);
  EXPECT_EQ(heard.events, (std::vector<std::string>{"loaded", "reward", "closed"}));
  EXPECT_EQ(heard.threads, std::vector<std::thread::id>(3, testThread_));
  EXPECT_EQ(ad->state(), AdState::Closed);
}

TEST_F(DesktopAdsTest, ClosingEarlyEarnsNothing) {
  UseService({0, 5});
  Heard heard;
  auto ad = LoadedAd(heard);
  ad->Show();
  // Leaves about 0.1 of the 5 seconds, so the close comes just before the reward would be due.
  service_->Advance(4.9f);
  service_->CloseEarly();
  EXPECT_FALSE(service_->overlay().showing);
  // With the ad already closed, more time and a second close must add neither a reward nor another
  // "closed". Two frames are stepped so that a late event would be seen.
  service_->Advance(10);
  service_->CloseEarly();
  engine_.Step(1 / 30.0f);
  engine_.Step(1 / 30.0f);
  EXPECT_EQ(heard.events, (std::vector<std::string>{"loaded", "closed"}));
}

// Showing b while a is on screen is refused without using b up: it stays Loaded and can be shown
// once a has closed and a frame has passed.
TEST_F(DesktopAdsTest, OneAdOnScreenAtATime) {
  UseService({0, 5});
  Heard first, second;
  auto a = LoadedAd(first);
  auto b = LoadedAd(second);
  a->Show();
  b->Show();
  EXPECT_EQ(a->state(), AdState::Showing);
  EXPECT_TRUE(b->IsLoaded()) << "the refused ad stays ready";
  service_->CloseEarly();
  engine_.Step(1 / 30.0f);
  b->Show();
  EXPECT_EQ(b->state(), AdState::Showing);
}

TEST_F(DesktopAdsTest, DestroyingAnAdWhileItLoadsStopsItsWorker) {
  UseService({3600, 5});  // the worker would wait an hour unless woken
  auto ad = service_->CreateRewardedAd("desk");
  ad->LoadAd();
  // Must wake the worker rather than sit out its wait; otherwise the test would hang here for an
  // hour.
  ad.reset();
  engine_.Step(1 / 30.0f);
  EXPECT_EQ(engine_.mainThread().Pending(), 0u);
}

TEST_F(DesktopAdsTest, WorkHandedOverBeforeTheAdWentIsDropped) {
  UseService({0, 5});
  auto ad = service_->CreateRewardedAd("desk");
  int heard = 0;
  ad->OnAdLoaded.Subscribe([&](engine::RewardedAd&, const engine::AdEventArgs&) { ++heard; });
  ad->LoadAd();
  ASSERT_TRUE(WaitForHandOver());
  // Unlike an ad destroyed in mid-load, this one leaves its completion already in the queue. The
  // next step must discard it without calling the handler of the destroyed ad.
  ad.reset();
  engine_.Step(1 / 30.0f);
  EXPECT_EQ(heard, 0);
}

TEST_F(DesktopAdsTest, DestroyingTheAdOnScreenClearsTheOverlay) {
  UseService({0, 5});
  Heard heard;
  auto ad = LoadedAd(heard);
  ad->Show();
  service_->Advance(5);  // the reward is queued for an ad that is about to go
  ad.reset();
  EXPECT_FALSE(service_->overlay().showing);
  // Time keeps running after the ad has gone, so the service must not still refer to it. Neither
  // the queued reward nor a close is heard.
  service_->Advance(1);
  engine_.Step(1 / 30.0f);
  EXPECT_EQ(heard.events, std::vector<std::string>{"loaded"});
}

TEST_F(DesktopAdsTest, AnotherLoadAfterTheFirstUsesANewWorker) {
  UseService({0, 0});
  Heard heard;
  auto ad = LoadedAd(heard);
  ad->Show();
  // With a countdown of zero seconds, advancing by zero is enough to finish the ad.
  service_->Advance(0);
  engine_.Step(1 / 30.0f);
  ad->LoadAd();
  // The ad was closed, so IsLoaded is false until the second load is delivered; the wait cannot
  // pass on the first one.
  ASSERT_TRUE(StepUntil([&] { return ad->IsLoaded(); }));
  EXPECT_EQ(heard.events, (std::vector<std::string>{"loaded", "reward", "closed", "loaded"}));
}

// A scene component that owns an ad, as the game's ad component does.
struct AdHolder : engine::Component {
  // Owned by the component, so the ad is destroyed along with its scene object.
  std::unique_ptr<engine::RewardedAd> ad;
  void Start() override {
    ad = engine().ads().CreateRewardedAd("held");
    ad->LoadAd();
  }
};

// Destroys the engine with a worker waiting for an hour, then with one that may already have
// finished or handed over its result. There is no final expectation: the test passes if the reset
// returns promptly and without a crash.
TEST(DesktopAdsLifetime, TheEngineMayGoWhileItsAdsLoad) {
  for (double loadSeconds : {3600.0, 0.0}) {
    SCOPED_TRACE(loadSeconds);
    auto e = std::make_unique<engine::Engine>();
    // Set before the scene's first step, because AdHolder takes its ad from whichever service the
    // engine has when Start runs.
    e->SetAds(std::make_unique<engine::DesktopAdService>(e->mainThread(),
                                                         engine::DesktopAdOptions{loadSeconds}));
    e->AddScene("Level", [](engine::Object& root) { root.AddChild("Ad").Add<AdHolder>(); });
    ASSERT_TRUE(e->LoadSceneNow("Level"));
    e->Step(1 / 30.0f);
    e.reset();
  }
}

TEST(DesktopAdsLifetime, ASceneChangeTakesTheLoadingAdWithIt) {
  engine::Engine e;
  e.SetAds(
      std::make_unique<engine::DesktopAdService>(e.mainThread(), engine::DesktopAdOptions{3600}));
  e.AddScene("Level", [](engine::Object& root) { root.AddChild("Ad").Add<AdHolder>(); });
  e.AddScene("Select", [](engine::Object&) {});
  ASSERT_TRUE(e.LoadSceneNow("Level"));
  e.Step(1 / 30.0f);
  // The change has taken effect by the end of the following step, which destroys the Level scene
  // and its ad while the worker is still waiting.
  e.LoadScene("Select");
  e.Step(1 / 30.0f);
  EXPECT_EQ(e.sceneName(), "Select");
  // One more frame after the ad has gone, to run whatever its load might have left in the queue.
  e.Step(1 / 30.0f);
}

}  // namespace
