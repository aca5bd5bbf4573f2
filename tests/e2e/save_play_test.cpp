// The save file as a player meets it through `tovi drive`: a file damaged during play keeps the
// progress on screen, a removed file is a fresh start (and `tovi save show` says so), a counter
// of 0 still opens the first level, every damaged file is kept, and the settings' close keeps
// the preference keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "content/pack.h"
#include "drive_client.h"
#include "support/child_process.h"
#include "support/game_fixture.h"

namespace {

using testing_support::Drive;
using testing_support::ReadFile;
using testing_support::WriteFile;

// Each test gets an empty data directory and the default pack, which supplies the right answers.
// The games and `tovi save show` all work on that one directory, so a test can change the save
// file between or during runs and see what the program makes of it.
class SavePlayTest : public ::testing::Test {
 protected:
  SavePlayTest() {
    content::DirectoryPackSource source(TOVI_DEFAULT_PACK);
    content::Diagnostics d;
    pack_ = content::ReadPack(source, d);
  }
  // `number` counts from 1 as on the tiles, so level 1 is index 0. A number outside the category
  // throws from `at` instead of reading past the end.
  std::string Answer(int number) const {
    return pack_->CategoryByPrefix("Level")
        ->levels.at(static_cast<std::size_t>(number - 1))
        .answers[0];
  }
  std::string Main() const { return game::SaveFilePath(data_.path(), game::kSaveFileName); }
  std::string Previous() const { return game::SaveFilePath(data_.path(), game::kPreviousCopyName); }
  // An empty string from DecodeSave means success. A file that does not decode marks the test as
  // failed, but the record is still returned and the test runs on.
  game::SaveRecord OnDisk() const {
    game::SaveRecord record;
    EXPECT_EQ(game::DecodeSave(ReadFile(Main()), record), "");
    return record;
  }
  std::vector<std::string> Damaged() const {
    return testing_support::KeptCopies(data_.path(), game::KeptKind::Damaged);
  }
  // Into World Capitals from the start screen, with level 1 cleared.
  void ClearTheFirstLevel(Drive& drive) {
    // Expects a data directory without progress: the clear moves the counter from 1 to 2. A failed
    // ASSERT leaves only this helper, and the calling test carries on.
    drive.Press("Play");
    drive.Press("Categories/C_Level");
    drive.Press("Tiles/T1/Open", 1);
    drive.Answer(1, Answer(1));
    ASSERT_EQ(drive.Counter("count"), 2);
  }
  // Back to the category list and into the category again: the entry loads the save file.
  void EnterAgain(Drive& drive) {
    // After a clear the level is still open and has to be closed first; after an earlier
    // EnterAgain the player is already at the tiles, where there is no such button to press.
    if (drive.Visible("Levels/L1/Back")) drive.Press("Levels/L1/Back");
    drive.Press("Nav/Back");
    ASSERT_EQ(drive.Reply()["scene"], "Select");
    // Drops the lines logged so far, so a test that reads the log afterwards sees only what this
    // entry wrote.
    drive.TakeLog();
    drive.Press("Categories/C_Level");
  }
  static bool Starts(const std::vector<std::string>& log, const std::string& start) {
    for (const auto& line : log)
      if (line.starts_with(start)) return true;
    return false;
  }
  // Returns the report and drops the exit status. Reading runs until the output ends, and only
  // then is the child waited for.
  std::string SaveShow() const {
    testing_support::ChildProcess show({TOVI_BINARY, "--data-dir", data_.path(), "save", "show"});
    std::string all, line;
    while (show.ReadLine(line)) all += line + "\n";
    show.Wait();
    return all;
  }

