// The way to a scene through the loading scene: the name to reach is kept in the game's state
// (GameState::nextscene), the loading scene opens at once, and once it starts it asks for the
// target and lets it replace the loading scene as soon as it has loaded.
#pragma once

#include <string>

#include "engine/object.h"
#include "engine/routine.h"

namespace engine {
class Engine;
class Image;
class Registry;
}  // namespace engine

namespace game {

class LoadingScene : public engine::Component {
 public:
  // The engine handle is explicit because no scene component is at hand for a static call.
  static void LoadScene(engine::Engine& engine, const std::string& sceneName);

  void Start() override;
  static void Reflect(engine::Registry& registry);

 private:
  engine::Routine LoadSceneProcess();
  // The scene's progress picture; it stays as the scene drew it, since no load is followed.
  engine::Image* progressBar = nullptr;
};

class SceneLoadTest : public engine::Component {
 public:
  std::string scenename;
  void LvMove();
  static void Reflect(engine::Registry& registry);
};

}  // namespace game
