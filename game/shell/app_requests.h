// Controls that ask the platform for something: quitting the game, and opening the store
// pages of the three sibling apps. The addresses belong to the level pack; the scene sets them.
#pragma once

#include <string>

#include "engine/object.h"

namespace engine {
class Registry;
}

namespace game {

class GameOut : public engine::Component {
 public:
  void GameQuit();
  static void Reflect(engine::Registry& registry);
};

class URL : public engine::Component {
 public:
  std::string toviappEightUrl;
  std::string kelvoappUrl;
  std::string sorniappUrl;

  void ToviappEight();
  void Kelvoapp();
  void Sorniapp();
  static void Reflect(engine::Registry& registry);

 private:
  void Open(const std::string& address, const char* operation, const char* field);
};

}  // namespace game
