// The answer check: a wrong answer, so that InputButton.Inputbutton compares the typed text
// with all sixteen answer slots of level 1 of "Level".
#include <benchmark/benchmark.h>

#include "bench/bench_game.h"
#include "engine/widgets.h"
#include "game/quiz/input_button.h"
#include "game/state/game_state.h"

namespace bench {
namespace {

void BM_AnswerCheck_WrongOfSixteen(benchmark::State& state) {
  BenchGame game;
  game.Enter("Level");
  game.Press("Tiles/T1/Open");
  auto* level = game.At("Levels/L1").Get<game::InputButton>();
  if (!level) throw std::runtime_error("Levels/L1 has no InputButton");
  level->Inputfeildtext->Get<engine::TextInput>()->SetText("Lyon");
  for (auto _ : state) {
    level->Inputbutton();
    benchmark::DoNotOptimize(game.state().noanswer);
  }
  if (game.state().noanswer != 1.0f) state.SkipWithError("the answer was not refused");
}
BENCHMARK(BM_AnswerCheck_WrongOfSixteen);

}  // namespace
}  // namespace bench
