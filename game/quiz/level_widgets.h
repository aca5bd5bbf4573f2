// The small widgets around a level: the coin and hint-item counters, the level caption, the
// answer/hint image pair, the guide popup and the element pinned to one place. None of them
// changes game state.
#pragma once

#include <string>

#include "engine/object.h"

namespace engine {
class Registry;
}

namespace game {

// Shows the coins, not the hint items, whatever its name says; follows the wallet live.
class HintCount : public engine::Component {
 public:
  void Update() override;
  static void Reflect(engine::Registry& registry);
};

// Shows the hint items; follows the wallet live.
class UseHint : public engine::Component {
 public:
  void Update() override;
  static void Reflect(engine::Registry& registry);
};

class LevelText : public engine::Component {
 public:
  std::string islevel;

  void Start() override;
  static void Reflect(engine::Registry& registry);
};

// Switches the upper-right image pair between the answer and the hint picture.
class RightUpHinyAns : public engine::Component {
 public:
  engine::Object* ansimage = nullptr;
  engine::Object* hintimage = nullptr;

  void HintChange();
  void AnsChange();
  static void Reflect(engine::Registry& registry);
};

class Guide : public engine::Component {
 public:
  engine::Object* popupguide = nullptr;

  void PopupGuide();
  static void Reflect(engine::Registry& registry);
};

// Pins its object to the same world position on every screen.
class Hint1Position : public engine::Component {
 public:
  void Start() override;
  static void Reflect(engine::Registry& registry);

 private:
  void Move();
};

}  // namespace game
