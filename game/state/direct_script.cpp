/*
 * Changes the static wallet, counters and timers that all scenes share, so these operations need
 * no particular component instance.
 */
#include "game/state/direct_script.h"

#include "engine/engine.h"
#include "engine/registry.h"

namespace game {

void DirectScript::LevelClear(const Category& category) {
  yesanswer = 1.0f;
  *category.counter = WrapAdd(*category.counter, 1);
}

std::int32_t DirectScript::PlusMeso(std::int32_t plusmeso) {
  meso = WrapAdd(meso, plusmeso);
  return meso;
}

void DirectScript::ResetToInitialValues() {
  yesanswer = noanswer = nomoney = 0;
  meso = 1000;
  hint = 0;
  // Covers the whole table, including the rows whose reset flag is false, which Reset1 leaves
  // alone.
  for (const Category& row : kCategories) *row.counter = 1;
}

void DirectScript::Awake() {
  engine().app().targetFrameRate = kTargetFrameRate;
}

void DirectScript::Reflect(engine::Registry& registry) {
  registry.Add<DirectScript>("DirectScript")
      .Field("mycode", &DirectScript::mycode)
      .Op("BackMain", &DirectScript::BackMain)
      .Op("BackMain2", &DirectScript::BackMain2)
      .Op("BackMain34", &DirectScript::BackMain34);
}

}  // namespace game
