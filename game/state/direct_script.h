// The process-wide game state (wallet, sixteen progress counters, three feedback timers), the
// category table that maps a category code to its counter, level-clear operation and pages,
// and the DirectScript component that carries the back navigation of a level scene.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/object.h"

namespace engine {
class Registry;
}

namespace game {

// Integer arithmetic of the wallet and the counters wraps at 32 bits, like the original's
// integers; signed overflow itself must never happen in C++.
constexpr std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// The frame rate the game asks for, whenever a DirectScript or an Fps wakes.
inline constexpr int kTargetFrameRate = 30;

class DirectScript : public engine::Component {
 public:
  // Feedback timers: idle at 0, started by setting 1, lowered only by the feedback label.
  static inline float yesanswer = 0;
  static inline float noanswer = 0;
  // Coins ("Tovi Coins").
  static inline std::int32_t meso = 1000;
  // Progress counters: the number of the next level to solve in each category.
  static inline std::int32_t count = 1;
  static inline std::int32_t count2 = 1;
  // Hint items.
  static inline std::int32_t hint = 0;
  static inline float nomoney = 0;
  static inline std::int32_t count34 = 1;
  static inline std::int32_t count56 = 1;
  static inline std::int32_t count78 = 1;
  static inline std::int32_t count9 = 1;
  static inline std::int32_t count18 = 1;
  static inline std::int32_t count8 = 1;
  static inline std::int32_t count0 = 1;
  static inline std::int32_t count02 = 1;
  static inline std::int32_t count034 = 1;
  static inline std::int32_t count056 = 1;
  static inline std::int32_t count078 = 1;
  static inline std::int32_t count09 = 1;
  static inline std::int32_t count018 = 1;
  static inline std::int32_t count08 = 1;

  // Level-clear operations: start the success message and move one counter on.
  static void AllCount();
  static void AllCount2();
  static void AllCount34();
  static void AllCount56();
  static void AllCount78();
  static void AllCount9();
  static void AllCount18();
  static void AllCount8();
  static void AllCount0();
  static void AllCount02();
  static void AllCount034();
  static void AllCount056();
  static void AllCount078();
  static void AllCount09();
  static void AllCount018();
  static void AllCount08();

  static std::int32_t PlusMeso(std::int32_t plusmeso);

  // Puts every field back to the value it has when the process starts.
  static void ResetToInitialValues();

  // The category code of this scene, for BackMain.
  std::int32_t mycode = 1;

  void Awake() override;
  void BackMain();
  void BackMain2();
  void BackMain34();

  static void Reflect(engine::Registry& registry);
};

// One row of the category table.
struct Category {
  std::int32_t code;        // 0 for the two categories that have no code
  std::int32_t* counter;    // the progress counter in DirectScript
  void (*levelClear)();     // the AllCount operation of that counter
  std::string_view prefix;  // the first page scene; empty where there are no pages
  std::string_view counterName;
};

// The fourteen coded categories, then "evel" (count2) and the page-less count02.
const std::array<Category, 16>& Categories();
// The row of a code; every code that the table does not list acts as code 1.
const Category& CategoryFor(std::int32_t code);
const Category& UncodedCategory();  // count2, "evel"

}  // namespace game
