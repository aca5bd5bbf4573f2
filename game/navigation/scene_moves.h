// The controls' moves between scenes other than the routing by progress: to a fixed scene, to
// a scene whose name the scene sets, and the moves that load (or save and load) the save file
// first so that the scene they open sees the stored state.
#pragma once

#include <string>

#include "engine/object.h"

namespace engine {
class Registry;
}

namespace game {

class SaveNLoad;

class StartSceneMove : public engine::Component {
 public:
  void Startscenemove();
  static void Reflect(engine::Registry& registry);
};

class SelectSceneMove : public engine::Component {
 public:
  void Startscenemove();
  static void Reflect(engine::Registry& registry);
};

class SelectScene1 : public engine::Component {
 public:
  void LevelSceneMove();
  static void Reflect(engine::Registry& registry);

 private:
  SaveNLoad* theSaveNLoad = nullptr;
};

// Into the shop with the wallet in memory: it is written first, so the load that follows
// reads the same values back instead of dropping them.
class ShopMove : public engine::Component {
 public:
  void Shopmove();
  static void Reflect(engine::Registry& registry);

 private:
  SaveNLoad* theSaveNLoad = nullptr;
};

// Into the shop with the stored wallet: a change in memory that was never saved is dropped.
class ShopSceneMove : public engine::Component {
 public:
  void Shopscenemove();
  static void Reflect(engine::Registry& registry);

 private:
  SaveNLoad* theSaveNLoad = nullptr;
};

class MainToLevelMove : public engine::Component {
 public:
  void MainAsLevelMove();
  static void Reflect(engine::Registry& registry);
};

class SwordMain : public engine::Component {
 public:
  void Sword();
  static void Reflect(engine::Registry& registry);
};

class SceneMove : public engine::Component {
 public:
  std::string sname;
  void Startscenemove();
  static void Reflect(engine::Registry& registry);
};

class NextLevel : public engine::Component {
 public:
  std::string Scenename;
  void NextScene();
  static void Reflect(engine::Registry& registry);
};

class PageMove : public engine::Component {
 public:
  std::string Page;
  void NextPage();
  static void Reflect(engine::Registry& registry);
};

class Level1ToMainMove : public engine::Component {
 public:
  std::string scenename;
  void LvMove();
  static void Reflect(engine::Registry& registry);
};

}  // namespace game
