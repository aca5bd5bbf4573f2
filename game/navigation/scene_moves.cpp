/*
 * Each operation here asks the engine for one scene, named either in the code or by a text field
 * the scene fills in. The moves that hold a SaveNLoad call it before the scene request, and that
 * order decides which state the next scene finds. Each Reflect registers its type, fields and
 * operations under the names that scenes use, so renaming a string there breaks the scenes that
 * refer to it.
 */
#include "game/navigation/scene_moves.h"

#include "engine/engine.h"
#include "engine/registry.h"
#include "game/state/save_n_load.h"

namespace game {

void StartSceneMove::Startscenemove() {
  engine().LoadSceneAsync("Start");
}

// Shares its operation name with StartSceneMove and SceneMove; the component type a control is
// bound to decides where it leads.
void SelectSceneMove::Startscenemove() {
  engine().LoadSceneAsync("Select");
}

void SelectScene1::LevelSceneMove() {
  // The scene must have set theSaveNLoad, which starts null and is used here without a check.
  theSaveNLoad->LoadData();
  engine().LoadScene("Select");
}

void ShopMove::Shopmove() {
  // Save must come before load. With 900 coins in memory and 100 in the file, loading first would
  // bring back the 100.
  theSaveNLoad->SaveData();
  theSaveNLoad->LoadData();
  engine().LoadSceneAsync("Shop");
}

void ShopSceneMove::Shopscenemove() {
  // No save precedes this load, which is the whole difference from ShopMove.
  theSaveNLoad->LoadData();
  engine().LoadScene("Shop");
}

void MainToLevelMove::MainAsLevelMove() {
  engine().LoadScene("Level");
}

void SwordMain::Sword() {
  engine().LoadScene("Sword");
}

void SceneMove::Startscenemove() {
  // The name is passed on unchecked, and it stays empty until the scene sets the field.
  engine().LoadSceneAsync(sname);
}

void NextLevel::NextScene() {
  engine().LoadSceneAsync(Scenename);
}

void PageMove::NextPage() {
  engine().LoadSceneAsync(Page);
}

void Level1ToMainMove::LvMove() {
  engine().LoadSceneAsync(scenename);
}

void StartSceneMove::Reflect(engine::Registry& registry) {
  registry.Add<StartSceneMove>("StartSceneMove")
      .Op("Startscenemove", &StartSceneMove::Startscenemove);
}

void SelectSceneMove::Reflect(engine::Registry& registry) {
  registry.Add<SelectSceneMove>("SelectSceneMove")
      .Op("Startscenemove", &SelectSceneMove::Startscenemove);
}

// Reflect is a member, so it can name the private theSaveNLoad; the same holds for both shop
// moves.
void SelectScene1::Reflect(engine::Registry& registry) {
  registry.Add<SelectScene1>("SelectScene1")
      .Field("theSaveNLoad", &SelectScene1::theSaveNLoad)
      .Op("LevelSceneMove", &SelectScene1::LevelSceneMove);
}

void ShopMove::Reflect(engine::Registry& registry) {
  registry.Add<ShopMove>("ShopMove")
      .Field("theSaveNLoad", &ShopMove::theSaveNLoad)
      .Op("Shopmove", &ShopMove::Shopmove);
}

void ShopSceneMove::Reflect(engine::Registry& registry) {
  registry.Add<ShopSceneMove>("ShopSceneMove")
      .Field("theSaveNLoad", &ShopSceneMove::theSaveNLoad)
      .Op("Shopscenemove", &ShopSceneMove::Shopscenemove);
}

void MainToLevelMove::Reflect(engine::Registry& registry) {
  registry.Add<MainToLevelMove>("MainToLevelMove")
      .Op("MainAsLevelMove", &MainToLevelMove::MainAsLevelMove);
}

void SwordMain::Reflect(engine::Registry& registry) {
  registry.Add<SwordMain>("SwordMain").Op("Sword", &SwordMain::Sword);
}

void SceneMove::Reflect(engine::Registry& registry) {
  registry.Add<SceneMove>("SceneMove")
      .Field("sname", &SceneMove::sname)
      .Op("Startscenemove", &SceneMove::Startscenemove);
}

void NextLevel::Reflect(engine::Registry& registry) {
  registry.Add<NextLevel>("NextLevel")
      .Field("Scenename", &NextLevel::Scenename)
      .Op("NextScene", &NextLevel::NextScene);
}

void PageMove::Reflect(engine::Registry& registry) {
  registry.Add<PageMove>("PageMove")
      .Field("Page", &PageMove::Page)
      .Op("NextPage", &PageMove::NextPage);
}

void Level1ToMainMove::Reflect(engine::Registry& registry) {
  registry.Add<Level1ToMainMove>("Level1ToMainMove")
      .Field("scenename", &Level1ToMainMove::scenename)
      .Op("LvMove", &Level1ToMainMove::LvMove);
}

}  // namespace game
