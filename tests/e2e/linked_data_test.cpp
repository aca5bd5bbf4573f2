// The save directory, the lock and the preference file planted as symbolic links to a directory
// and to a file outside the data directory, and a game played through `tovi drive` on it: no
// link is followed, so nothing outside changes; the saves fail and say so, the lock refuses to
// start, the preference file is replaced by a file of its own.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "content/pack.h"
#include "drive_client.h"
#include "support/child_process.h"
#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Drive;
using testing_support::ReadFile;

// Everything under `root`, links as links: each path with its bytes or its link's target.
std::map<std::string, std::string> Snapshot(const std::string& root) {
  std::map<std::string, std::string> all;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string path = entry.path().string();
    if (entry.is_symlink())
      all[path] = "-> " + fs::read_symlink(entry.path()).string();
    else if (entry.is_regular_file())
      all[path] = ReadFile(path);
    else
      all[path] = "(directory)";
  }
  return all;
}

bool IsRegular(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

TEST(LinkedDataTest, NoLinkInTheDataDirectoryIsFollowed) {
  content::DirectoryPackSource source(TOVI_DEFAULT_PACK);
  content::Diagnostics d;
  const auto pack = content::ReadPack(source, d);
  const std::string answer = pack->CategoryByPrefix("Level")->levels.at(0).answers[0];
  const char* names[] = {"Saves", "tovi.lock", "prefs.json"};
  const std::pair<const char*, const char*> targets[] = {{"dir", "to a directory outside"},
                                                         {"file", "to a file outside"}};
  for (const std::string name : names) {
    for (auto [target, targetName] : targets) {
      SCOPED_TRACE(name + " as a link " + targetName);
      testing_support::TempDir data, outside;
      game::SaveRecord foreign = game::CaptureState(game::GameState());
      foreign.meso = 999;
      testing_support::WriteFile(outside.path() + "/dir/SaveFile.txt", game::EncodeSave(foreign));
      testing_support::WriteFile(outside.path() + "/dir/prefs.json", R"({"Meso":999})");
      testing_support::WriteFile(outside.path() + "/file", "a file of someone else's");
      const auto before = Snapshot(outside.path());
      fs::create_symlink(outside.path() + "/" + target, data.path() + "/" + name);

      if (name == "tovi.lock") {
        const std::string err = data.path() + "/err";
        testing_support::ChildProcess game({TOVI_BINARY, "drive", "--data-dir", data.path()},
                                           {.input = testing_support::Stream::Null(),
                                            .errors = testing_support::Stream::File(err)});
        EXPECT_NE(game.Wait(), 0) << "the game started on a linked lock";
        EXPECT_NE(ReadFile(err).find("tovi: " + data.path() +
                                     "/tovi.lock is a symbolic link, which is not followed"),
                  std::string::npos)
            << ReadFile(err);
      } else {
        Drive drive(data.path());
        EXPECT_EQ(drive.Reply()["meso"], 1000) << "a save outside was loaded";
        drive.Press("Play");
        drive.Press("Categories/C_Level");
        drive.Press("Tiles/T1/Open", 1);
        drive.Answer(1, answer);
        EXPECT_EQ(drive.Counter("count"), 2);
        if (name == "Saves") {
          EXPECT_EQ(drive.Notice(), std::string(game::kSaveFailedNotice) +
                                        "the save folder is a link or a file, not a folder");
        }
        drive.Press("Levels/L1/Back");
        drive.Press("Nav/Back");
        drive.Press("Back");
        drive.Press("Settings", 1);
        drive.Press("SettingsPopup/Box/Close", 1);
        drive.Do({{"cmd", "quit"}});
        EXPECT_EQ(drive.Wait(), 0);
        if (name == "prefs.json") {
          EXPECT_TRUE(IsRegular(data.path() + "/prefs.json")) << "a file of the game's own";
          const auto prefs = nlohmann::json::parse(ReadFile(data.path() + "/prefs.json"));
          EXPECT_EQ(prefs.value("Meso", -1), 1050);
        }
      }
      EXPECT_EQ(Snapshot(outside.path()), before) << "something outside changed";
    }
  }
}

}  // namespace
