// The rewarded ad of a level scene: prepared at start, shown on confirm when loaded, paid once
// per visit, the offer closed on every close; with the scripted service and the desktop one.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/desktop_ads.h"
#include "engine/scripted_ads.h"
#include "game/ads/ad_offer_gate.h"
#include "game/ads/g_admob.h"
#include "support/game_fixture.h"

namespace {

using Strings = std::vector<std::string>;

constexpr const char* kAdUnit = "pack-ad-unit/level";

// The raw pointers describe the service and the scene in use at the moment. UseFreshService renews
// scripted_, Visit renews admob_ and popup_, and VisitWithGate renews cover_ as well, so a value
// copied from them before a new visit must not be used after it.
class GAdmobTest : public testing_support::GameFixture {
 protected:
  GAdmobTest() {
    UseFreshService();
    // The builder runs when the scene is loaded, not here, and reads adUnitId_ at that time. A
    // test can therefore change the unit after construction, as long as it does so before Visit.
    engine_.AddScene("Level", [this](engine::Object& root) { BuildLevel(root); });
  }

  // The address is taken before the move, because the unique_ptr is null afterwards and the engine
  // owns the service. A new service also starts with an empty call list, so Shows() counts from
  // zero again.
  void UseFreshService() {
    auto scripted = std::make_unique<engine::ScriptedAdService>();
    scripted_ = scripted.get();
    engine_.SetAds(std::move(scripted));
  }

  // The parts of a level scene that the ad touches, set through the registry as a scene is.
  void BuildLevel(engine::Object& root) {
    auto& registry = engine_.registry();
    auto& saveObject = root.AddChild("Save");
    const auto* saverType = registry.Find("SaveNLoad");
    // The saver has to exist before the ad component, whose theSaveNLoad field is given its
    // address below.
    auto& saver = saveObject.AddComponent(registry.Create(*saverType), saverType);
    // The popup starts hidden and OpenOffer shows it, so finding it hidden after an ad proves that
    // the close handler ran.
    root.AddChild("Popupadd").SetActive(false);
    const auto* adType = registry.Find("GAdmob");
    auto& ad = root.AddChild("Ad").AddComponent(registry.Create(*adType), adType);
    // set answers with an error text. An empty one means that the field exists and took the value.
    EXPECT_EQ(adType->Field("theSaveNLoad")->set(ad, &saver), "");
    EXPECT_EQ(adType->Field("popup")->set(ad, root.Find("Popupadd")), "");
    EXPECT_EQ(adType->Field("adUnitId")->set(ad, adUnitId_), "");
  }

  // Enters the level scene and runs its first frame, in which the ad is prepared.
  void Visit() {
    // ASSERT_TRUE returns from this helper alone, not from the test that called it, and it
    // compiles here because the helper returns void.
    ASSERT_TRUE(engine_.LoadSceneNow("Level"));
    engine_.Step(1 / 30.0f);
    auto& root = engine_.sceneRoot();
    admob_ = root.Find("Ad")->Get<game::GAdmob>();
    popup_ = root.Find("Popupadd");
    // Loading comes last in a visit. A test that needs a certain wallet sets state_.meso after
    // Visit, so that the load cannot replace it.
    root.Find("Save")->Get<game::SaveNLoad>()->LoadData();
  }

  // A visit with the offer's gate: the cover that the screen lays over the ad's offer.
  void VisitWithGate() {
    Visit();
    auto& root = engine_.sceneRoot();
    cover_ = &root.AddChild("AdOff");
    cover_->SetActive(false);
    auto& gate = AddComponent<game::AdOfferGate>(root.AddChild("Gate"));
    gate.ads = admob_;
    gate.cover = cover_;
    // The gate was added after the scene's first frame, so it gets a frame of its own, with both
    // references already set, before a test reads the cover.
    engine_.Step(1 / 30.0f);
  }

