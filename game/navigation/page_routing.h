// Which page scene a progress counter selects, the names of all page scenes, and the entry
// components that load the save file and open a category's page by progress.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"
#include "game/state/categories.h"

namespace engine {
class Registry;
}

namespace game {

class SaveNLoad;

// Page 1 holds counters 1..21; page k (2..pages) holds 20k-18..20k+1; anything else is page 1.
// Only comparisons on the counter: no arithmetic that could overflow at the 32-bit extremes.
constexpr std::int32_t PageFor(std::int32_t counter, std::int32_t pages) {
  if (counter >= 1 && counter <= 21) return 1;
  for (std::int32_t k = 2; k <= pages; ++k)
    if (counter >= 20 * k - 18 && counter <= 20 * k + 1) return k;
  return 1;
}

// "Tevel" for page 1, "Tevel 7" for page 7.
std::string PageSceneName(std::string_view prefix, std::int32_t page);

// Every page scene the game can route to: each category's pages (240 names).
std::vector<std::string> AllPageSceneNames();

// The entry components, one per row of the category table that names one ("StartScene18"): each
// loads the save file and opens the page of its category's progress, among all its pages.
class EntrySceneMove : public engine::Component {
 public:
  void LevelSceneMove();

 protected:
  explicit EntrySceneMove(const Category& category) : category_(category) {}

 private:
  friend struct EntryRegistrar;
  const Category& category_;
  SaveNLoad* theSaveNLoad = nullptr;
};

template <std::size_t Row>
class EntryScene final : public EntrySceneMove {
 public:
  EntryScene() : EntrySceneMove(kCategories[Row]) {}
};

// Registers DirectScript and every entry component under its name.
void RegisterPageRouting(engine::Registry& registry);

}  // namespace game
