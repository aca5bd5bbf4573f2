// Every file operation of the save and of the load failing with EIO, ENOSPC and EROFS, and
// failing again each time it comes back, until the disk recovers: a player clears levels and
// enters categories all along. No clear is ever lost from what the player sees, every failed
// save is told, and once the disk recovers the files end as the last state the player saw. The
// operations come from a run without faults and from every faulty run in turn, so that the ones
// only a failure leads to (a file set aside, a temporary file removed) fail as well.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <set>

#include "faulty_file_system.h"
#include "game_process.h"
#include "support/game_fixture.h"

namespace {

using robust::FaultyFileSystem;

struct Errno {
  const char* name;
  int code;
};
constexpr Errno kErrors[] = {{"EIO", EIO}, {"ENOSPC", ENOSPC}, {"EROFS", EROFS}};

// Where in the game the fault begins: at the start's own load, or after the first clear.
enum class From { Start, Play };

class FaultTableTest : public ::testing::Test {
 protected:
  // A save file of some progress, as a game left it.
  static game::SaveRecord Saved() {
    game::SaveRecord record = game::CaptureState(game::GameState());
    record.meso = 1500;
    record["count"] = 4;
    return record;
  }

  struct Run {
    std::vector<std::string> operations;  // every operation the run did, failed ones included
    int failures = 0;                     // how many of them the fault hit
  };

  // One game: start, clear, enter, clear, enter, with `broken` failing from `from` on; then the
  // disk recovers, and a last clear and entry. Checks after every step.
  static Run Play(const std::string& broken, int error, From from) {
    testing_support::TempDir data;
    testing_support::WriteFile(game::SaveFilePath(data.path(), game::kSaveFileName),
                               game::EncodeSave(Saved()));
    auto fs = std::make_unique<FaultyFileSystem>();
    FaultyFileSystem& disk = *fs;
    robust::GameProcess game(data.path(), std::move(fs));
    game::GameState& state = game.state();
    engine::Engine& engine = game.engine();
    disk.Record();
    if (from == From::Start && !broken.empty()) disk.Break(broken, error);

    game.saver().LoadData();
    // What the player sees from here on: the start's state and every clear since.
    game::SaveRecord seen = game::CaptureState(state);
    auto step = [&](const char* what, bool clear) {
      SCOPED_TRACE(what);
      game.TakeLog();
      engine.Notify("");
      if (clear) {
        state.LevelClear(game::CategoryFor(1));
        state.PlusMeso(50);
        seen = game::CaptureState(state);
        game.saver().SaveData();
      } else {
        game.saver().LoadData();
      }
      EXPECT_EQ(game::CaptureState(state), seen) << "the state the player saw was taken back";
      bool failed = false;
      for (const auto& line : game.TakeLog()) failed |= line.starts_with("save failed: ");
      if (failed) {
        EXPECT_TRUE(engine.notice().starts_with(game::kSaveFailedNotice))
            << "a failed save was not told: \"" << engine.notice() << "\"";
      }
      // The player reads what went wrong, not where: no path, no temporary file.
      EXPECT_EQ(engine.notice().find(data.path()), std::string::npos) << engine.notice();
      EXPECT_EQ(engine.notice().find(".tmp"), std::string::npos) << engine.notice();
    };
    step("the first clear", true);
    if (from == From::Play && !broken.empty()) disk.Break(broken, error);
    step("a clear while the fault lasts", true);
    step("an entry while the fault lasts", false);
    step("another clear", true);
    step("another entry", false);
    disk.Mend();
    step("a clear once the disk recovered", true);
    step("an entry once the disk recovered", false);

    Run run{disk.operations(), disk.failures()};
    game::SaveRecord onDisk;
    EXPECT_EQ(game::DecodeSave(
                  testing_support::ReadFile(game::SaveFilePath(data.path(), game::kSaveFileName)),
                  onDisk),
              "");
    EXPECT_EQ(onDisk, seen) << "the file is not the last state the player saw";
    for (const auto& entry :
         std::filesystem::directory_iterator(game::SaveFilePath(data.path(), "")))
      EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    robust::GameProcess next(data.path());
    next.saver().LoadData();
    EXPECT_EQ(game::CaptureState(next.state()), seen) << "the next start";
    return run;
  }
};

TEST_F(FaultTableTest, EveryOperationFailingUntilTheDiskRecoversLosesNoClear) {
  std::set<std::string> known;
  std::deque<std::string> toBreak;
  auto learn = [&](const std::vector<std::string>& operations) {
    for (const auto& operation : operations)
      if (known.insert(operation).second) toBreak.push_back(operation);
  };
  learn(Play("", 0, From::Play).operations);
  ASSERT_GT(toBreak.size(), 10u) << "a save and a load take more operations than these";

  int cases = 0, hit = 0;
  while (!toBreak.empty()) {
    const std::string operation = toBreak.front();
    toBreak.pop_front();
    for (From from : {From::Start, From::Play}) {
      for (const Errno& error : kErrors) {
        const std::string name = operation + " fails with " + error.name +
                                 (from == From::Start ? " from the start" : " during play");
        SCOPED_TRACE(name);
        Run run = Play(operation, error.code, from);
        learn(run.operations);
        ++cases;
        hit += run.failures > 0;
        if (::testing::Test::HasFailure()) return;
      }
    }
  }
  for (const auto& o : known) std::printf("  %s\n", o.c_str());
  std::printf("%zu operations, %d cases, %d of them met their fault\n", known.size(), cases, hit);
  EXPECT_GT(hit, cases / 2);
}

}  // namespace
