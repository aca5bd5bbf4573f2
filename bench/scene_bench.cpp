// The frame loop and the scenes: one frame of a page scene, building a page scene, changing
// between two page scenes, and reading the bundled pack at start.
#include <benchmark/benchmark.h>

#include "bench/bench_game.h"
#include "content/game_content.h"
#include "engine/engine.h"
#include "game/components.h"

namespace bench {
namespace {

// "Level" page 1 as a player first sees it: twenty tiles, no level open.
void BM_FrameStep_PageTiles(benchmark::State& state) {
  BenchGame game;
  game.Enter("Level");
  for (auto _ : state) game.engine().Step(kFrameTime);
}
BENCHMARK(BM_FrameStep_PageTiles);

// The same page with level 1's panel open over the tiles.
void BM_FrameStep_PageLevelOpen(benchmark::State& state) {
  BenchGame game;
  game.Enter("Level");
  game.Press("Tiles/T1/Open");
  for (auto _ : state) game.engine().Step(kFrameTime);
}
BENCHMARK(BM_FrameStep_PageLevelOpen);

// Page scene "Level" (twenty tiles and twenty levels from the prefabs) into a fresh root.
void BM_BuildPageScene(benchmark::State& state) {
  BenchGame game;
  for (auto _ : state) {
    state.PauseTiming();
    auto scratch = std::make_unique<engine::Engine>();
    auto root = std::make_unique<engine::Object>(*scratch, "", nullptr);
    content::Diagnostics diagnostics;
    state.ResumeTiming();
    bool built = game.content().BuildScene("Level", *root, diagnostics);
    benchmark::DoNotOptimize(built);
    state.PauseTiming();
    if (!built) state.SkipWithError("the page scene did not build");
    root.reset();
    scratch.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildPageScene)->Unit(benchmark::kMicrosecond);

// A synchronous change from one page scene to the next and back: each iteration requests the
// other page and runs the frame at whose end it replaces the scene.
void BM_SceneChange_PageToPage(benchmark::State& state) {
  BenchGame game;
  game.Enter("Level");
  const char* pages[] = {"Level 2", "Level"};
  int next = 0;
  for (auto _ : state) {
    game.engine().LoadScene(pages[next]);
    game.engine().Step(kFrameTime);
    next ^= 1;
  }
}
BENCHMARK(BM_SceneChange_PageToPage)->Unit(benchmark::kMicrosecond);

// The bundled pack read from the program and checked: at start the program reads it without
// building scenes (Skip); a pack from a directory also gets its sample of scenes built (Sample).
void BM_LoadBundledPack(benchmark::State& state, content::SceneCheck check) {
  engine::Engine engine;
  game::RegisterGameComponents(engine.registry());
  content::EmbeddedPackSource source;
  for (auto _ : state) {
    content::Diagnostics diagnostics;
    auto loaded = content::GameContent::Load(source, engine.registry(), diagnostics, check);
    if (!loaded) state.SkipWithError("the bundled pack did not load");
    benchmark::DoNotOptimize(loaded);
  }
}
BENCHMARK_CAPTURE(BM_LoadBundledPack, AtStart, content::SceneCheck::Skip)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadBundledPack, WithSceneSample, content::SceneCheck::Sample)
    ->Unit(benchmark::kMillisecond);

// The whole start of a session: components registered, pack loaded, save file read, "Start"
// built; what `tovi drive` does before its first reply.
void BM_SessionStart(benchmark::State& state) {
  for (auto _ : state) {
    BenchGame game;
    benchmark::DoNotOptimize(&game);
  }
}
BENCHMARK(BM_SessionStart)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench
