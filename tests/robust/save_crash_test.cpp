// A save, and a load, that fail or stop dead at each of their file operations in turn, from
// every starting state of the save directory: the next load in a fresh process must find the
// old state or the new one, never less, and the game must be able to save again.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "faulty_file_system.h"
#include "game_process.h"
#include "support/game_fixture.h"

namespace {

using robust::FaultyFileSystem;
using Fault = FaultyFileSystem::Fault;

game::SaveRecord Initial() {
  return game::CaptureState(game::GameState());
}

game::SaveRecord With(std::int32_t meso, std::int32_t count, std::int32_t count018) {
  game::SaveRecord record = Initial();
  record.meso = meso;
  record["count"] = count;
  record["count018"] = count018;
  return record;
}

const game::SaveRecord kPrevious = With(500, 3, 2);  // in the previous copy
const game::SaveRecord kSaved = With(600, 4, 5);     // in the save file
const game::SaveRecord kNew = With(777, 9, -5);      // what the interrupted save writes
const game::SaveRecord kLater = With(888, 10, 6);    // what the next process saves

struct StartingState {
  const char* name;
  std::map<std::string, std::string> files;  // in Saves/
  game::SaveRecord old;                      // what a load gives before the save
};

std::vector<StartingState> StartingStates() {
  const std::string saved = game::EncodeSave(kSaved), previous = game::EncodeSave(kPrevious);
  const std::string truncated = saved.substr(0, saved.size() / 2);
  return {
      {"no file", {}, Initial()},
      {"a good file", {{"SaveFile.txt", saved}}, kSaved},
      {"a good file and its previous copy",
       {{"SaveFile.txt", saved}, {"SaveFile.txt.bak", previous}},
       kSaved},
      {"stray temporary files",
       {{"SaveFile.txt", saved},
        {"SaveFile.txt.bak", previous},
        {"SaveFile.txt.tmp", game::EncodeSave(kNew).substr(0, 40)},
        {"SaveFile.txt.bak.tmp", ""}},
       kSaved},
      {"a damaged save file",
       {{"SaveFile.txt", truncated}, {"SaveFile.txt.bak", previous}},
       kPrevious},
      {"a damaged save file and no previous copy", {{"SaveFile.txt", truncated}}, Initial()},
      {"a damaged previous copy",
       {{"SaveFile.txt", saved}, {"SaveFile.txt.bak", "not a save"}},
       kSaved},
      // A save never leaves the save file missing: the player removed it, and the game starts
      // afresh.
      {"a previous copy without the save file", {{"SaveFile.txt.bak", previous}}, Initial()},
  };
}

std::string Describe(const game::SaveRecord& record) {
  return "meso " + std::to_string(record.meso) + ", count " + std::to_string(record["count"]) +
         ", count018 " + std::to_string(record["count018"]);
}

class SaveCrashTest : public ::testing::Test {
 protected:
  // A data directory in the starting state.
  std::unique_ptr<testing_support::TempDir> Prepare(const StartingState& start) {
    auto data = std::make_unique<testing_support::TempDir>();
    std::filesystem::create_directories(data->path() + "/Saves");
    for (const auto& [name, text] : start.files)
      testing_support::WriteFile(data->path() + "/Saves/" + name, text);
    return data;
  }

  // The operations of a load, or of a save of kNew after a load, without any fault.
  std::vector<std::string> Operations(const StartingState& start, bool save) {
    auto data = Prepare(start);
    auto fs = std::make_unique<FaultyFileSystem>();
    auto& faulty = *fs;
    robust::GameProcess game(data->path(), std::move(fs));
    if (!save) faulty.Record();
    game.saver().LoadData();
    if (save) {
      game::ApplyState(kNew, game.state());
      faulty.Record();
      game.TakeLog();
      game.saver().SaveData();
      EXPECT_EQ(game.TakeLog(), std::vector<std::string>{"저장"});
    }
    return faulty.operations();
  }

  // Runs a load (and, with `save`, a save of kNew) in a child process that stops dead right
  // after operation `at`.
  void StopAt(const std::string& dataDirectory, int at, bool save) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      auto fs = std::make_unique<FaultyFileSystem>();
      auto& faulty = *fs;
      robust::GameProcess game(dataDirectory, std::move(fs));
      if (!save) faulty.Arm(at, Fault::Stop);
      game.saver().LoadData();
      if (save) {
        game::ApplyState(kNew, game.state());
        faulty.Arm(at, Fault::Stop);
        game.saver().SaveData();
      }
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), FaultyFileSystem::kStoppedExitCode) << "did not stop";
  }

  // The next process: its load finds `expected`, leaves no temporary file, and it can save.
  void NextProcessFinds(const std::string& dataDirectory, const game::SaveRecord& expected) {
    {
      robust::GameProcess next(dataDirectory);
      next.saver().LoadData();
      EXPECT_EQ(game::CaptureState(next.state()), expected)
          << "found " << Describe(game::CaptureState(next.state())) << ", expected "
          << Describe(expected);
      for (const auto& entry : std::filesystem::directory_iterator(dataDirectory + "/Saves"))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
      game::ApplyState(kLater, next.state());
      next.TakeLog();
      next.saver().SaveData();
      EXPECT_EQ(next.TakeLog(), std::vector<std::string>{"저장"});
    }
    robust::GameProcess after(dataDirectory);
    after.saver().LoadData();
    EXPECT_EQ(game::CaptureState(after.state()), kLater);
  }

  static int Position(const std::vector<std::string>& operations, const std::string& name) {
    for (std::size_t i = 0; i < operations.size(); ++i)
      if (operations[i] == name) return static_cast<int>(i) + 1;
    return 0;
  }
};

TEST_F(SaveCrashTest, EveryStepOfASaveFailingOrStoppingKeepsTheOldOrTheNewState) {
  int stopPoints = 0, failPoints = 0;
  std::printf("%-44s %10s %18s\n", "starting state", "operations", "file replaced at");
  for (const auto& start : StartingStates()) {
    SCOPED_TRACE(start.name);
    const auto operations = Operations(start, true);
    const int replaced = Position(operations, "Rename SaveFile.txt.tmp -> SaveFile.txt");
    ASSERT_GT(replaced, 0);
    const int count = static_cast<int>(operations.size());
    for (int at = 1; at <= count; ++at) {
      SCOPED_TRACE("operation " + std::to_string(at) + ": " + operations[at - 1]);
      {
        SCOPED_TRACE("the process stops after it");
        auto data = Prepare(start);
        StopAt(data->path(), at, true);
        NextProcessFinds(data->path(), at >= replaced ? kNew : start.old);
        ++stopPoints;
      }
      {
        SCOPED_TRACE("it fails");
        // A file that cannot be looked at once only means another look, or a second read.
        const bool probe = operations[at - 1].rfind("Identify", 0) == 0 ||
                           operations[at - 1].rfind("ReadAll ", 0) == 0 ||
                           operations[at - 1].rfind("List ", 0) == 0;
        auto data = Prepare(start);
        testing_support::TempDir snapshot;
        {
          auto fs = std::make_unique<FaultyFileSystem>();
          auto& faulty = *fs;
          robust::GameProcess game(data->path(), std::move(fs));
          game.saver().LoadData();
          game::ApplyState(kNew, game.state());
          game.TakeLog();
          faulty.Arm(at, Fault::Fail);
          game.saver().SaveData();
          auto log = game.TakeLog();
          if (probe) {
            // A damaged file that cannot be told from the one kept aside is kept once more.
            ASSERT_FALSE(log.empty());
            EXPECT_EQ(log.back(), "저장");
            for (std::size_t i = 0; i + 1 < log.size(); ++i)
              EXPECT_EQ(log[i].rfind("kept ", 0), 0u) << log[i];
          } else {
            ASSERT_EQ(log.size(), 1u);
            EXPECT_EQ(log[0].rfind("save failed: ", 0), 0u) << log[0];
            EXPECT_NE(log[0].find("injected failure"), std::string::npos) << log[0];
          }
          EXPECT_EQ(game::CaptureState(game.state()), kNew) << "the state in memory stays";
          std::filesystem::copy(data->path(), snapshot.path(),
                                std::filesystem::copy_options::recursive);
          // The next save tries again, and goes through.
          game.saver().SaveData();
          EXPECT_EQ(game.TakeLog(), std::vector<std::string>{"저장"});
          EXPECT_EQ(game::CaptureState(game.state()), kNew);
        }
        NextProcessFinds(snapshot.path(), probe || at > replaced ? kNew : start.old);
        NextProcessFinds(data->path(), kNew);
        ++failPoints;
      }
    }
    std::printf("%-44s %10d %18d\n", start.name, count, replaced);
  }
  std::printf("crash points covered: %d stops and %d failures\n", stopPoints, failPoints);
}

TEST_F(SaveCrashTest, EveryStepOfALoadStoppingKeepsTheOldState) {
  int stopPoints = 0;
  for (const auto& start : StartingStates()) {
    SCOPED_TRACE(start.name);
    const auto operations = Operations(start, false);
    for (int at = 1; at <= static_cast<int>(operations.size()); ++at) {
      SCOPED_TRACE("operation " + std::to_string(at) + ": " + operations[at - 1]);
      auto data = Prepare(start);
      StopAt(data->path(), at, false);
      NextProcessFinds(data->path(), start.old);
      ++stopPoints;
    }
  }
  std::printf("load crash points covered: %d\n", stopPoints);
}

}  // namespace
