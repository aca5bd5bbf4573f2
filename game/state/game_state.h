// The rules' state of one game: the wallet, the sixteen progress counters of the category table,
// the three feedback timers, the loading scene's target, the music that plays on and what the
// game knows of its save file. Its owner (the session, a test) attaches it to the game's engine,
// through which every component reaches it; two engines of one process play two games.
#pragma once

#include <cstdint>
#include <string>

#include "engine/engine.h"
#include "game/state/categories.h"
#include "game/state/save_machine.h"

namespace game {

class BGM;

// Integer arithmetic of the wallet and the counters wraps at 32 bits, as two's complement
// integers do; signed overflow itself must never happen in C++.
constexpr std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

class GameState : public engine::GameStateBase, public ProgressCounters {
 public:
  // Feedback timers: idle at 0, started by setting 1, lowered only by the feedback label.
  float yesanswer = 0;
  float noanswer = 0;
  // Coins ("Tovi Coins") and hint items. The progress counters come from ProgressCounters.
  std::int32_t meso = 1000;
  std::int32_t hint = 0;
  float nomoney = 0;

  // The scene that the loading scene goes on to: the last name given to LoadingScene::LoadScene.
  std::string nextscene;
  // The music that plays on across scenes: empty until the first BGM wakes, then never cleared.
  BGM* background = nullptr;

  // What the game knows of its save file, and whether it holds progress the file lacks; every
  // save and load goes through it.
  SaveFileMachine saveFile;

  // The level-clear operation of a category (its row names it): starts the success message and
  // moves the category's counter on.
  void LevelClear(const Category& category);

  // Adds coins to the wallet; the new balance.
  std::int32_t PlusMeso(std::int32_t plusmeso);

  std::int32_t& Counter(const Category& category) { return this->*category.counter; }
  std::int32_t Counter(const Category& category) const { return this->*category.counter; }
};

// The state of the game that `engine` plays; throws std::logic_error when none is attached.
GameState& State(engine::Engine& engine);

}  // namespace game
