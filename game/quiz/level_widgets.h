// The small widgets around a level: the coin and hint-item counters, the level caption, the
// answer/hint image pair, the guide popup and the element pinned to one place. None of them
// changes game state.
#pragma once

#include <cstdint>
#include <string>

#include "engine/object.h"

namespace engine {
class Registry;
}

namespace game {

// Shows the coins, not the hint items, whatever its name says; follows the wallet live. The
// counter shows the wallet exactly; a change while the scene runs (a clear pays, an ad pays, a
// purchase spends) also shows as a short-lived sign beside it ("+50", "-800"), unless the player
// has reduced motion.
class HintCount : public engine::Component {
 public:
  static constexpr float kSignSeconds = 1.2f;
  static constexpr std::uint32_t kGainColor = 0x8ee08eff;   // on navy and night
  static constexpr std::uint32_t kSpendColor = 0xff8a80ff;  // on navy and night

  void Update() override;
  bool WantsFrames() const override { return signLeft_ > 0; }
  static void Reflect(engine::Registry& registry);

 private:
  bool seen_ = false;
  std::int32_t shown_ = 0;  // the wallet at the end of the previous frame
  float signLeft_ = 0;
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
