// Kills a saving game at random moments: the save harness saves ever higher coin counts and
// prints each one after its save returned; SIGKILL ends it anywhere in that loop, and every
// reload in a fresh process must find the last printed count or the one after it, from a save
// file that is whole. TOVI_KILLS sets the number of kills (300 unless set), TOVI_KILL_SEED the
// seed of the moments.
#include <gtest/gtest.h>
#include <time.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "game_process.h"
#include "support/child_process.h"
#include "support/game_fixture.h"

namespace {

long FromEnvironment(const char* name, long fallback) {
  const char* value = std::getenv(name);
  return value ? std::strtol(value, nullptr, 10) : fallback;
}

TEST(SaveKillTest, EveryKillLeavesTheLastSaveOrTheOneAfter) {
  const long kills = FromEnvironment("TOVI_KILLS", 300);
  const auto seed = static_cast<std::uint32_t>(FromEnvironment("TOVI_KILL_SEED", 20240611));
  std::mt19937 random(seed);
  testing_support::TempDir data;
  const std::string saves = data.path() + "/Saves";
  const std::string main = saves + "/SaveFile.txt";
  const std::string previous = saves + "/SaveFile.txt.bak";

  std::int32_t known = 1000;  // what the last reload found: the start value before any save
  long afterLastPrint = 0, strayTemporaries = 0, beforeAnySave = 0;
  for (long kill = 0; kill < kills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill) + " of seed " + std::to_string(seed));
    testing_support::ChildProcess harness({TOVI_SAVE_HARNESS, data.path(), "loop"},
                                          {.errors = testing_support::Stream::Null()});
    ASSERT_TRUE(harness.started());
    // Up to three printed saves, then up to three milliseconds more: a save takes about one.
    std::int32_t printed = known;
    std::string line;
    for (auto wait = random() % 4; wait > 0; --wait) {
      ASSERT_TRUE(harness.ReadLine(line)) << "the harness ended before it was killed";
      printed = std::stoi(line);
    }
    timespec pause{0, static_cast<long>(random() % 3'000'000)};
    ::nanosleep(&pause, nullptr);
    harness.Kill(SIGKILL);
    harness.Wait();
    ASSERT_EQ(harness.killedBy(), SIGKILL) << "exit code " << harness.exitCode();
    while (harness.ReadLine(line)) printed = std::stoi(line);

    for (const auto& entry : std::filesystem::directory_iterator(saves))
      strayTemporaries += entry.path().extension() == ".tmp";
    // The previous copy is a second name of a save file that stays in place: the save file is
    // never missing once there has been a save, wherever the kill lands.
    if (!std::filesystem::exists(main)) {
      ASSERT_FALSE(std::filesystem::exists(previous)) << "the save file went missing";
      ASSERT_EQ(printed, 1000) << "a printed save left no save file";
      ++beforeAnySave;
      continue;
    }
    game::SaveRecord onDisk;
    ASSERT_EQ(game::DecodeSave(testing_support::ReadFile(main), onDisk), "")
        << "the save file is not whole";

    robust::GameProcess reload(data.path());
    reload.saver().LoadData();
    ASSERT_EQ(reload.TakeLog().back(), "로드");
    const std::int32_t meso = reload.state().meso;
    ASSERT_TRUE(meso == printed || meso == game::WrapAdd(printed, 1))
        << "printed " << printed << ", reloaded " << meso;
    EXPECT_EQ(onDisk.meso, meso);
    afterLastPrint += meso != printed;
    known = meso;
    for (const auto& entry : std::filesystem::directory_iterator(saves))
      ASSERT_NE(entry.path().extension(), ".tmp") << "the load left " << entry.path();
  }
  std::printf(
      "%ld kills: %ld before any save, %ld with a finished save not yet printed, %ld "
      "leaving a temporary file; the last reload found %d coins\n",
      kills, beforeAnySave, afterLastPrint, strayTemporaries, known);
}

}  // namespace