  testing_support::TempDir data_;
  std::unique_ptr<content::Pack> pack_;
};

TEST_F(SavePlayTest, ADamagedFileMetDuringPlayKeepsTheState) {
  Drive drive(data_.path());
  ClearTheFirstLevel(drive);
  // The game is still running with counter 2 and 1050 coins in memory, so file and screen now
  // disagree until the next entry loads the file.
  WriteFile(Main(), "not a save!");
  EnterAgain(drive);
  EXPECT_EQ(drive.Reply()["scene"], "Level");
  EXPECT_EQ(drive.Counter("count"), 2) << "the clear the player saw stands";
  EXPECT_EQ(drive.Reply()["meso"], 1050);
  EXPECT_TRUE(Starts(drive.TakeLog(), "load failed: " + Main() + ": the text is not Base64"));
  ASSERT_EQ(Damaged().size(), 1u);
  EXPECT_EQ(ReadFile(Damaged()[0]), "not a save!");
  // Not the previous copy either: the next save writes what the player sees.
  EXPECT_TRUE(drive.Visible("Tiles/T2/Open"));
  drive.Press("Tiles/T2/Open", 1);
  drive.Answer(2, Answer(2));
  // Each clear adds 50 coins and one to the counter: 1000, 1050, 1100 and 1, 2, 3. These values on
  // disk show that the save was built on the kept state and replaced the damaged text.
  EXPECT_EQ(OnDisk()["count"], 3);
  EXPECT_EQ(OnDisk().meso, 1100);
}

// The first game runs in a block of its own, so it has ended before the file is removed and the
// second game starts on the same directory.
TEST_F(SavePlayTest, ARemovedSaveFileGivesAFreshStart) {
  {
    Drive drive(data_.path());
    ClearTheFirstLevel(drive);
    drive.Press("Levels/L1/Clear/Next", 1);
    drive.Answer(2, Answer(2));
    ASSERT_EQ(drive.Counter("count"), 3);
    drive.Do({{"cmd", "quit"}});
    ASSERT_EQ(drive.Wait(), 0);
  }
  // Without a previous copy the rest would prove little, as there would be nothing the game could
  // wrongly fall back on.
  ASSERT_TRUE(std::filesystem::exists(Previous())) << "two saves leave a previous copy";
  std::filesystem::remove(Main());

  const std::string show = SaveShow();
  EXPECT_NE(show.find("no save file at " + Main() +
                      ": the game starts afresh with 1000 coins and every category at 1"),
            std::string::npos)
      << show;
  EXPECT_NE(show.find(Previous() + " is not used"), std::string::npos) << show;

  Drive again(data_.path());
  // The start values, 1000 coins and counter 1, not those of a game with cleared levels, show that
  // the previous copy was not loaded.
  EXPECT_EQ(again.Reply()["meso"], 1000);
  EXPECT_EQ(again.Counter("count"), 1);
  again.Press("Play");
  again.Press("Categories/C_Level");
  EXPECT_EQ(again.Reply()["scene"], "Level");
  EXPECT_TRUE(again.Visible("Tiles/T1/Open"));
  EXPECT_TRUE(again.Visible("Tiles/T2/Lock"));
}

TEST_F(SavePlayTest, ACounterOfZeroOpensLevelOneAndAClearThereMovesOn) {
  // A new game's state with only the counter changed, so the coins still start at 1000 and any odd
  // behaviour comes from the 0.
  game::SaveRecord start = game::CaptureState(game::GameState());
  start["count"] = 0;
  WriteFile(Main(), game::EncodeSave(start));
  const std::string show = SaveShow();
  EXPECT_NE(show.find("the game loads it"), std::string::npos) << show;
  EXPECT_NE(show.find("count     0"), std::string::npos) << show;

  Drive drive(data_.path());
  // The 0 is kept as loaded, not raised to 1; the clear below depends on it.
  EXPECT_EQ(drive.Counter("count"), 0);
  drive.Press("Play");
  drive.Press("Categories/C_Level");
  ASSERT_EQ(drive.Reply()["scene"], "Level");
  EXPECT_TRUE(drive.Visible("Tiles/T1/Open"));
  EXPECT_FALSE(drive.Visible("Tiles/T1/Lock")) << "level 1 is never locked";
  EXPECT_TRUE(drive.Visible("Tiles/T2/Lock"));
  drive.Press("Tiles/T1/Open", 1);
  drive.Answer(1, Answer(1));
  EXPECT_EQ(drive.Text("Feedback"), "That's the answer!");
  // The counter goes up by one from where it was, 0 to 1, and does not jump to the 2 that a usual
  // first clear gives. Tile 2 needs 2, which the clear of level 2 brings.
  EXPECT_EQ(drive.Counter("count"), 1);
  EXPECT_EQ(drive.Reply()["meso"], 1050);
  // The clear panel leads on, and the next clear opens level 2 by the rule itself.
  drive.Press("Levels/L1/Clear/Next", 1);
  drive.Answer(2, Answer(2));
  EXPECT_EQ(drive.Counter("count"), 2);
  drive.Press("Levels/L2/Back");
  EXPECT_TRUE(drive.Visible("Tiles/T2/Open"));
  EXPECT_EQ(OnDisk()["count"], 2);
}

TEST_F(SavePlayTest, TwoDamagedFilesInARowAreBothKept) {
  Drive drive(data_.path());
  ClearTheFirstLevel(drive);
  // Two different texts, so the kept copies can be told apart and a second one written over the
  // first would show.
  const std::string damages[] = {"the first damage", "and then a second one"};
  for (const std::string& damage : damages) {
    SCOPED_TRACE(damage);
    WriteFile(Main(), damage);
    // Writing the file alone does nothing; entering the category makes the game load it and set
    // the damaged file aside.
    EnterAgain(drive);
    EXPECT_EQ(drive.Counter("count"), 2);
  }
  const auto kept = Damaged();
  ASSERT_EQ(kept.size(), 2u) << ::testing::PrintToString(kept);
  // The copies are expected in the order in which the damage was met.
  EXPECT_EQ(ReadFile(kept[0]), damages[0]);
  EXPECT_EQ(ReadFile(kept[1]), damages[1]);
}

TEST_F(SavePlayTest, TheSettingsCloseKeepsThePreferenceKeys) {
  Drive drive(data_.path());
  ClearTheFirstLevel(drive);
  // Three steps back: from the level to the tiles, to the category list, to the start screen.
  drive.Press("Levels/L1/Back");
  drive.Press("Nav/Back");
  drive.Press("Back");
  ASSERT_EQ(drive.Reply()["scene"], "Start");
  drive.Press("Settings", 1);
  drive.Press("SettingsPopup/Box/Close", 1);
  EXPECT_FALSE(drive.Visible("SettingsPopup/Box/Close"));
  // With exceptions off, text that is not JSON gives a value that is no object, so the next line
  // fails and prints the file instead of the parser throwing.
  const auto prefs = nlohmann::json::parse(ReadFile(data_.path() + "/prefs.json"), nullptr, false);
  ASSERT_TRUE(prefs.is_object()) << ReadFile(data_.path() + "/prefs.json");
  // The fallback of -1 is none of the expected values, so a missing key fails its check. One clear
  // without a hint gives 1050 coins and counter 2.
  EXPECT_EQ(prefs.value("Meso", -1), 1050);
  EXPECT_EQ(prefs.value("Count", -1), 2);
  EXPECT_EQ(prefs.value("Hint", -1), 0);
}

}  // namespace
