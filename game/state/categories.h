// The category table: every fact of a category in one row of plain data, and the sixteen
// progress counters it names. The save fields, the lock counters, the reset, the page scene
// names and counts, the entry components and the level clear are all derived from it; adding a
// category is one counter and one row here (CONVENTIONS.md).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace game {

// The progress counters: the number of the next level to solve in each category. They start at
// 1; the game's state (game/state/game_state.h) carries them beside the wallet and the timers,
// and the category table names each by its member.
struct ProgressCounters {
  std::int32_t count = 1;
  std::int32_t count2 = 1;
  std::int32_t count34 = 1;
  std::int32_t count56 = 1;
  std::int32_t count78 = 1;
  std::int32_t count9 = 1;
  std::int32_t count18 = 1;
  std::int32_t count8 = 1;
  std::int32_t count0 = 1;
  std::int32_t count02 = 1;
  std::int32_t count034 = 1;
  std::int32_t count056 = 1;
  std::int32_t count078 = 1;
  std::int32_t count09 = 1;
  std::int32_t count018 = 1;
  std::int32_t count08 = 1;
};

// How many page scenes a category has and a back operation routes among.
inline constexpr std::int32_t kPageCount = 13;
inline constexpr std::int32_t kLongPageCount = 58;  // "Aevel": the long category's entry

struct Category {
  // The code a level's `verzioncode` and a scene's `mycode` carry. 0 for the two categories that
  // no code selects (a scene whose code is 0 belongs to code 1, like every unlisted code).
  std::int32_t code;
  std::int32_t ProgressCounters::*counter;  // the counter in a game's state: state.*counter
  std::string_view counterName;  // the counter's name: its key in the save file and in drive
  std::string_view levelClear;   // the name of the level-clear operation that raises it
  std::string_view prefix;       // the first page scene's name; empty: the category has no pages
  std::int32_t pages;            // its page scenes, all reached by the entry component
  std::int32_t backPages;        // the pages a back operation routes among
  std::string_view entry;        // the registered entry component; empty: none
  bool lockedByCode;             // LevelLockOff's `code` selects it (the seven main codes)
  bool reset;                    // Reset1 starts it over
  std::int32_t savePosition;     // its key's place in the save file; meso is 1 and hint 2

  bool HasCode() const { return code != 0; }
  bool HasPages() const { return !prefix.empty(); }
};

// The fourteen coded categories by code, then the two without a code. The columns follow
// Category: code, counter, its name, level clear, prefix, pages, back pages, entry component,
// lockedByCode, reset, savePosition.
using C = ProgressCounters;
// clang-format off
inline constexpr std::array<Category, 16> kCategories{{
    {1,    &C::count,    "count",    "AllCount",    "Level",  kPageCount,     kPageCount, "StartScene",   true,  true,  3},
    {8,    &C::count8,   "count8",   "AllCount8",   "Oevel",  kPageCount,     kPageCount, "StartScene8",  true,  true,  9},
    {9,    &C::count9,   "count9",   "AllCount9",   "Nevel",  kPageCount,     kPageCount, "StartScene9",  true,  true,  8},
    {18,   &C::count18,  "count18",  "AllCount18",  "Aevel",  kLongPageCount, kPageCount, "StartScene18", true,  true,  10},
    {34,   &C::count34,  "count34",  "AllCount34",  "Tevel",  kPageCount,     kPageCount, "StartScene34", true,  true,  5},
    {56,   &C::count56,  "count56",  "AllCount56",  "Fevel",  kPageCount,     kPageCount, "StartScene56", true,  true,  6},
    {78,   &C::count78,  "count78",  "AllCount78",  "Gevel",  kPageCount,     kPageCount, "StartScene78", true,  true,  7},
    {101,  &C::count0,   "count0",   "AllCount0",   "0Level", kPageCount,     kPageCount, "",             false, false, 11},
    {108,  &C::count08,  "count08",  "AllCount08",  "0Oevel", kPageCount,     kPageCount, "",             false, false, 17},
    {109,  &C::count09,  "count09",  "AllCount09",  "0Nevel", kPageCount,     kPageCount, "",             false, false, 16},
    {1018, &C::count018, "count018", "AllCount018", "0Aevel", kPageCount,     kPageCount, "",             false, false, 18},
    {1034, &C::count034, "count034", "AllCount034", "0Tevel", kPageCount,     kPageCount, "",             false, false, 13},
    {1056, &C::count056, "count056", "AllCount056", "0Fevel", kPageCount,     kPageCount, "",             false, false, 14},
    {1078, &C::count078, "count078", "AllCount078", "0Gevel", kPageCount,     kPageCount, "",             false, false, 15},
    {0,    &C::count2,   "count2",   "AllCount2",   "evel",   kPageCount,     kPageCount, "Start2Scene",  false, false, 4},
    {0,    &C::count02,  "count02",  "AllCount02",  "",       0,              0,          "",             false, false, 12},
}};
// clang-format on

// The save file holds meso, hint and then every counter once, each at its own place.
constexpr bool SavePositionsAreDistinct() {
  std::array<bool, kCategories.size() + 3> taken{};
  for (const Category& row : kCategories) {
    auto at = static_cast<std::size_t>(row.savePosition);
    if (at < 3 || at >= taken.size() || taken[at]) return false;
    taken[at] = true;
  }
  return true;
}
static_assert(SavePositionsAreDistinct(), "two counters share a place in the save file");

// Each row advances a counter of its own.
constexpr bool CountersAreDistinct() {
  for (std::size_t i = 0; i < kCategories.size(); ++i)
    for (std::size_t j = i + 1; j < kCategories.size(); ++j)
      if (kCategories[i].counter == kCategories[j].counter) return false;
  return true;
}
static_assert(CountersAreDistinct(), "two categories share a progress counter");

// The row of a code; every code that the table does not list acts as code 1.
constexpr const Category& CategoryFor(std::int32_t code) {
  for (const Category& row : kCategories)
    if (row.HasCode() && row.code == code) return row;
  return kCategories[0];
}

// The row whose first page scene is `prefix`; nullptr when no category has it.
constexpr const Category* CategoryByPrefix(std::string_view prefix) {
  for (const Category& row : kCategories)
    if (row.HasPages() && row.prefix == prefix) return &row;
  return nullptr;
}

// The row of a counter by name; a name the table lacks does not compile where it is a constant.
consteval const Category& CategoryByCounter(std::string_view counterName) {
  for (const Category& row : kCategories)
    if (row.counterName == counterName) return row;
  throw "no category counts with this name";
}

// The category with pages that no code selects ("evel"): its components fix it by name.
inline constexpr const Category& kUncodedCategory = CategoryByCounter("count2");

}  // namespace game
