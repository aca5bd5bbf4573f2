#include "game/navigation/loading_scene.h"

#include "engine/engine.h"
#include "engine/registry.h"
#include "engine/widgets.h"
#include "game/state/game_state.h"

namespace game {

void LoadingScene::LoadScene(engine::Engine& engine, const std::string& sceneName) {
  // Going on to a scene the build lacks would strand the player on the loading screen for good.
  // The engine's refusal of that name logs it and leaves the player where they are, and the
  // name is not kept, so a loading scene already on its way goes on to the earlier target.
  if (!engine.HasScene(sceneName)) {
    engine.LoadScene(sceneName);
    return;
  }
  State(engine).nextscene = sceneName;
  engine.LoadScene("Loading");
}

void LoadingScene::Start() {
  engine().StartRoutine(*this, LoadSceneProcess());
}

engine::Routine LoadingScene::LoadSceneProcess() {
  auto load = engine().LoadSceneAsync(State(engine()).nextscene);
  load->allowSceneActivation = true;
  co_await engine::NextFrame{};
}

void LoadingScene::Reflect(engine::Registry& registry) {
  registry.Add<LoadingScene>("LoadingScene").Field("progressBar", &LoadingScene::progressBar);
}

void SceneLoadTest::LvMove() {
  LoadingScene::LoadScene(engine(), scenename);
}

void SceneLoadTest::Reflect(engine::Registry& registry) {
  registry.Add<SceneLoadTest>("SceneLoadTest")
      .Field("scenename", &SceneLoadTest::scenename)
      .Op("LvMove", &SceneLoadTest::LvMove);
}

}  // namespace game
