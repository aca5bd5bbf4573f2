#include "game/state/game_state.h"

#include <stdexcept>

namespace game {

void GameState::LevelClear(const Category& category) {
  yesanswer = 1.0f;
  Counter(category) = WrapAdd(Counter(category), 1);
}

std::int32_t GameState::PlusMeso(std::int32_t plusmeso) {
  meso = WrapAdd(meso, plusmeso);
  return meso;
}

GameState& State(engine::Engine& engine) {
  // Only the game attaches a state, and it attaches its own.
  auto* state = static_cast<GameState*>(engine.gameState());
  if (!state)
    throw std::logic_error(
        "a game component ran in an engine without a game state; attach a game::GameState to "
        "the engine (Engine::SetGameState) before its first scene");
  return *state;
}

}  // namespace game
