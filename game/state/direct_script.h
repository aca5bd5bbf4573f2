// The process-wide game state (wallet, the sixteen progress counters of the category table,
// three feedback timers) and the DirectScript component that carries the back navigation of a
// level scene.
#pragma once

#include <cstdint>

#include "engine/object.h"
#include "game/state/categories.h"

namespace engine {
class Registry;
}

namespace game {

// Integer arithmetic of the wallet and the counters wraps at 32 bits, as two's complement
// integers do; signed overflow itself must never happen in C++.
constexpr std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// The frame rate the game asks for, whenever a DirectScript or an Fps wakes.
inline constexpr int kTargetFrameRate = 30;

class DirectScript : public engine::Component, public ProgressCounters {
 public:
  // Feedback timers: idle at 0, started by setting 1, lowered only by the feedback label.
  static inline float yesanswer = 0;
  static inline float noanswer = 0;
  static inline float nomoney = 0;
  // Coins ("Tovi Coins") and hint items. The progress counters come from ProgressCounters.
  static inline std::int32_t meso = 1000;
  static inline std::int32_t hint = 0;

  // The level-clear operation of a category (its row names it): starts the success message and
  // moves the category's counter on.
  static void LevelClear(const Category& category);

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

}  // namespace game
