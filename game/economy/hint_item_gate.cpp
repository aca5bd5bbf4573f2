/*
 * Derives the cover's visibility from the hint count in the game state, writing only on change.
 */
#include "game/economy/hint_item_gate.h"

#include "engine/engine.h"
#include "engine/registry.h"
#include "game/state/game_state.h"

namespace game {

void HintItemGate::Follow() {
  if (!cover) return;
  // A count below zero shows the cover too.
  const bool none = State(engine()).hint <= 0;
  if (cover->activeSelf() != none) cover->SetActive(none);
}

void HintItemGate::Reflect(engine::Registry& registry) {
  registry.Add<HintItemGate>("HintItemGate").Field("cover", &HintItemGate::cover);
}

}  // namespace game
