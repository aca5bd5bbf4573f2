/*
 * Builds the page scene names and routes to them by progress. An entry loads the save file first
 * and chooses among the category's `pages`; the back operations use the counter in memory and
 * choose among its `backPages`. Where those two limits differ, the same counter can lead to
 * different pages.
 */
#include "game/navigation/page_routing.h"

#include <utility>

#include "engine/engine.h"
#include "engine/registry.h"
#include "game/state/direct_script.h"
#include "game/state/game_state.h"
#include "game/state/save_n_load.h"

namespace game {

std::string PageSceneName(std::string_view prefix, std::int32_t page) {
  std::string name(prefix);
  if (page != 1) {
    name += ' ';
    name += std::to_string(page);
  }
  return name;
}

std::vector<std::string> AllPageSceneNames() {
  std::vector<std::string> names;
  for (const Category& category : kCategories)
    for (std::int32_t page = 1; page <= category.pages; ++page)
      names.push_back(PageSceneName(category.prefix, page));
  return names;
}

void EntrySceneMove::LevelSceneMove() {
  GameState& state = State(engine());
  // Must precede the Counter call below, or the page would be chosen from the progress held before
  // the load.
  theSaveNLoad->Load(state);
  engine().LoadScene(
      PageSceneName(category_.prefix, PageFor(state.Counter(category_), category_.pages)));
}

namespace {
// A counter of 45 lies in page 3 (42 to 61). If `backPages` is only 2, no range matches and the
// player lands on page 1.
void GoBack(engine::Engine& engine, const Category& category) {
  engine.LoadSceneAsync(
      PageSceneName(category.prefix, PageFor(State(engine).Counter(category), category.backPages)));
}
}  // namespace

void DirectScript::BackMain() {
  GoBack(engine(), CategoryFor(mycode));
}
void DirectScript::BackMain2() {
  GoBack(engine(), kUncodedCategory);
}
void DirectScript::BackMain34() {
  GoBack(engine(), CategoryFor(34));
}

// A friend of the entry components' base, so that it may name the private reference field.
struct EntryRegistrar {
  template <std::size_t Row>
  static void Add(engine::Registry& registry) {
    // A row without an entry name is dropped at compile time, so no component type is registered
    // for it.
    if constexpr (!kCategories[Row].entry.empty()) {
      registry.Add<EntryScene<Row>>(std::string(kCategories[Row].entry))
          .Field("theSaveNLoad", &EntrySceneMove::theSaveNLoad)
          .Op("LevelSceneMove", &EntrySceneMove::LevelSceneMove);
    }
  }
  template <std::size_t... Rows>
  static void All(engine::Registry& registry, std::index_sequence<Rows...>) {
    (Add<Rows>(registry), ...);
  }
};

void RegisterPageRouting(engine::Registry& registry) {
  DirectScript::Reflect(registry);
  EntryRegistrar::All(registry, std::make_index_sequence<kCategories.size()>{});
}

}  // namespace game
