// Symbolic links planted at every name the save code writes or reads: none is followed, no byte
// lands outside the save directory, and the save still goes through. And a save file that
// exists but cannot be read: the load takes the previous copy, and the unread file is moved
// aside before any save could replace it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "game/state/save_files.h"
#include "game_process.h"
#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::WriteFile;

game::SaveRecord Record(std::int32_t meso) {
  game::SaveRecord record = game::CaptureState(game::GameState());
  record.meso = meso;
  return record;
}

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

enum class Target { Dangling, FileOutside, DirectoryOutside };

TEST(LinkedSaveTest, NoLinkIsFollowedAndTheSaveLands) {
  const char* names[] = {"SaveFile.txt.tmp",
                         "SaveFile.txt.bak",
                         "SaveFile.txt.damaged",
                         "SaveFile.txt.damaged.tmp",
                         "SaveFile.txt",
                         "SaveFile.txt.bak.damaged",
                         "SaveFile.txt.bak.tmp",
                         "SaveFile.txt.Zq3xK9pLm2Ab.tmp",
                         "SaveFile.txt.damaged-20261224T083832.123456Z"};
  const std::pair<Target, const char*> targets[] = {{Target::Dangling, "dangling"},
                                                    {Target::FileOutside, "to a file outside"},
                                                    {Target::DirectoryOutside, "to a directory"}};
  const std::string good = game::EncodeSave(Record(500));
  for (const std::string name : names) {
    for (auto [target, targetName] : targets) {
      SCOPED_TRACE(name + " " + targetName);
      testing_support::TempDir data, outside;
      const std::string saves = data.path() + "/Saves/";
      fs::create_directories(saves);
      const std::string file = outside.path() + "/file", directory = outside.path() + "/dir";
      // A save of its own, which a load that followed the link would take.
      const std::string outsideSave = game::EncodeSave(Record(999));
      WriteFile(file, outsideSave);
      fs::create_directories(directory);
      const std::string pointsTo = target == Target::Dangling      ? outside.path() + "/new"
                                   : target == Target::FileOutside ? file
                                                                   : directory;
      // The save file is damaged, so that the load writes the damaged copy too, beside a good
      // previous copy; or, with the link at one of those two names, the other holds the save.
      if (name != "SaveFile.txt") WriteFile(saves + "SaveFile.txt", "not a save!");
      if (name == "SaveFile.txt.bak") WriteFile(saves + "SaveFile.txt", good);
      if (name != "SaveFile.txt.bak") WriteFile(saves + "SaveFile.txt.bak", good);
      fs::create_symlink(pointsTo, saves + name);

      {
        robust::GameProcess game(data.path());
        game.saver().LoadData();
        EXPECT_EQ(game.state().meso, 500) << "the link was followed, or the copy missed";
        for (std::int32_t meso : {777, 778}) {
          game.state().meso = meso;
          game.saver().SaveData();
        }
        auto log = game.TakeLog();
        EXPECT_EQ(std::count(log.begin(), log.end(), "저장"), 2) << ::testing::PrintToString(log);
      }

      // Nothing outside changed.
      EXPECT_FALSE(fs::exists(outside.path() + "/new"));
      EXPECT_EQ(ReadFile(file), outsideSave);
      EXPECT_TRUE(fs::is_empty(directory));
      // The save landed as a file of its own.
      ASSERT_TRUE(IsRegularFile(saves + "SaveFile.txt"));
      game::SaveRecord saved;
      ASSERT_EQ(game::DecodeSave(ReadFile(saves + "SaveFile.txt"), saved), "");
      EXPECT_EQ(saved.meso, 778);
      for (const auto& entry : fs::directory_iterator(saves))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    }
  }
}

// The real disk, except that reading the save file fails as a failing disk does, and, when
// told, so does every second name of it.
class UnreadableSaveFile : public engine::PosixFileSystem {
 public:
  explicit UnreadableSaveFile(bool linkFails) : linkFails_(linkFails) {}
  engine::Status ReadAll(const engine::Directory& directory, const std::string& name,
                         std::string& contents, std::size_t limit) override {
    if (name == game::kSaveFileName)
      return engine::Status::Fail("cannot read " + name + ": Input/output error", EIO);
    return PosixFileSystem::ReadAll(directory, name, contents, limit);
  }
  engine::Status Link(const engine::Directory& directory, const std::string& from,
                      const std::string& to) override {
    if (linkFails_ && from == game::kSaveFileName)
      return engine::Status::Fail("cannot link " + from + ": Input/output error", EIO);
    return PosixFileSystem::Link(directory, from, to);
  }

 private:
  bool linkFails_;
};

TEST(LinkedSaveTest, AnUnreadableSaveFileIsSetAsideBeforeAnySaveReplacesIt) {
  const std::string unread = game::EncodeSave(Record(900));
  const std::string previous = game::EncodeSave(Record(800));
  for (bool linkFails : {false, true}) {
    SCOPED_TRACE(linkFails ? "and it cannot be set aside" : "and it can be set aside");
    testing_support::TempDir data;
    const std::string saves = data.path() + "/Saves/";
    WriteFile(saves + "SaveFile.txt", unread);
    WriteFile(saves + "SaveFile.txt.bak", previous);
    robust::GameProcess game(data.path(), std::make_unique<UnreadableSaveFile>(linkFails));
    const std::string path = game.saver().path();
    game.saver().LoadData();
    EXPECT_EQ(game.state().meso, 800) << "the previous copy is loaded";
    auto log = game.TakeLog();
    ASSERT_EQ(log.size(), 2u) << ::testing::PrintToString(log);
    EXPECT_EQ(log[0], "load recovered from " + path + ".bak: " + path + ": cannot read " +
                          game::kSaveFileName +
                          ": Input/output error (3 reads); the next save sets it aside unread "
                          "before it writes");
    EXPECT_TRUE(fs::exists(saves + "SaveFile.txt")) << "nothing is done to it before a save";

    game.state().meso = 801;
    game.saver().SaveData();
    log = game.TakeLog();
    const auto kept = testing_support::KeptCopies(data.path(), game::KeptKind::Unread);
    if (linkFails) {
      ASSERT_EQ(log.size(), 1u);
      EXPECT_EQ(log[0].rfind("save failed: ", 0), 0u) << log[0];
      EXPECT_EQ(ReadFile(saves + "SaveFile.txt"), unread) << "the unread bytes are still there";
      EXPECT_TRUE(kept.empty());
      EXPECT_TRUE(game.state().saveFile.unsaved());
    } else {
      ASSERT_EQ(log.size(), 2u);
      EXPECT_EQ(log[1], "저장");
      ASSERT_EQ(kept.size(), 1u);
      EXPECT_EQ(ReadFile(kept[0]), unread) << "kept aside, byte for byte";
      game::SaveRecord saved;
      ASSERT_EQ(game::DecodeSave(ReadFile(saves + "SaveFile.txt"), saved), "");
      EXPECT_EQ(saved.meso, 801);
    }
  }
}

}  // namespace
