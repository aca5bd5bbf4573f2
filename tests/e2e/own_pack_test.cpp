// A pack of one's own through `tovi drive`: a directory of levels.toml alone plays with the
// built-in scenes, Select offers only the categories it writes, its progress lives in a data
// directory of its own, and a scene file it brings replaces only that scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "drive_client.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Drive;

constexpr const char* kLevels = R"([pack]
name = "Birds and Trees"

[[category]]
prefix = "Tevel"
code = 34
title = "Trees"

[[category.level]]
question = "Which tree gives acorns?"
answers = ["Oak"]

[[category]]
prefix = "Level"
code = 1
title = "Birds"

[[category.level]]
question = "Which bird lays the largest egg?"
answers = ["Ostrich"]

[[category.level]]
question = "Which bird is the symbol of peace?"
answers = ["Dove"]
)";

// The Select buttons the player can see, by path.
std::vector<std::string> ShownCategories(const Drive& drive) {
  std::vector<std::string> shown;
  for (const auto& o : drive.Reply()["objects"]) {
    const std::string path = o["path"];
    if (path.rfind("Categories/C_", 0) == 0 && path.find('/', 11) == std::string::npos)
      shown.push_back(path);
  }
  return shown;
}

class OwnPackTest : public ::testing::Test {
 protected:
  OwnPackTest() {
    fs::create_directories(pack_.path() + "/quiz");
    testing_support::WriteFile(Pack() + "/levels.toml", kLevels);
  }
  std::string Pack() const { return pack_.path() + "/quiz"; }
  // The game as a player starts it: no --data-dir, the data directory under XDG_DATA_HOME.
  Drive Start() {
    return Drive({"--pack", Pack(), "drive"},
                 testing_support::SpawnOptions{.env = {"XDG_DATA_HOME=" + data_.path()}});
  }
  testing_support::TempDir pack_, data_;
};

TEST_F(OwnPackTest, ALevelsFileAlonePlaysFromStartToAClear) {
  Drive drive = Start();
  EXPECT_EQ(drive.Reply()["scene"], "Start");
  drive.Press("Play");
  ASSERT_EQ(drive.Reply()["scene"], "Select");
  // Only the two written categories.
  EXPECT_EQ(ShownCategories(drive),
            (std::vector<std::string>{"Categories/C_Level", "Categories/C_Tevel"}));
  EXPECT_EQ(drive.Text("Categories/C_Tevel"), "Trees 0 / 1");

  drive.Press("Categories/C_Level");
  ASSERT_EQ(drive.Reply()["scene"], "Level");
  drive.Press("Tiles/T1/Open", 1);
  EXPECT_EQ(drive.Text("Levels/L1/Question"), "Which bird lays the largest egg?");
  drive.Answer(1, "Ostrich");
  EXPECT_EQ(drive.Text("Feedback"), "That's the answer!");
  EXPECT_EQ(drive.Counter("count"), 2);
  EXPECT_EQ(drive.Wait(), 0);
}

TEST_F(OwnPackTest, ItsSaveLivesApartFromTheBundledGames) {
  {
    Drive drive = Start();
    drive.Press("Play");
    drive.Press("Categories/C_Tevel");
    drive.Press("Tiles/T1/Open", 1);
    drive.Answer(1, "Oak");
    EXPECT_EQ(drive.Counter("count34"), 2);
    EXPECT_EQ(drive.Wait(), 0);
  }
  EXPECT_FALSE(fs::exists(data_.path() + "/tovi/Saves")) << "the bundled game's save was made";
  std::vector<fs::path> saves;
  for (const auto& entry : fs::recursive_directory_iterator(data_.path()))
    if (entry.path().filename() == "SaveFile.txt") saves.push_back(entry.path());
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].parent_path().parent_path().parent_path(),
            fs::path(data_.path()) / "tovi/packs");
  EXPECT_EQ(saves[0].parent_path().parent_path().filename().string().rfind("quiz-", 0), 0u);

  // The bundled game starts from nothing; the pack finds its progress again.
  Drive bundled({"drive"}, testing_support::SpawnOptions{.env = {"XDG_DATA_HOME=" + data_.path()}});
  bundled.Press("Play");
  EXPECT_EQ(bundled.Counter("count34"), 1);
  EXPECT_EQ(bundled.Wait(), 0);
  Drive again = Start();
  again.Press("Play");
  EXPECT_EQ(again.Counter("count34"), 2);
  EXPECT_EQ(again.Wait(), 0);
}

TEST_F(OwnPackTest, AScenePackFileReplacesThatSceneAndTheRestStayBuiltIn) {
  std::string start = testing_support::ReadFile(TOVI_DEFAULT_PACK "/scenes/Start.json");
  const std::string title = "\"text\": \"Tovi Quiz\"";
  ASSERT_NE(start.find(title), std::string::npos);
  start.replace(start.find(title), title.size(), "\"text\": \"Birds and Trees\"");
  fs::create_directories(Pack() + "/scenes");
  testing_support::WriteFile(Pack() + "/scenes/Start.json", start);

  Drive drive = Start();
  std::vector<std::string> texts;
  for (const auto& o : drive.Reply()["objects"]) texts.push_back(o["text"]);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Birds and Trees"), texts.end());
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "Tovi Quiz"), texts.end());
  drive.Press("Play");
  EXPECT_EQ(drive.Reply()["scene"], "Select") << "the built-in Select plays on";
  EXPECT_EQ(ShownCategories(drive).size(), 2u);
  EXPECT_EQ(drive.Wait(), 0);
}

}  // namespace
