// Tells, beside an offer that costs coins, what pressing it will do before it is pressed: the
// coins the wallet still lacks ("You need 700 more Tovi Coins"), with the ad offer that pays
// (`topup`) shown beside it, or what the wallet keeps ("You will have 900 Tovi Coins left").
// It follows the wallet every frame and trades nothing: pressing a short offer still meets the
// trade's own refusal. The scene lays the note out beside the ad offer; alone, it takes its whole
// row, centred, so that it reads on one line.
#pragma once

#include <cstdint>
#include <string>

#include "engine/object.h"
#include "engine/widgets.h"

namespace engine {
class Registry;
}  // namespace engine

namespace game {

class PriceNote : public engine::Component {
 public:
  std::int32_t price = 0;
  engine::Label* note = nullptr;
  engine::Object* topup = nullptr;

  // What the note says with `meso` in the wallet; the test is the trades' own (signed, equality
  // pays).
  static std::string Text(std::int32_t meso, std::int32_t price);

  // On waking too, so that the note is right in the first frame its popup shows.
  void Awake() override;
  void Update() override { Follow(); }
  static void Reflect(engine::Registry& registry);

 private:
  void Follow();

  // The note's width and alignment as the scene has them beside the ad offer.
  float besideWidth_ = 0;
  engine::Align besideAlign_{};
};

}  // namespace game
