// The input contract through `tovi drive`: nothing a player does reaches a scene before it has
// started, Enter reaches only what the player can reach, and a failed save is said to the
// player. The save of every first-frame press lands under the data directory and nowhere else,
// in a data directory whose parent cannot be written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "drive_client.h"
#include "robust/scratch_mount.h"
#include "support/child_process.h"
#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class Driven {
 public:
  explicit Driven(const std::string& dataDirectory)
      : process_({TOVI_BINARY, "drive", "--data-dir", dataDirectory}) {
    Read();
  }
  // Sends a command; returns its reply.
  const json& Do(const json& command) {
    process_.Send(command.dump() + "\n");
    Read();
    return reply_;
  }
  const json& Ok(const json& command) {
    Do(command);
    EXPECT_TRUE(reply_["ok"].get<bool>()) << command.dump() << " -> " << reply_.value("error", "");
    return reply_;
  }
  const json& Frames(int n) { return Ok({{"cmd", "frames"}, {"n", n}}); }
  const json& reply() const { return reply_; }

 private:
  void Read() {
    std::string line;
    ASSERT_TRUE(process_.ReadLine(line)) << "tovi drive ended";
    reply_ = json::parse(line);
  }
  testing_support::ChildProcess process_;
  json reply_;
};

json Press(const std::string& path) {
  return {{"cmd", "press"}, {"path", path}};
}

// A data directory whose parent nobody can write: a read-only tmpfs with a writable one inside
// where the process may mount, else a parent without write permission.
class FencedDataDirectory {
 public:
  FencedDataDirectory() : parent_(top_.path() + "/fence"), data_(parent_ + "/data") {
    fs::create_directories(data_);
    outer_ = std::make_unique<robust::ScratchMount>(parent_, "size=1m");
    if (outer_->mounted()) {
      fs::create_directories(data_);
      inner_ = std::make_unique<robust::ScratchMount>(data_, "size=4m");
      EXPECT_TRUE(inner_->mounted()) << inner_->why();
      EXPECT_EQ(outer_->Remount(true), "");
    } else {
      ::chmod(parent_.c_str(), 0555);
    }
  }
  ~FencedDataDirectory() {
    inner_.reset();
    outer_.reset();
    ::chmod(parent_.c_str(), 0755);
  }
  const std::string& path() const { return data_; }
  // Everything in the parent but the data directory itself.
  std::set<std::string> Strays() const {
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(parent_))
      if (entry.path() != data_) found.insert(entry.path().string());
    return found;
  }

 private:
  testing_support::TempDir top_;
  std::string parent_, data_;
  std::unique_ptr<robust::ScratchMount> outer_, inner_;
};

// Files named like the save file (or its temporaries) in a directory.
std::set<std::string> SaveFilesIn(const std::string& directory) {
  std::set<std::string> found;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(directory, ec))
    if (entry.path().filename().string().starts_with("SaveFile"))
      found.insert(entry.path().string());
  return found;
}

struct FirstFramePress {
  const char* name;
  std::vector<json> reach;   // from the start, ending with the press that loads the scene
  std::string scene;         // the scene that load opens
  std::string press;         // a control of it that saves or loads, pressed in its first frame
  std::vector<json> finish;  // after one more frame: what makes the press save
  bool saves;                // false: the press only loads
};

