// Which page scene a progress counter selects, the names of all page scenes, and the entry
// components that load the save file and open a category's page by progress.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"
#include "game/state/direct_script.h"

namespace engine {
class Registry;
}

namespace game {

class SaveNLoad;

constexpr std::int32_t kPageCount = 13;
constexpr std::int32_t kLongPageCount = 58;  // category 18's entry reaches this many pages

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

// Every page scene the game can route to: pages 1..13 of the fifteen prefixes and
// "Aevel 14".."Aevel 58", 240 names.
std::vector<std::string> AllPageSceneNames();

// The eight entry components differ only in their category and page count.
class EntryScene : public engine::Component {
 public:
  void LevelSceneMove();

 protected:
  EntryScene(const Category& category, std::int32_t pages) : category_(category), pages_(pages) {}
  template <class T>
  static void ReflectAs(engine::Registry& registry, const char* name);

 private:
  const Category& category_;
  std::int32_t pages_;
  SaveNLoad* theSaveNLoad = nullptr;
};

struct StartScene : EntryScene {
  StartScene() : EntryScene(CategoryFor(1), kPageCount) {}
};
struct Start2Scene : EntryScene {
  Start2Scene() : EntryScene(UncodedCategory(), kPageCount) {}
};
struct StartScene8 : EntryScene {
  StartScene8() : EntryScene(CategoryFor(8), kPageCount) {}
};
struct StartScene9 : EntryScene {
  StartScene9() : EntryScene(CategoryFor(9), kPageCount) {}
};
struct StartScene18 : EntryScene {
  StartScene18() : EntryScene(CategoryFor(18), kLongPageCount) {}
};
struct StartScene34 : EntryScene {
  StartScene34() : EntryScene(CategoryFor(34), kPageCount) {}
};
struct StartScene56 : EntryScene {
  StartScene56() : EntryScene(CategoryFor(56), kPageCount) {}
};
struct StartScene78 : EntryScene {
  StartScene78() : EntryScene(CategoryFor(78), kPageCount) {}
};

void RegisterPageRouting(engine::Registry& registry);

}  // namespace game
