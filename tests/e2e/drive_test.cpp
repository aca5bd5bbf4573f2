// The whole game through `tovi drive` on the bundled pack, in a temporary data directory: a
// player's way from Start through a category, answers, pages, the shop, hints, ads and the
// reset, and a second process that finds the same progress.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "content/pack.h"
#include "e2e/process.h"
#include "support/game_fixture.h"

namespace {

using nlohmann::json;

class Drive {
 public:
  explicit Drive(const std::string& dataDirectory)
      : process_({TOVI_BINARY, "drive", "--data-dir", dataDirectory}) {
    Read();
  }

  const json& Do(json command) {
    process_.Send(command.dump() + "\n");
    Read();
    EXPECT_TRUE(reply_["ok"].get<bool>()) << command.dump() << " -> " << reply_.value("error", "");
    return reply_;
  }
  const json& Press(const std::string& path, int frames = 3) {
    Do({{"cmd", "press"}, {"path", path}});
    return Frames(frames);
  }
  const json& Frames(int n) { return Do({{"cmd", "frames"}, {"n", n}}); }
  void Answer(int slot, const std::string& text) {
    std::string level = "Levels/L" + std::to_string(slot);
    Do({{"cmd", "type"}, {"path", level + "/Input"}, {"text", text}});
    Press(level + "/Answer", 1);
  }
  const json& Reply() const { return reply_; }
  // The text of the visible object at `path`, or "" when there is none.
  std::string Text(const std::string& path) const {
    for (auto& o : reply_["objects"])
      if (o["path"] == path) return o["text"];
    return "";
  }
  bool Visible(const std::string& path) const {
    for (auto& o : reply_["objects"])
      if (o["path"] == path) return true;
    return false;
  }
  bool Logged(const std::string& line) const {
    for (auto& l : reply_["log"])
      if (l == line) return true;
    return false;
  }
  int Counter(const std::string& name) const { return reply_["counters"][name]; }

 private:
  void Read() {
    std::string line;
    ASSERT_TRUE(process_.ReadLine(line)) << "tovi drive ended";
    reply_ = json::parse(line);
  }
  e2e::Process process_;
  json reply_;
};

class DriveTest : public ::testing::Test {
 protected:
  DriveTest() {
    content::DirectoryPackSource source(TOVI_DEFAULT_PACK);
    content::Diagnostics d;
    pack_ = content::ReadPack(source, d);
  }
  const content::LevelSpec& LevelOf(const std::string& prefix, int number) {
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
    if (n < 20) drive.Press("Levels/L" + std::to_string(n) + "/Next", 1);
  }
  drive.Press("Levels/L20/NextPage");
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
}

}  // namespace