TEST(InputContract, APressInAScenesFirstFrameWaitsAndTheSaveStaysInTheDataDirectory) {
  const json answer = {{"cmd", "type"}, {"path", "Levels/L1/Input"}, {"text", "Paris"}};
  const FirstFramePress cases[] = {
      {"Start, pressed before any frame",
       {},
       "Start",
       "Settings",
       {{{"cmd", "frames"}, {"n", 1}},
        Press("SettingsPopup/Box/Reset"),
        {{"cmd", "frames"}, {"n", 1}},
        Press("ResetPopup/Box/OK")},
       true},
      {"Start to Select, then a page (loads the save file)",
       {Press("Play")},
       "Select",
       "Categories/C_Level",
       {},
       false},
      {"Start to the shop, then a purchase",
       {Press("Shop")},
       "Shop",
       "Buy",
       {{{"cmd", "frames"}, {"n", 1}}, Press("BuyPopup/Box/OK")},
       true},
      {"Select to a page, then an answer",
       {Press("Play"), {{"cmd", "frames"}, {"n", 2}}, Press("Categories/C_Level")},
       "Level",
       "Tiles/T1/Open",
       {{{"cmd", "frames"}, {"n", 1}}, answer, Press("Levels/L1/Answer")},
       true},
  };
  const std::set<std::string> atRootBefore = SaveFilesIn("/");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FencedDataDirectory data;
    Driven drive(data.path());
    if (!c.reach.empty()) {
      drive.Frames(1);
      for (const json& command : c.reach) drive.Ok(command);
      // The synchronous load replaces the scene at the end of this frame; its starts run in the
      // next one.
      drive.Frames(1);
    }
    ASSERT_EQ(drive.reply()["scene"], c.scene);
    const json& refused = drive.Do(Press(c.press));
    EXPECT_FALSE(refused["ok"].get<bool>());
    EXPECT_NE(refused.value("error", "").find("has not started yet"), std::string::npos)
        << refused.value("error", "");
    drive.Frames(1);
    drive.Ok(Press(c.press));
    for (const json& command : c.finish) drive.Ok(command);
    drive.Frames(3);
    EXPECT_EQ(drive.reply()["notice"], "") << "nothing failed";
    EXPECT_EQ(fs::is_regular_file(data.path() + "/Saves/SaveFile.txt"), c.saves);
    EXPECT_EQ(data.Strays(), std::set<std::string>{}) << "nothing beside the data directory";
    EXPECT_EQ(SaveFilesIn("/"), atRootBefore) << "nothing at the file system's root";
  }
}

TEST(InputContract, EnterThreeTimesAfterTheRightAnswerClearsOnce) {
  testing_support::TempDir data;
  Driven drive(data.path());
  drive.Frames(1);
  for (const char* path : {"Play", "Categories/C_Level", "Tiles/T1/Open"}) {
    drive.Ok(Press(path));
    drive.Frames(3);
  }
  EXPECT_EQ(drive.reply()["focus"], "Levels/L1/Input") << "the level's field takes the keyboard";
  drive.Ok({{"cmd", "type"}, {"path", "Levels/L1/Input"}, {"text", "Paris"}});
  drive.Frames(testing_support::kSettleFrames);  // the field has been in sight for the settle time
  // In one frame: the first clears the level and shows the clear panel; the engine refuses the
  // others until the panel has started.
  drive.Ok({{"cmd", "key"}, {"key", "Enter"}});
  for (int i = 0; i < 2; ++i)
    EXPECT_FALSE(drive.Do({{"cmd", "key"}, {"key", "Enter"}})["ok"].get<bool>());
  // A frame apart: the panel covers the field, which lost the keyboard to the panel's "Next
  // level", too new in sight for Enter to reach it.
  for (int i = 0; i < 2; ++i) {
    drive.Frames(1);
    EXPECT_EQ(drive.reply()["focus"], "Levels/L1/Clear/Next") << "the clear panel covers the field";
    drive.Ok({{"cmd", "key"}, {"key", "Enter"}});
  }
  drive.Frames(3);
  EXPECT_EQ(drive.reply()["focus"], "Levels/L1/Clear/Next") << "level 2 did not open";
  EXPECT_EQ(drive.reply()["counters"]["count"], 2) << "one clear";
  EXPECT_EQ(drive.reply()["meso"], 1050) << "50 coins";

  // Tab walks the reachable controls; Escape presses Back.
  drive.Ok({{"cmd", "key"}, {"key", "Tab"}});
  EXPECT_NE(drive.reply()["focus"], "");
  drive.Ok({{"cmd", "key"}, {"key", "Escape"}});
  drive.Frames(3);
  EXPECT_EQ(drive.reply()["scene"], "Level");
  bool levelShut = true;
  for (const auto& o : drive.reply()["objects"])
    if (o["path"] == "Levels/L1/Back") levelShut = false;
  EXPECT_TRUE(levelShut) << "Escape left the level";
}

// Whether the reply lists an object at `path`.
bool Lists(const json& reply, const std::string& path) {
  for (const auto& o : reply["objects"])
    if (o["path"] == path) return true;
  return false;
}

