// The save file: SaveNLoad.SaveData (the previous copy kept by a rename, the new save written,
// synced and renamed into place, the directory synced; docs/robustness.md) beside the least a
// durable write of the same bytes costs here, and SaveNLoad.LoadData.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "bench/bench_game.h"
#include "game/state/save_n_load.h"

namespace bench {
namespace {

game::SaveNLoad& SaverOf(BenchGame& game) {
  auto* saver = game.At("Save").Get<game::SaveNLoad>();
  if (!saver) throw std::runtime_error("the page scene has no SaveNLoad on \"Save\"");
  return *saver;
}

void BM_SaveData(benchmark::State& state) {
  BenchGame game;
  game.Enter("Level");
  game::SaveNLoad& saver = SaverOf(game);
  for (auto _ : state) saver.SaveData();
}
BENCHMARK(BM_SaveData)->Unit(benchmark::kMicrosecond);

// The floor: the same bytes written to a new file in the same directory, synced and renamed
// over a file of their own; no encoding, no log line and, unless `syncDirectory`, no sync of
// the directory (without which the rename itself may not survive a power cut).
bool FloorWrite(const std::string& directory, const std::string& name, const std::string& bytes,
                bool syncDirectory) {
  const std::string temporary = directory + "/" + name + ".tmp",
                    target = directory + "/" + name + ".txt";
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool ok =
      fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  ok = ok && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && std::rename(temporary.c_str(), target.c_str()) == 0;
  if (ok && syncDirectory) {
    int dir = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ok = dir >= 0 && ::fsync(dir) == 0;
    ok = ::close(dir) == 0 && ok;
  }
  return ok;
}

// `files` such replaces one after the other: a save that kept its previous copy by writing it
// again would do two.
void BM_SaveFloor(benchmark::State& state, bool syncDirectory, int files) {
  BenchGame game;
  game.Enter("Level");
  game::SaveNLoad& saver = SaverOf(game);
  const std::string bytes = game::EncodeSave(game::CaptureState(game.state()));
  const std::string directory = saver.path().substr(0, saver.path().rfind('/'));
  for (auto _ : state) {
    for (int f = 0; f < files; ++f)
      if (!FloorWrite(directory, "floor" + std::to_string(f), bytes, syncDirectory))
        state.SkipWithError("the floor's write failed");
  }
}
BENCHMARK_CAPTURE(BM_SaveFloor, WriteSyncRename, false, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SaveFloor, WriteSyncRenameSyncDir, true, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SaveFloor, TwoFilesSyncDir, true, 2)->Unit(benchmark::kMicrosecond);

// SaveData and the durable floor (write, fsync, rename, fsync of the directory) in turn, each
// iteration one of each, so that both meet the same disk and the same load on a shared
// machine: the counters are the mean of each and their ratio.
void BM_SaveAgainstDurableFloor(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  BenchGame game;
  game.Enter("Level");
  game::SaveNLoad& saver = SaverOf(game);
  const std::string bytes = game::EncodeSave(game::CaptureState(game.state()));
  const std::string directory = saver.path().substr(0, saver.path().rfind('/'));
  Clock::duration save{}, floor{};
  for (auto _ : state) {
    auto t0 = Clock::now();
    saver.SaveData();
    auto t1 = Clock::now();
    if (!FloorWrite(directory, "floor", bytes, true))
      state.SkipWithError("the floor's write failed");
    auto t2 = Clock::now();
    save += t1 - t0;
    floor += t2 - t1;
  }
  const double n = static_cast<double>(state.iterations());
  const double saveUs = std::chrono::duration<double, std::micro>(save).count() / n;
  const double floorUs = std::chrono::duration<double, std::micro>(floor).count() / n;
  state.counters["save_us"] = saveUs;
  state.counters["floor_us"] = floorUs;
  state.counters["ratio"] = floorUs > 0 ? saveUs / floorUs : 0;
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_SaveAgainstDurableFloor)->Iterations(200)->Unit(benchmark::kMicrosecond);

void BM_LoadData(benchmark::State& state) {
  BenchGame game;
  game.Enter("Level");
  game::SaveNLoad& saver = SaverOf(game);
  saver.SaveData();  // a file to read
  for (auto _ : state) saver.LoadData();
}
BENCHMARK(BM_LoadData)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bench
