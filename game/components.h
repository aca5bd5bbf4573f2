// Registers every game component with the engine's type registry, so that scenes can hold them.
#pragma once

namespace engine {
class Registry;
}

namespace game {

void RegisterGameComponents(engine::Registry& registry);

}  // namespace game
