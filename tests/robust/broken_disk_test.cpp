// Saves on a full disk, into a read-only save directory and into a save directory removed after
// the start: each keeps the old file and the state in memory, logs one line, lets the game go
// on, and saving works again once the disk has room, is writable or the directory is back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "game_process.h"
#include "scratch_mount.h"
#include "support/game_fixture.h"

namespace {

class BrokenDiskTest : public ::testing::Test {
 protected:
  std::string Saves() const { return data_.path() + "/Saves"; }
  std::string Main() const { return Saves() + "/SaveFile.txt"; }

  // Saves `meso` and returns the log lines of that save.
  static std::vector<std::string> Save(robust::GameProcess& game, std::int32_t meso) {
    game.state().meso = meso;
    game.TakeLog();
    game.saver().SaveData();
    return game.TakeLog();
  }

  // The one line a failed save logs, which must name the file and the reason.
  static void ExpectOneFailure(const std::vector<std::string>& log, const std::string& reason) {
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind("save failed: ", 0), 0u) << log[0];
    EXPECT_NE(log[0].find("SaveFile.txt"), std::string::npos) << log[0];
    EXPECT_NE(log[0].find(reason), std::string::npos) << log[0];
  }

  std::int32_t MesoIn(const std::string& path) const {
    game::SaveRecord record;
    EXPECT_EQ(game::DecodeSave(testing_support::ReadFile(path), record), "") << path;
    return record.meso;
  }

  void ExpectNoTemporaryFile() const {
    for (const auto& entry : std::filesystem::directory_iterator(Saves()))
      EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
  }

  // What the next run of the game loads.
  game::SaveRecord Reloaded() const {
    robust::GameProcess next(data_.path());
    next.saver().LoadData();
    return game::CaptureState(next.state());
  }

  testing_support::TempDir data_;
};

TEST_F(BrokenDiskTest, FullDiskKeepsTheOldFileAndSavesOnceThereIsRoom) {
  std::filesystem::create_directories(Saves());
  robust::ScratchMount disk(Saves(), "size=64k");
  if (!disk.mounted()) GTEST_SKIP() << disk.why();
  {
    robust::GameProcess game(data_.path());
    game.saver().LoadData();
    ASSERT_EQ(Save(game, 111), std::vector<std::string>{"저장"});
    ASSERT_EQ(Save(game, 222), std::vector<std::string>{"저장"});

    const std::string filler = Saves() + "/filler";
    int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    const std::string block(4096, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    EXPECT_EQ(errno, ENOSPC);
    ::close(fd);

    game.state().count34 = 7;
    ExpectOneFailure(Save(game, 333), "No space left on device");
    EXPECT_EQ(MesoIn(Main()), 222) << "the save file keeps the last save";
    EXPECT_EQ(MesoIn(Saves() + "/SaveFile.txt.bak"), 111);
    ExpectNoTemporaryFile();
    EXPECT_EQ(game.state().meso, 333);
    EXPECT_EQ(game.state().count34, 7);

    // The game goes on: the next change fails to save the same way, and nothing is lost.
    ExpectOneFailure(Save(game, 444), "No space left on device");
    EXPECT_EQ(MesoIn(Main()), 222);

    std::filesystem::remove(filler);
    EXPECT_EQ(Save(game, 555), std::vector<std::string>{"저장"});
  }
  const game::SaveRecord reloaded = Reloaded();
  EXPECT_EQ(reloaded.meso, 555);
  EXPECT_EQ(reloaded["count34"], 7);
}

TEST_F(BrokenDiskTest, ReadOnlySaveDirectoryKeepsTheOldFileAndSavesOnceWritable) {
  std::filesystem::create_directories(Saves());
  robust::ScratchMount disk(Saves(), "size=64k");
  if (!disk.mounted()) GTEST_SKIP() << disk.why();
  {
    robust::GameProcess game(data_.path());
    game.saver().LoadData();
    ASSERT_EQ(Save(game, 111), std::vector<std::string>{"저장"});
    ASSERT_EQ(disk.Remount(true), "");

    ExpectOneFailure(Save(game, 222), "Read-only file system");
    EXPECT_EQ(MesoIn(Main()), 111);
    EXPECT_EQ(game.state().meso, 222);
    ExpectOneFailure(Save(game, 333), "Read-only file system");

    ASSERT_EQ(disk.Remount(false), "");
    EXPECT_EQ(Save(game, 444), std::vector<std::string>{"저장"});
    ExpectNoTemporaryFile();
  }
  EXPECT_EQ(Reloaded().meso, 444);
}

TEST_F(BrokenDiskTest, SaveDirectoryRemovedAfterStartFailsUntilASceneStartsAgain) {
  {
    robust::GameProcess game(data_.path());
    game.saver().LoadData();
    ASSERT_EQ(Save(game, 111), std::vector<std::string>{"저장"});
    std::filesystem::remove_all(Saves());

    ExpectOneFailure(Save(game, 222), "No such file or directory");
    EXPECT_FALSE(std::filesystem::exists(Saves())) << "a save does not make the directory";
    EXPECT_EQ(game.state().meso, 222);

    // The next scene's SaveNLoad makes the directory when it starts, and saving works again.
    game.EnterScene();
    EXPECT_EQ(Save(game, 333), std::vector<std::string>{"저장"});
  }
  EXPECT_EQ(Reloaded().meso, 333);
}

}  // namespace

namespace {

// A data directory on a read-only disk: no game could save there, and the refusal says so
// rather than blame another game, whether a lock file is there from before or not.
TEST(ReadOnlyDataDirectoryTest, IsRefusedAsReadOnly) {
  for (bool lockThere : {false, true}) {
    SCOPED_TRACE(lockThere ? "with a lock file from before" : "without a lock file");
    testing_support::TempDir data;
    robust::ScratchMount disk(data.path(), "size=64k");
    if (!disk.mounted()) GTEST_SKIP() << disk.why();
    if (lockThere) testing_support::WriteFile(data.path() + "/tovi.lock", "");
    ASSERT_EQ(disk.Remount(true), "");
    std::string why;
    engine::DirectoryLock::Refusal refusal = engine::DirectoryLock::Refusal::Other;
    EXPECT_EQ(engine::DirectoryLock::Take(data.path(), why, refusal), nullptr);
    EXPECT_EQ(refusal, engine::DirectoryLock::Refusal::ReadOnly);
    EXPECT_EQ(why.rfind("the data directory " + data.path() + " is on a read-only file system", 0),
              0u)
        << why;
    EXPECT_EQ(why.find("quit that game"), std::string::npos) << why;
  }
}

}  // namespace
