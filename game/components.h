// Registers every game component with the engine's type registry, so that scenes can hold them.
#pragma once

namespace engine {
class Registry;
}

namespace game {

void RegisterGameComponents(engine::Registry& registry);

// Puts every process-wide value of the game back to what a fresh process holds: the state, the
// record of the save file's first load, the loading scene's target and the registered music.
// For tests and tools that run many games in one process.
void ResetProcessState();

}  // namespace game
