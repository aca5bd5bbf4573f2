// A long `tovi drive` session: level 1 of "Level" cleared over and over in one process, each
// clear the "submit" command of the right answer and its reply, as DriveReply answers it (the
// answer checked, the level cleared, the save written, the reply built). In turn within every
// clear, what a clear cannot do without: one SaveData of the page's save object and the reply
// to a "state" command. The counters are the means over all clears, their ratio, and the growth
// of the resident set from the hundredth clear to the last.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "bench/bench_game.h"
#include "engine/log.h"
#include "engine/widgets.h"
#include "frontend/canvas/focus.h"
#include "frontend/drive/drive.h"
#include "game/quiz/input_button.h"
#include "game/state/save_n_load.h"

namespace bench {
namespace {

// The resident set now, in KiB (/proc/self/statm counts pages).
double ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1024.0;
}

void BM_LongDriveSession(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  auto log = std::make_shared<engine::CaptureLogSink>();
  BenchGame game(log);
  game.Enter("Level");
  game.Press("Tiles/T1/Open");
  engine::Object& level = game.At("Levels/L1");
  auto* button = level.Get<game::InputButton>();
  auto* saver = game.At("Save").Get<game::SaveNLoad>();
  if (!button || !saver) throw std::runtime_error("level 1 or the save object is missing");
  engine::Object& field = *button->Inputfeildtext;
  const std::string submit = R"({"cmd":"submit","path":")" + field.Path() + R"("})";
  const std::string look = R"({"cmd":"state"})";
  frontend::canvas::Focus focus(game.engine());
  Clock::duration clears{}, saves{}, replies{};
  std::int64_t done = 0;
  double residentAtHundred = 0;
  for (auto _ : state) {
    // Not timed: the level open again with its answer typed, as the player leaves it.
    button->clear->SetActive(false);
    button->noclear->SetActive(true);
    field.Get<engine::TextInput>()->SetText(button->answers[0]);
    game.engine().Step(kFrameTime);
    log->Take();
    auto t0 = Clock::now();
    std::string reply = frontend::DriveReply(game.engine(), *log, focus, submit, nullptr);
    auto t1 = Clock::now();
    saver->SaveData();
    auto t2 = Clock::now();
    std::string plain = frontend::DriveReply(game.engine(), *log, focus, look, nullptr);
    auto t3 = Clock::now();
    benchmark::DoNotOptimize(plain);
    if (reply.find("\"저장\"") == std::string::npos) {
      state.SkipWithError(("the submit did not clear and save: " + reply.substr(0, 300)).c_str());
      break;
    }
    clears += t1 - t0;
    saves += t2 - t1;
    replies += t3 - t2;
    if (++done == 100) residentAtHundred = ResidentKiB();
  }
  const double n = static_cast<double>(done > 0 ? done : 1);
  auto us = [&](Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count() / n;
  };
  state.counters["clear_us"] = us(clears);
  state.counters["save_us"] = us(saves);
  state.counters["reply_us"] = us(replies);
  state.counters["ratio"] = us(clears) / (us(saves) + us(replies));
  state.counters["clears"] = static_cast<double>(done);
  state.counters["rss_growth_kib"] = ResidentKiB() - residentAtHundred;
}
BENCHMARK(BM_LongDriveSession)->Iterations(1100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bench
