// The whole game through `tovi drive` on the bundled pack, in a temporary data directory: a
// player's way from Start through a category, answers, pages, the shop, hints, ads and the
// reset, and a second process that finds the same progress.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "content/pack.h"
#include "drive_client.h"
#include "engine/unicode.h"
#include "game/ads/g_admob.h"
#include "support/child_process.h"
#include "support/game_fixture.h"

namespace {

using nlohmann::json;

using testing_support::Drive;

class DriveTest : public ::testing::Test {
 protected:
  DriveTest() {
    content::DirectoryPackSource source(TOVI_DEFAULT_PACK);
    content::Diagnostics d;
    pack_ = content::ReadPack(source, d);
  }
  const content::AuthoredLevel& LevelOf(const std::string& prefix, int number) {
    return pack_->CategoryByPrefix(prefix)->levels.at(static_cast<std::size_t>(number - 1));
  }
  testing_support::TempDir data_;
  std::unique_ptr<content::Pack> pack_;
};

TEST_F(DriveTest, APlayersWayThroughTheGame) {
  Drive drive(data_.path());
  EXPECT_EQ(drive.Reply()["scene"], "Start");
  EXPECT_EQ(drive.Reply()["meso"], 1000);

  drive.Press("Play");
  EXPECT_EQ(drive.Reply()["scene"], "Select");
  drive.Press("Categories/C_Level");
  EXPECT_EQ(drive.Reply()["scene"], "Level");
  EXPECT_TRUE(drive.Visible("Tiles/T1/Open"));
  EXPECT_FALSE(drive.Visible("Tiles/T2/Open")) << "level 2 is locked";

  // A wrong answer, then the right one.
  drive.Press("Tiles/T1/Open", 1);
  drive.Answer(1, "Atlantis");
  EXPECT_EQ(drive.Text("Feedback"), "Think about it again!");
  EXPECT_EQ(drive.Reply()["meso"], 1000);
  drive.Answer(1, LevelOf("Level", 1).answers[0]);
  EXPECT_EQ(drive.Text("Feedback"), "That's the answer!");
  EXPECT_EQ(drive.Reply()["meso"], 1050);
  EXPECT_EQ(drive.Counter("count"), 2);
  EXPECT_TRUE(drive.Logged("저장"));
  EXPECT_FALSE(drive.Visible("Levels/L1/Input")) << "the clear panel covers the input";

  // Back to the page by progress: level 1 solved, level 2 open.
  drive.Press("Levels/L1/Back");
  EXPECT_EQ(drive.Reply()["scene"], "Level");
  EXPECT_TRUE(drive.Visible("Tiles/T1/Solved"));
  EXPECT_TRUE(drive.Visible("Tiles/T2/Open"));

  // Levels 2 to 20 in a row, then on to page 2 and level 21.
  drive.Press("Tiles/T2/Open", 1);
  for (int n = 2; n <= 20; ++n) {
    drive.Answer(n, LevelOf("Level", n).answers[0]);
    ASSERT_EQ(drive.Counter("count"), n + 1) << "level " << n;
    if (n < 20) drive.Press("Levels/L" + std::to_string(n) + "/Clear/Next", 1);
  }
  drive.Press("Levels/L20/Clear/NextPage");
  EXPECT_EQ(drive.Reply()["scene"], "Level 2");
  drive.Press("Tiles/T1/Open", 1);
  drive.Answer(1, LevelOf("Level", 21).answers[0]);
  EXPECT_EQ(drive.Counter("count"), 22);
  EXPECT_EQ(drive.Reply()["meso"], 1000 + 21 * 50);

  // Page 2 by the back operation and by the entry operation.
  drive.Press("Levels/L1/Back");
  EXPECT_EQ(drive.Reply()["scene"], "Level 2");
  drive.Press("Nav/Back");
  EXPECT_EQ(drive.Reply()["scene"], "Select");
  drive.Press("Categories/C_Level");
  EXPECT_EQ(drive.Reply()["scene"], "Level 2");
  EXPECT_TRUE(drive.Visible("Tiles/T2/Open"));
  std::int32_t meso = 1000 + 21 * 50;

  // The shop: buy a hint item, sell it back, buy another.
  drive.Press("Nav/Back");
  drive.Press("Back");
  EXPECT_EQ(drive.Reply()["scene"], "Start");
  drive.Press("Shop");
  EXPECT_EQ(drive.Reply()["scene"], "Shop");
  // The last clear's message runs out, then the wrong answer's, which waited behind it.
  drive.Frames(220);
  EXPECT_EQ(drive.Text("Feedback"), "");
  drive.Press("Buy", 1);
  drive.Press("BuyPopup/Box/OK", 1);
  EXPECT_EQ(drive.Reply()["meso"], meso -= 800);
  EXPECT_EQ(drive.Reply()["hint"], 1);
  EXPECT_TRUE(drive.Logged("저장"));
  EXPECT_FALSE(drive.Visible("BuyPopup/Box/OK")) << "the trade closes its popup";
  drive.Press("Sell", 1);
  drive.Press("SellPopup/Box/OK", 1);
  EXPECT_EQ(drive.Reply()["meso"], meso += 400);
  EXPECT_EQ(drive.Reply()["hint"], 0);
  // With nothing to sell, Sell is out of reach under a cover that says why: the screen
  // prevents the trade that would say "not enough Tovi Coins." to a player with coins.
  EXPECT_FALSE(drive.Visible("Sell")) << "nothing to sell";
  EXPECT_EQ(drive.Text("SellOff"), "Sell a hint item You have no hint item to sell");
  drive.Press("Buy", 1);
  drive.Press("BuyPopup/Box/OK", 1);
  EXPECT_EQ(drive.Reply()["meso"], meso -= 800);

  // An advertisement watched to the end pays 1000 coins; one per visit.
  drive.Press("Watch", 1);
  drive.Press("AdPopup/Box/OK", 2);
  EXPECT_EQ(drive.Reply()["meso"], meso += 1000);
  EXPECT_TRUE(drive.Logged("광고 시청 완료"));
  EXPECT_FALSE(drive.Visible("AdPopup/Box/OK"));
  // The scene's one ad was shown already: a second would do nothing, so the offer is out of
  // reach under a cover that says why.
  EXPECT_FALSE(drive.Visible("Watch"));
  EXPECT_EQ(drive.Text("WatchOff"), "Watch an ad: +1,000 One ad a visit: come back for another");
  EXPECT_EQ(drive.Reply()["meso"], meso);

  // The next visit prepares a new ad; dismissed early, it pays nothing.
  drive.Press("Back");
  drive.Press("Shop");
  drive.Do({{"cmd", "ad"}, {"outcome", "dismiss-early"}});
  drive.Press("Watch", 1);
  drive.Press("AdPopup/Box/OK", 2);
  EXPECT_EQ(drive.Reply()["meso"], meso);
  EXPECT_TRUE(drive.Logged("광고 시청 실패"));
  EXPECT_FALSE(drive.Visible("AdPopup/Box/OK")) << "the popup closes either way";
  EXPECT_EQ(drive.Reply()["notice"], game::kAdClosedEarlyNotice)
      << "and the player hears why, over the news of the reward before";

  // A hint item answers level 22.
  drive.Press("Back");
  drive.Press("Play");
  drive.Press("Categories/C_Level");
  EXPECT_EQ(drive.Reply()["scene"], "Level 2");
  drive.Press("Tiles/T2/Open", 1);
  drive.Press("Levels/L2/HintButton", 1);
  drive.Press("Levels/L2/HintUsePopup/Box/OK", 1);
  EXPECT_EQ(drive.Counter("count"), 23);
  EXPECT_EQ(drive.Reply()["hint"], 0);
  EXPECT_EQ(drive.Reply()["meso"], meso += 50);
  EXPECT_EQ(drive.Text("Feedback"), "That's the answer!");

  // The reset starts category 1 again and keeps the coins.
  drive.Press("Levels/L2/Back");
  drive.Press("Nav/Back");
  drive.Press("Back");
  drive.Press("Settings", 1);
  const int before = drive.Counter("count");
  drive.Press("SettingsPopup/Box/Reset", 1);
  EXPECT_EQ(drive.Counter("count"), before) << "the reset asks first";
  EXPECT_EQ(drive.Text("ResetPopup/Box/Names"),
            "World Capitals, Science and Nature, World Geography, History, Food and Drink, "
            "Sports, Music and Art");
  drive.Press("ResetPopup/Box/OK", 1);
  EXPECT_EQ(drive.Counter("count"), 1);
  EXPECT_EQ(drive.Reply()["meso"], meso);
  drive.Do({{"cmd", "quit"}});
  EXPECT_EQ(drive.Wait(), 0);

  // A second process reads the same progress back.
  Drive again(data_.path());
  EXPECT_EQ(again.Reply()["meso"], meso);
  EXPECT_EQ(again.Counter("count"), 1);
  EXPECT_EQ(again.Reply()["hint"], 0);
  again.Press("Play");
  again.Press("Categories/C_Level");
  EXPECT_EQ(again.Reply()["scene"], "Level");
}

TEST_F(DriveTest, ATapOnALockedTileSaysWhyAndMovesNoCoins) {
  Drive drive(data_.path());
  drive.Press("Play");
  drive.Press("Categories/C_Level");
  ASSERT_TRUE(drive.Visible("Tiles/T3/Lock"));
  EXPECT_EQ(drive.Text("LockNotice"), "");
  drive.Press("Tiles/T3/Lock", 1);
  EXPECT_EQ(drive.Text("LockNotice"), "Clear level 2 to open level 3.");
  EXPECT_EQ(drive.Reply()["meso"], 1000);
  EXPECT_EQ(drive.Counter("count"), 1) << "no counter is written";
  EXPECT_FALSE(drive.Visible("Levels/L3")) << "the locked level stays closed";
  // The line goes on its own after its time (2.5 s of 30 frames a second).
  drive.Frames(90);
  EXPECT_EQ(drive.Text("LockNotice"), "");
}

// The offers of a level say what they will do before they are pressed: a payment the wallet
// cannot make says what is missing beside the ad that pays, and is still refused by the rule
// when pressed; a payment made shows its hint at once; once the visit's ad has paid, its offer
// is out of reach with its reason until the level is opened again.
TEST_F(DriveTest, OffersSayWhatTheyWillDo) {
  Drive drive(data_.path());
  drive.Press("Play");
  drive.Press("Categories/C_Level");
  drive.Press("Tiles/T1/Open", 1);
  // Two locks lifted on level 1 leave 800 coins; a hint item bought, none.
  drive.Press("Levels/L1/HintBar2/Lock/Pad", 1);
  drive.Press("Levels/L1/Unlock2Popup/Box/OK", 1);
  drive.Press("Levels/L1/HintBar3/Lock/Pad", 1);
  drive.Press("Levels/L1/Unlock3Popup/Box/OK", 1);
  drive.Press("Levels/L1/HintButton", 1);
  EXPECT_EQ(drive.Text("Levels/L1/HintBuyPopup/Box/Afford/Note"),
            "You will have 0 Tovi Coins left");
  EXPECT_FALSE(drive.Visible("Levels/L1/HintBuyPopup/Box/Afford/Offer/TopUp")) << "no ad needed";
  drive.Press("Levels/L1/HintBuyPopup/Box/OK", 1);
  ASSERT_EQ(drive.Reply()["meso"], 0);
  drive.Answer(1, LevelOf("Level", 1).answers[0]);
  drive.Press("Levels/L1/Clear/Next", 1);
  ASSERT_EQ(drive.Reply()["meso"], 50);
  drive.Frames(100);  // the clear's message runs out, so that a refusal's can show

  // Level 2 with 50 coins: the unlock says what is missing and offers the ad beside it.
  EXPECT_FALSE(drive.Visible("Levels/L2/HintBar2/Text")) << "the hint starts locked";
  drive.Press("Levels/L2/HintBar2/Lock/Pad", 1);
  EXPECT_EQ(drive.Text("Levels/L2/Unlock2Popup/Box/Afford/Note"), "You need 50 more Tovi Coins");
  EXPECT_TRUE(drive.Visible("Levels/L2/Unlock2Popup/Box/Afford/Offer/TopUp"));
  // Pressed anyway: the rule's own refusal, and nothing is revealed.
  drive.Press("Levels/L2/Unlock2Popup/Box/OK", 1);
  EXPECT_EQ(drive.Text("Feedback"), "not enough Tovi Coins.");
  EXPECT_EQ(drive.Reply()["meso"], 50);
  EXPECT_FALSE(drive.Visible("Levels/L2/HintBar2/Text")) << "a refused payment reveals nothing";
  EXPECT_TRUE(drive.Visible("Levels/L2/HintBar2/Lock/Pad"));

  // The ad beside the note pays; the same popup then says what the payment leaves.
  drive.Press("Levels/L2/HintBar2/Lock/Pad", 1);
  drive.Press("Levels/L2/Unlock2Popup/Box/Afford/Offer/TopUp", 1);
  drive.Press("AdPopup/Box/OK", 2);
  ASSERT_EQ(drive.Reply()["meso"], 1050);
  EXPECT_FALSE(drive.Visible("AdPopup/Box/OK"));
  EXPECT_EQ(drive.Text("Levels/L2/Unlock2Popup/Box/Afford/Note"),
            "You will have 950 Tovi Coins left");
  EXPECT_FALSE(drive.Visible("Levels/L2/Unlock2Popup/Box/Afford/Offer/TopUp"));
  // Two taps, the lock and the payment, and the hint shows.
  drive.Press("Levels/L2/Unlock2Popup/Box/OK", 1);
  EXPECT_EQ(drive.Reply()["meso"], 950);
  EXPECT_EQ(drive.Text("Levels/L2/HintBar2/Text"), LevelOf("Level", 2).hints.at(1));
  EXPECT_FALSE(drive.Visible("Levels/L2/HintBar2/Lock/Pad"));

  // The visit's ad has paid: its offer is covered with its reason, and a popup that the wallet
  // can pay offers neither the ad nor its cover.
  drive.Press("Levels/L2/HintBar3/Lock/Pad", 1);
  EXPECT_EQ(drive.Text("Levels/L2/Unlock3Popup/Box/Afford/Note"),
            "You will have 850 Tovi Coins left");
  EXPECT_FALSE(drive.Visible("Levels/L2/Unlock3Popup/Box/Afford/Offer/TopUp"));
  EXPECT_FALSE(drive.Visible("Levels/L2/Unlock3Popup/Box/Afford/Offer/TopUpOff"));
  drive.Press("Levels/L2/Unlock3Popup/Box/Cancel", 1);
  EXPECT_FALSE(drive.Visible("Levels/L2/AdButton"));
  EXPECT_EQ(drive.Text("Levels/L2/AdOff"),
            "+1,000 One ad a visit: open the level again for another");
  // In a new visit of the level, the offer plays again.
  drive.Press("Levels/L2/Back");
  drive.Press("Tiles/T2/Open", 1);
  EXPECT_TRUE(drive.Visible("Levels/L2/AdButton"));
  EXPECT_FALSE(drive.Visible("Levels/L2/AdOff"));
  drive.Press("Levels/L2/AdButton", 1);
  drive.Press("AdPopup/Box/OK", 2);
  EXPECT_EQ(drive.Reply()["meso"], 1950);
  EXPECT_FALSE(drive.Visible("Levels/L2/AdButton"));
}

// What a screen reader hears of a level: "?" by its caption, the header's counters with their
// units, and the question still there while the hint shows.
TEST_F(DriveTest, EveryControlOfALevelHasAName) {
  Drive drive(data_.path());
  auto object = [&drive](const std::string& path) {
    for (auto& o : drive.Reply()["objects"])
      if (o["path"] == path) return o;
    return json();
  };
  // Every button on the way there is named too, by its caption or by its icon.
  auto expectNamed = [&drive] {
    for (auto& o : drive.Reply()["objects"]) {
      if (o["kind"] != "button") continue;
      EXPECT_NE(o.value("name", o["text"].get<std::string>()), "") << o["path"];
    }
  };
  expectNamed();
  drive.Press("Play");
  expectNamed();
  drive.Press("Categories/C_Level");
  expectNamed();
  EXPECT_EQ(object("Tiles/T2/Lock").value("name", ""), "2 clear level 1 first")
      << "a locked tile reads in full what its mark says in short";
  EXPECT_EQ(object("Nav/Next").value("name", ""), "Next page") << "not \"Page >\"";
  drive.Press("Tiles/T1/Open", 1);
  EXPECT_EQ(object("Levels/L1/RightUp/Ans").value("name", drive.Text("Levels/L1/RightUp/Ans")),
            "? Hint");
  EXPECT_EQ(object("Levels/L1/Top/Coins")["text"], "x 1000") << "as the counter shows it";
  EXPECT_EQ(object("Levels/L1/Top/Coins")["name"], "1000 Tovi Coins");
  EXPECT_EQ(object("Levels/L1/Top/Hints")["name"], "0 hint items");
  expectNamed();

  drive.Press("Levels/L1/RightUp/Ans", 1);
  EXPECT_EQ(drive.Text("Levels/L1/Peek"),
            LevelOf("Level", 1).hints.at(0) + " Tap to hide the hint");
  EXPECT_EQ(drive.Text("Levels/L1/Question"), LevelOf("Level", 1).question)
      << "the question stays readable while its hint shows";
  drive.Press("Levels/L1/Peek", 1);
  EXPECT_TRUE(drive.Visible("Levels/L1/RightUp/Ans"));
}

TEST_F(DriveTest, APictureLevelListsItsPictureWithItsAltText) {
  const content::AuthoredLevel& level = LevelOf("Level", 1);
  ASSERT_FALSE(level.picture.empty()) << "the first level of World Capitals shows a flag";
  Drive drive(data_.path());
  drive.Press("Play");
  drive.Press("Categories/C_Level");
  drive.Press("Tiles/T1/Open", 1);
  json pictures = json::array();
  for (auto& o : drive.Reply()["objects"])
    if (o["kind"] == "picture") pictures.push_back(o);
  // The coin and the bulb of its header, the level's own picture, then the lock icons of its
  // two locked hint bars.
  json expected = json::array({{{"path", "Levels/L1/Top/CoinIcon"},
                                {"kind", "picture"},
                                {"picture", "pictures/icon_coin.svg"},
                                {"text", "a coin"}},
                               {{"path", "Levels/L1/Top/HintIcon"},
                                {"kind", "picture"},
                                {"picture", "pictures/icon_bulb.svg"},
                                {"text", "a hint item"}},
                               {{"path", "Levels/L1/Picture"},
                                {"kind", "picture"},
                                {"picture", level.picture},
                                {"text", level.alt}},
                               {{"path", "Levels/L1/HintBar2/Lock/Pad/Icon"},
                                {"kind", "picture"},
                                {"picture", "pictures/icon_lock.svg"},
                                {"text", "locked"}},
                               {{"path", "Levels/L1/HintBar3/Lock/Pad/Icon"},
                                {"kind", "picture"},
                                {"picture", "pictures/icon_lock.svg"},
                                {"text", "locked"}}});
  EXPECT_EQ(pictures, expected);
}

// The bundled pack asks for derived spellings in the free answer slots: a phone keyboard's
// trailing space clears the level, while the check itself stays exact (two spaces do not).
TEST_F(DriveTest, AnAnswerWithATrailingSpaceClearsTheLevel) {
  Drive drive(data_.path());
  drive.Press("Play");
  drive.Press("Categories/C_Level");
  drive.Press("Tiles/T1/Open", 1);
  const std::string answer = LevelOf("Level", 1).answers[0];
  drive.Answer(1, answer + "  ");
  EXPECT_EQ(drive.Text("Feedback"), "Think about it again!");
  EXPECT_EQ(drive.Counter("count"), 1);
  drive.Answer(1, engine::ToLower(answer) + " ");
  EXPECT_EQ(drive.Text("Feedback"), "That's the answer!");
  EXPECT_EQ(drive.Counter("count"), 2);
}

TEST_F(DriveTest, BadCommandsGetAnErrorAndTheDriverGoesOn) {
  testing_support::ChildProcess process({TOVI_BINARY, "drive", "--data-dir", data_.path()});
  std::string line;
  ASSERT_TRUE(process.ReadLine(line));
  const std::pair<const char*, const char*> cases[] = {
      {R"({"cmd": "press", "path": "Play"})", "scene \"Start\" has not started yet"},
      {R"({"cmd": "key", "key": "Enter"})", "scene \"Start\" has not started yet"},
      {R"({"cmd": "frames", "n": 1, "dt": -1})", "\"dt\" is a frame time"},
      {"not json", "not a JSON line"},
      {R"({"cmd": "fly"})", "unknown command \"fly\""},
      {R"({"cmd": "press", "path": "Nowhere"})", "no object at \"Nowhere\" in scene \"Start\""},
      {R"({"cmd": "press", "path": "SettingsPopup/Box/Reset"})",
       "is not visible to the player now"},
      {R"({"cmd": "press", "path": "Title"})", "\"Title\" is not a button"},
      {R"({"cmd": "type", "path": "Play"})", "\"Play\" is not a text input"},
      {R"({"cmd": "frames", "n": -1})", "\"n\" is a whole number of frames"},
      {R"({"cmd": "ad", "outcome": "maybe"})", "\"outcome\" is one of"},
      {R"({"cmd": "key", "key": "F1"})", "\"key\" is one of Enter"},
      {R"({"cmd": "screen", "width": 390, "height": 844, "insets": [47, 0, 34]})",
       "\"insets\" is [top, right, bottom, left] in whole pixels, 0 or more"},
      {R"({"cmd": "screen", "width": 390, "height": 844, "insets": [-1, 0, 34, 0]})",
       "\"insets\" is [top, right, bottom, left]"},
      {R"({"cmd": "screen", "width": 390, "height": 844, "insets": [400, 0, 444, 0]})",
       "\"insets\" leave no screen between them"},
  };
  for (const auto& [command, error] : cases) {
    if (std::string(command) == "not json") {
      // From here on the scene has started.
      process.Send(R"({"cmd": "frames", "n": 1})"
                   "\n");
      ASSERT_TRUE(process.ReadLine(line));
    }
    process.Send(std::string(command) + "\n");
    ASSERT_TRUE(process.ReadLine(line));
    json reply = json::parse(line);
    EXPECT_FALSE(reply["ok"].get<bool>()) << command;
    EXPECT_NE(reply.value("error", "").find(error), std::string::npos)
        << command << " -> " << reply.value("error", "");
    EXPECT_EQ(reply["scene"], "Start");
  }
  // A notched phone's screen, with its safe areas, is taken.
  process.Send(R"({"cmd": "screen", "width": 1170, "height": 2532, "insets": [141, 0, 102, 0]})"
               "\n");
  ASSERT_TRUE(process.ReadLine(line));
  EXPECT_TRUE(json::parse(line)["ok"].get<bool>()) << line;
  process.CloseInput();
  EXPECT_EQ(process.Wait(), 0);
}

}  // namespace