  void OpenOffer() { popup_->SetActive(true); }
  // Calls the operation by its registered name, the way a scene binds it, so the registration is
  // exercised along with the method.
  void Confirm() { (*admob_->type()->Operation("UserChoseToWatchAd"))(*admob_); }
  // Needs a visit that created an ad, since latest() is dereferenced. The ad is looked up on each
  // call, so after another visit this gives the new one.
  engine::ScriptedRewardedAd& Ad() { return *scripted_->latest(); }

  int Shows() const {
    int shows = 0;
    // rfind with position 0 can match at the start alone, which makes it a prefix test. An entry
    // "Show x" adds 1 and "LoadAd x" adds 0.
    for (const auto& call : scripted_->calls()) shows += call.rfind("Show ", 0) == 0;
    return shows;
  }

  // Reads the coins back from the file and not from state_, so a reward that was paid in memory
  // but never written fails the test.
  std::int32_t SavedMeso() {
    game::SaveRecord record;
    EXPECT_EQ(game::DecodeSave(testing_support::ReadFile(SavePath()), record), "");
    return record.meso;
  }

  std::string adUnitId_ = kAdUnit;
  engine::ScriptedAdService* scripted_ = nullptr;
  game::GAdmob* admob_ = nullptr;
  engine::Object* popup_ = nullptr;
  engine::Object* cover_ = nullptr;
};

TEST_F(GAdmobTest, StartPreparesOneAdInOrder) {
  Visit();
  EXPECT_EQ(scripted_->calls(), (Strings{"Initialize", std::string("CreateRewardedAd ") + kAdUnit,
                                         std::string("LoadAd ") + kAdUnit}));
  EXPECT_EQ(admob_->rewardedAd.get(), &Ad());
  // Exactly one handler for each event: a second one on OnUserEarnedReward could pay the same ad
  // twice.
  EXPECT_EQ(Ad().OnAdLoaded.size(), 1u);
  EXPECT_EQ(Ad().OnUserEarnedReward.size(), 1u);
  EXPECT_EQ(Ad().OnAdClosed.size(), 1u);
  EXPECT_TRUE(TakeLog().empty()) << "the load has not finished";
}

// What the service reports and what is paid are kept apart: mesoAfter is meso plus 1000 in each
// row, whatever reported holds. With 5000 gems reported and 0 coins before, the wallet ends at
// 1000. In the last row the first added coin turns INT32_MAX into INT32_MIN, and the other 999
// lead to INT32_MIN + 999.
struct RewardCase {
  const char* name;
  engine::Reward reported;
  std::int32_t meso;
  std::int32_t mesoAfter;
};

TEST_F(GAdmobTest, WatchedToTheEndPaysExactly1000SavesAndClosesOnDismissal) {
  const RewardCase cases[] = {
      {"ten coins reported", {"coins", 10}, 1000, 2000},
      {"nothing reported", {"", 0}, 1000, 2000},
      {"another kind reported", {"gems", 5000}, 0, 1000},
      {"the wallet wraps at the 32-bit limit", {"coins", 10}, INT32_MAX, INT32_MIN + 999},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // State, save file and service are all reset for each row, so neither the coins, the file nor
    // the calls of the row before can satisfy the checks.
    state_ = game::GameState();
    std::filesystem::remove(SavePath());
    UseFreshService();
    Visit();
    state_.meso = c.meso;
    Ad().CompleteLoad();
    OpenOffer();
    Confirm();
    EXPECT_EQ(Shows(), 1);
    // The reward arrives while the ad is still open. Paying and saving happen here, and the popup
    // is left to Dismiss.
    Ad().EarnReward(c.reported);
    EXPECT_EQ(state_.meso, c.mesoAfter);
    EXPECT_EQ(SavedMeso(), c.mesoAfter);
    EXPECT_EQ(engine_.notice(), "+1,000 Tovi Coins") << "every front end shows the notice";
    EXPECT_TRUE(engine_.noticeIsGood());
    EXPECT_TRUE(popup_->activeSelf()) << "the popup waits for the close";
    Ad().Dismiss();
    EXPECT_FALSE(popup_->activeSelf());
    // The last entry is written by the close, after a paid watch too, so it does not tell whether
    // a reward was given. The save is logged before the entry for the watched ad because it runs
    // inside the reward.
    EXPECT_EQ(TakeLog(), (Strings{"광고 로드 완료", "저장", "광고 시청 완료", "광고 시청 실패"}));
  }
}

// The reward's save reports its failure as every save does: the news of the coins does not cover
// it, and the coins stay in memory for the next save.
TEST_F(GAdmobTest, AFailedSaveOfTheRewardIsTold) {
  const struct {
    const char* name;
    void (*breakDisk)(const std::string& saves);
    const char* why;
  } cases[] = {
      {"the save folder removed",
       [](const std::string& saves) { std::filesystem::remove_all(saves); },
       "the save folder is missing"},
      {"a file in the save folder's place",
       [](const std::string& saves) {
         std::filesystem::remove_all(saves);
         testing_support::WriteFile(saves, "in the way");
       },
       "the save folder is a link or a file, not a folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    state_ = game::GameState();
    std::filesystem::remove_all(data_.path() + "/Saves");
    UseFreshService();
    Visit();
    Ad().CompleteLoad();
    OpenOffer();
    Confirm();
    // Drops the entry of the finished load, so that the log read later holds just what the reward
    // wrote.
    TakeLog();
    // The folder breaks after the ad is on screen. Preparing, loading and showing run as usual,
    // and the reward's save is the step that meets the damage.
    c.breakDisk(data_.path() + "/Saves");
    Ad().EarnReward({"coins", 10});
    EXPECT_EQ(state_.meso, 2000);
    EXPECT_EQ(engine_.notice(), std::string(game::kSaveFailedNotice) + c.why);
    EXPECT_FALSE(engine_.noticeIsGood());
    const Strings log = TakeLog();
    // An assertion and not an expectation, because log[0] and log[1] are read next.
    ASSERT_EQ(log.size(), 2u) << ::testing::PrintToString(log);
    EXPECT_TRUE(log[0].starts_with("save failed: ")) << log[0];
    EXPECT_EQ(log[1], "광고 시청 완료");
    EXPECT_TRUE(state_.saveFile.unsaved()) << "the coins wait for the next save";
    std::filesystem::remove_all(data_.path() + "/Saves");
  }
}

TEST_F(GAdmobTest, DismissedEarlyPaysNothingAndClosesTheOffer) {
  Visit();
  Ad().CompleteLoad();
  OpenOffer();
  Confirm();
  Ad().Dismiss();
  EXPECT_EQ(state_.meso, 1000);
  EXPECT_EQ(engine_.notice(), game::kAdClosedEarlyNotice) << "no reward, and the player hears why";
  EXPECT_FALSE(engine_.noticeIsGood());
  EXPECT_FALSE(popup_->activeSelf());
  EXPECT_EQ(TakeLog(), (Strings{"광고 로드 완료", "광고 시청 실패"}));
  // This also shows that the LoadData call in Visit writes no file.
  EXPECT_FALSE(std::filesystem::exists(SavePath())) << "nothing saved";
}

TEST_F(GAdmobTest, AnAdClosedEarlySaysSoOverGoodNewsButNeverOverAProblem) {
  // The closing notice replaces an empty line or good news, but a problem already on screen stays.
  // The third row therefore ends with the text it began with.
  struct Case {
    const char* name;
    std::string before;
    bool good;
    std::string after;
  } cases[] = {
      {"nothing on screen", "", false, game::kAdClosedEarlyNotice},
      {"the news of a reward before", game::AdRewardNotice(), true, game::kAdClosedEarlyNotice},
      {"a save that failed", std::string(game::kSaveFailedNotice) + "the disk is full", false,
       std::string(game::kSaveFailedNotice) + "the disk is full"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Visit();
    Ad().CompleteLoad();
    OpenOffer();
    Confirm();
    // Raised between the confirm and the close, so the notice is already there when the close
    // handler decides whether to speak.
    if (!c.before.empty()) engine_.Notify(c.before, c.good);
    Ad().Dismiss();
    EXPECT_EQ(engine_.notice(), c.after);
    engine_.Step(engine::Engine::kNoticeSeconds);  // the notice runs out before the next case
  }
}

TEST_F(GAdmobTest, ConfirmWhileLoadingDoesNothingAndMayBePressedAgainLater) {
  Visit();
  OpenOffer();
  Confirm();
  EXPECT_EQ(Shows(), 0);
  EXPECT_TRUE(popup_->activeSelf());
  // The three calls are the ones from the start: Initialize, CreateRewardedAd and LoadAd.
  EXPECT_EQ(scripted_->calls().size(), 3u) << "no second load";
  EXPECT_TRUE(TakeLog().empty());

  // The press that came too early must not have used up the visit's one showing.
  Ad().CompleteLoad();
  Confirm();
  EXPECT_EQ(Shows(), 1);
}

TEST_F(GAdmobTest, ASecondConfirmAfterTheAdWasShownDoesNothing) {
  Visit();
  Ad().CompleteLoad();
  OpenOffer();
  Confirm();
  Ad().EarnReward({"coins", 10});
  Ad().Dismiss();
  TakeLog();

  OpenOffer();
  Confirm();
  // No second ad was shown, so this reward has nothing to pay for. The wallet stays at 1000 +
  // 1000, and the popup stays open because no close follows.
  Ad().EarnReward({"coins", 10});  // a stray report from the service is dropped too
  EXPECT_EQ(Shows(), 1);
  EXPECT_TRUE(popup_->activeSelf());
  EXPECT_EQ(state_.meso, 2000);
  EXPECT_TRUE(TakeLog().empty());
}

TEST_F(GAdmobTest, EachVisitOfTheScenePreparesANewAdThatPaysAgain) {
  // With this script the test never finishes a load, pays or dismisses by hand: the coins are
  // there and the popup is closed once Confirm returns.
  scripted_->SetScript(*engine::AdScriptNamed("auto"));
  for (std::int32_t visit = 1; visit <= 2; ++visit) {
    SCOPED_TRACE(visit);
    Visit();
    OpenOffer();
    Confirm();
    // The repeated press must not pay. The first visit ends at 2000 and the second, which carries
    // the coins over, at 3000.
    Confirm();
    EXPECT_EQ(state_.meso, 1000 + 1000 * visit);
    EXPECT_EQ(SavedMeso(), 1000 + 1000 * visit);
    EXPECT_FALSE(popup_->activeSelf());
  }
  EXPECT_EQ(Shows(), 2);
  int initializes = 0;
  for (const auto& call : scripted_->calls()) initializes += call == "Initialize";
  EXPECT_EQ(initializes, 2) << "the service is initialised on every start";
}

// The screen covers the ad's offer once a confirm would do nothing because the visit's ad was
// shown, and uncovers it in the next visit, whose new ad pays again.
TEST_F(GAdmobTest, TheOfferIsCoveredOnceTheVisitsAdWasShown) {
  // The steps run in order and each goes on from what the one before left, so they cannot be
  // reordered or run alone. The lambdas call Ad() when they run, which gives them the ad of the
  // visit they belong to.
  struct Step {
    const char* name;
    std::function<void()> act;
    bool covered;
  };
  const Step steps[] = {
      {"loading", [] {}, false},
      {"loaded", [this] { Ad().CompleteLoad(); }, false},
      {"on screen", [this] { Confirm(); }, true},
      {"paid",
       [this] {
         Ad().EarnReward({"coins", 10});
       },
       true},
      {"closed", [this] { Ad().Dismiss(); }, true},
      {"the next visit", [this] { VisitWithGate(); }, false},
      {"its ad dismissed early",
       [this] {
         Ad().CompleteLoad();
         Confirm();
         Ad().Dismiss();
       },
       true},
      {"a visit whose load fails",
       [this] {
         VisitWithGate();
         Ad().FailLoad();
       },
       false},  // the rule does not hear of a failed load, and neither does the screen
  };
  VisitWithGate();
  for (const Step& step : steps) {
    step.act();
    // The cover is read after a frame, in which the gate can react to the step.
    engine_.Step(1 / 30.0f);
    EXPECT_EQ(cover_->activeSelf(), step.covered) << step.name;
  }
}

TEST_F(GAdmobTest, AFailedLoadLeavesConfirmWithoutEffect) {
  Visit();
  Ad().FailLoad();
  OpenOffer();
  Confirm();
  EXPECT_EQ(Shows(), 0);
  EXPECT_TRUE(popup_->activeSelf());
  EXPECT_EQ(state_.meso, 1000);
  EXPECT_TRUE(TakeLog().empty()) << "a failed load is not logged";
}

TEST_F(GAdmobTest, WithoutAnAdUnitNoAdIsPrepared) {
  // Must come before Visit, where BuildLevel copies the unit into the component.
  adUnitId_.clear();
  Visit();
  auto log = TakeLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("adUnitId"), std::string::npos) << log[0];
  EXPECT_TRUE(scripted_->calls().empty());
  EXPECT_EQ(admob_->rewardedAd, nullptr);
  OpenOffer();
  Confirm();
  EXPECT_TRUE(popup_->activeSelf());
}

TEST_F(GAdmobTest, TheSceneSeesItsFieldsAndOperation) {
  const engine::TypeInfo* type = engine_.registry().Find("GAdmob");
  ASSERT_NE(type, nullptr);
  Strings fields;
  for (const auto& f : type->fields) fields.push_back(f.name);
  // Scene data reaches these members by name, so a renamed field breaks scenes that still compile.
  // The comparison also fixes their order.
  EXPECT_EQ(fields, (Strings{"theSaveNLoad", "popup", "adUnitId"}));
  EXPECT_EQ(type->operations.size(), 1u);
  EXPECT_NE(type->Operation("UserChoseToWatchAd"), nullptr);
}

TEST_F(GAdmobTest, TheDesktopAdPaysThroughTheMainThreadQueue) {
  // Replaces the scripted service, so scripted_, Ad() and Shows() must not be used in this test.
  // It goes through admob_->rewardedAd instead.
  engine_.SetAds(std::make_unique<engine::DesktopAdService>(engine_.mainThread(),
                                                            engine::DesktopAdOptions{0, 2}));
  auto& desktop = static_cast<engine::DesktopAdService&>(engine_.ads());
  Visit();
  // The load takes real time, so each pass sleeps a millisecond and then steps the engine, which
  // runs what was queued for the main thread. The limit of 5000 passes turns a load that never
  // ends into a failed assertion instead of a hang.
  for (int frame = 0; frame < 5000 && !admob_->rewardedAd->IsLoaded(); ++frame) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    engine_.Step(1 / 30.0f);
  }
  ASSERT_TRUE(admob_->rewardedAd->IsLoaded());
  OpenOffer();
  Confirm();
  EXPECT_TRUE(desktop.overlay().showing);
  desktop.Advance(2);
  // The reward and the close both wait in the queue until this step, so the wallet and the popup
  // are checked after it.
  engine_.Step(1 / 30.0f);
  EXPECT_EQ(state_.meso, 2000);
  EXPECT_EQ(SavedMeso(), 2000);
  EXPECT_FALSE(popup_->activeSelf());
  EXPECT_EQ(TakeLog(), (Strings{"광고 로드 완료", "저장", "광고 시청 완료", "광고 시청 실패"}));
}

}  // namespace
