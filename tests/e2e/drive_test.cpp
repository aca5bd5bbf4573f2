// The whole game through `tovi drive` on the bundled pack, in a temporary data directory: a
// player's way from Start through a category, answers, pages, the shop, hints, ads and the
// reset, and a second process that finds the same progress.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "content/pack.h"
#include "drive_client.h"
#include "engine/unicode.h"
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
  drive.Press("Watch", 1);
  drive.Press("AdPopup/Box/OK", 2);
  EXPECT_EQ(drive.Reply()["meso"], meso) << "the scene's one ad was shown already";
  drive.Press("AdPopup/Box/Cancel", 1);

  // The next visit prepares a new ad; dismissed early, it pays nothing.
  drive.Press("Back");
  drive.Press("Shop");
  drive.Do({{"cmd", "ad"}, {"outcome", "dismiss-early"}});
  drive.Press("Watch", 1);
  drive.Press("AdPopup/Box/OK", 2);
  EXPECT_EQ(drive.Reply()["meso"], meso);
  EXPECT_TRUE(drive.Logged("광고 시청 실패"));
  EXPECT_FALSE(drive.Visible("AdPopup/Box/OK")) << "the popup closes either way";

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
                               {{"path", "Levels/L1/HintBar2/Lock/Icon"},
                                {"kind", "picture"},
                                {"picture", "pictures/icon_lock.svg"},
                                {"text", "locked"}},
                               {{"path", "Levels/L1/HintBar3/Lock/Icon"},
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
