// `--watch` while the driver plays a pack: an edit of a level's question shows on the next
// screen of that level, with the player still on their page; a broken edit shows the check's
// first error and the game plays on with the pack it had.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "drive_client.h"
#include "support/temp_dir.h"

namespace {

std::string Levels(const std::string& level) {
  return "[[category]]\nprefix = \"Level\"\ncode = 1\ntitle = \"Birds\"\n\n[[category.level]]\n" +
         level + "\n";
}

// Frames until the watch has handed something over, as the notice on screen tells: the watch
// looks at the files on a thread of its own, twice a second.
bool NoticeComes(testing_support::Drive& drive, const std::string& start) {
  for (int i = 0; i < 400; ++i) {
    drive.Frames(1);
    if (drive.Notice().rfind(start, 0) == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return false;
}

TEST(PackWatch, AnEditShowsAndABrokenOneIsToldWhileTheGamePlaysOn) {
  testing_support::TempDir pack, data;
  const std::string levels = pack.path() + "/levels.toml";
  testing_support::WriteFile(levels, Levels("question = \"Which bird lays the largest egg?\"\n"
                                            "answers = [\"Ostrich\"]"));
  testing_support::Drive drive(
      {"--pack", pack.path(), "drive", "--watch", "--data-dir", data.path()}, {});
  drive.Press("Play");
  drive.Press("Categories/C_Level");
  drive.Press("Tiles/T1/Open", 1);
  EXPECT_EQ(drive.Text("Levels/L1/Question"), "Which bird lays the largest egg?");

  testing_support::WriteFile(levels, Levels("question = \"Which is the largest bird alive?\"\n"
                                            "answers = [\"Ostrich\"]"));
  ASSERT_TRUE(NoticeComes(drive, "The pack was reloaded.")) << drive.Notice();
  drive.Frames(3);
  EXPECT_EQ(drive.Reply()["scene"], "Level") << "the player stays on their page";
  drive.Press("Tiles/T1/Open", 1);
  EXPECT_EQ(drive.Text("Levels/L1/Question"), "Which is the largest bird alive?");

  // A level without answers: the pack is refused, its error shown, and the game plays on.
  testing_support::WriteFile(levels, Levels("question = \"Which bird cannot fly?\""));
  ASSERT_TRUE(NoticeComes(drive, "The pack was not reloaded: levels.toml:6:1: ")) << drive.Notice();
  EXPECT_NE(drive.Notice().find("has no accepted answer"), std::string::npos) << drive.Notice();
  EXPECT_EQ(drive.Text("Levels/L1/Question"), "Which is the largest bird alive?");
  drive.Answer(1, "Ostrich");
  EXPECT_EQ(drive.Counter("count"), 2);
  EXPECT_EQ(drive.Wait(), 0);
}

}  // namespace