TEST(InputContract, AfterAClearTheFocusIsOnNextLevelAndEnterOpensLevelTwo) {
  testing_support::TempDir data;
  Driven drive(data.path());
  drive.Frames(1);
  for (const char* path : {"Play", "Categories/C_Level", "Tiles/T1/Open"}) {
    drive.Ok(Press(path));
    drive.Frames(3);
  }
  drive.Ok({{"cmd", "type"}, {"path", "Levels/L1/Input"}, {"text", "Paris"}});
  drive.Ok({{"cmd", "submit"}, {"path", "Levels/L1/Input"}});
  drive.Frames(testing_support::kSettleFrames);
  EXPECT_EQ(drive.reply()["focus"], "Levels/L1/Clear/Next");
  drive.Ok({{"cmd", "key"}, {"key", "Enter"}});
  drive.Frames(3);
  EXPECT_EQ(drive.reply()["focus"], "Levels/L2/Input") << "level 2 opened, its field in focus";
  EXPECT_TRUE(Lists(drive.reply(), "Levels/L2/Input"));
  EXPECT_FALSE(Lists(drive.reply(), "Levels/L1/Back"));
}

TEST(InputContract, EnterHeldOverAnswerItOpensItsDialogAndNeverConfirmsIt) {
  testing_support::TempDir data;
  Driven drive(data.path());
  drive.Frames(1);
  for (const char* path : {"Play", "Categories/C_Level", "Tiles/T1/Open"}) {
    drive.Ok(Press(path));
    drive.Frames(3);
  }
  drive.Frames(testing_support::kSettleFrames);
  // From the field, Tab twice: Check answer, then Answer it.
  drive.Ok({{"cmd", "key"}, {"key", "Tab"}});
  drive.Ok({{"cmd", "key"}, {"key", "Tab"}});
  ASSERT_EQ(drive.reply()["focus"], "Levels/L1/HintButton");
  const std::string ok = "Levels/L1/HintBuyPopup/Box/OK";
  drive.Ok({{"cmd", "key"}, {"key", "Enter"}});
  drive.Frames(1);
  EXPECT_EQ(drive.reply()["focus"], ok) << "the dialog takes the focus on its confirming control";
  // The key is held: its repeats come a frame apart, through the settle time and after it.
  for (int i = 0; i < 2 * testing_support::kSettleFrames; ++i) {
    drive.Ok({{"cmd", "key"}, {"key", "Enter"}, {"repeat", true}});
    drive.Frames(1);
  }
  EXPECT_TRUE(Lists(drive.reply(), ok)) << "still asking";
  EXPECT_EQ(drive.reply()["hint"], 0);
  EXPECT_EQ(drive.reply()["meso"], 1000);
  // Closed and opened again: Enter pressed within the settle time does nothing, after it buys.
  drive.Ok({{"cmd", "key"}, {"key", "Escape"}});
  drive.Frames(testing_support::kSettleFrames);
  EXPECT_EQ(drive.reply()["focus"], "Levels/L1/HintButton") << "back where it was";
  drive.Ok({{"cmd", "key"}, {"key", "Enter"}});
  drive.Frames(testing_support::kSettleFrames - 1);
  drive.Ok({{"cmd", "key"}, {"key", "Enter"}});
  drive.Frames(1);
  EXPECT_TRUE(Lists(drive.reply(), ok)) << "too soon";
  EXPECT_EQ(drive.reply()["hint"], 0);
  drive.Frames(1);
  drive.Ok({{"cmd", "key"}, {"key", "Enter"}});
  drive.Frames(1);
  EXPECT_FALSE(Lists(drive.reply(), ok));
  EXPECT_EQ(drive.reply()["hint"], 1) << "bought once";
  EXPECT_EQ(drive.reply()["meso"], 200);
}

TEST(InputContract, AFailedSaveIsToldToThePlayer) {
  testing_support::TempDir data;
  // A file where the save directory should be: no save can be written there, even by root.
  testing_support::WriteFile(data.path() + "/Saves", "in the way");
  Driven drive(data.path());
  drive.Frames(1);
  drive.Ok(Press("Shop"));
  drive.Frames(3);
  drive.Ok(Press("Buy"));
  drive.Frames(1);
  drive.Ok(Press("BuyPopup/Box/OK"));
  std::string notice = drive.reply()["notice"];
  EXPECT_TRUE(notice.starts_with("Progress could not be saved: ")) << notice;
  EXPECT_EQ(drive.reply()["hint"], 1) << "the purchase stands in memory";
  bool logged = false;
  for (const auto& line : drive.reply()["log"])
    logged = logged || line.get<std::string>().starts_with("save failed: ");
  EXPECT_TRUE(logged) << drive.reply()["log"].dump();
}

}  // namespace
