/*
 * Turns a category's counter into a solved count with a tick, and opens the page scene that the
 * counter selects. Both components find their category by prefix and do nothing if the lookup
 * fails. The count is worked out once, in Start, from the state in memory.
 */
#include "game/navigation/category_progress.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/registry.h"
#include "engine/widgets.h"
#include "game/navigation/page_routing.h"
#include "game/state/categories.h"
#include "game/state/game_state.h"
#include "game/state/save_n_load.h"

namespace game {
namespace {

// Returns an error text, or an empty string on success. A refused prefix leaves the field at its
// earlier value.
std::string SetPrefix(std::string& field, const engine::FieldValue& value) {
  const auto& wanted = std::get<std::string>(value);
  if (!CategoryByPrefix(wanted)) return "no category has the prefix \"" + wanted + "\"";
  field = wanted;
  return {};
}

}  // namespace

void CategoryProgress::Start() {
  const Category* category = CategoryByPrefix(prefix);
  if (!category) return;
  // The counter holds the next level to solve; past the written levels it still shows them all.
  const std::int32_t next = State(engine()).Counter(*category);
  // With 45 levels, a counter of 13 gives 12 and a counter of 60 is capped at 45. Testing `next <=
  // 1` first also keeps the subtraction from overflowing at the lowest 32-bit value.
  const std::int32_t solved = next <= 1 ? 0 : std::min(next - 1, std::max(levels, 0));
  if (auto* label = object().Get<engine::Label>())
    label->SetText(std::to_string(solved) + " / " + std::to_string(levels));
  // Without the `levels > 0` test a category with no written levels would get its tick, since 0 >=
  // 0.
  if (done) done->SetActive(levels > 0 && solved >= levels);
}

void CategoryProgress::Reflect(engine::Registry& registry) {
  registry.Add<CategoryProgress>("CategoryProgress")
      .Field(
          "prefix", engine::FieldKind::Text,
          [](CategoryProgress& c, const engine::FieldValue& v) { return SetPrefix(c.prefix, v); })
      .Field("levels", &CategoryProgress::levels)
      .Field("done", &CategoryProgress::done);
}

void ProgressEntry::LevelSceneMove() {
  const Category* category = CategoryByPrefix(prefix);
  if (!category) return;
  GameState& state = State(engine());
  // The load comes before the counter is read, so the page follows the stored progress; with no
  // saver set, the state in memory decides.
  if (theSaveNLoad) theSaveNLoad->Load(state);
  engine().LoadScene(
      PageSceneName(category->prefix, PageFor(state.Counter(*category), kPageCount)));
}

void ProgressEntry::Reflect(engine::Registry& registry) {
  registry.Add<ProgressEntry>("ProgressEntry")
      .Field("prefix", engine::FieldKind::Text,
             [](ProgressEntry& c, const engine::FieldValue& v) { return SetPrefix(c.prefix, v); })
      .Field("theSaveNLoad", &ProgressEntry::theSaveNLoad)
      .Op("LevelSceneMove", &ProgressEntry::LevelSceneMove);
}

}  // namespace game
