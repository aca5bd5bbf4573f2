/*
 * Turns the wallet's coins and a price into the note's wording, the top-up's visibility and the
 * note's layout. Awake must record the scene's layout before the first Follow, which may overwrite
 * it.
 */
#include "game/economy/price_note.h"

#include "engine/engine.h"
#include "engine/registry.h"
#include "engine/widgets.h"
#include "game/economy/coin_text.h"
#include "game/state/game_state.h"

namespace game {

std::string PriceNote::Text(std::int32_t meso, std::int32_t price) {
  // In 64 bits: the difference of two 32-bit amounts may not fit in 32.
  const std::int64_t left = std::int64_t{meso} - price;
  // 300 coins against a price of 1000 give -700, worded as 700 more; equal amounts give 0 and
  // count as enough.
  if (left < 0)
    return "You need " + Grouped(-left) + " more " + (left == -1 ? "Tovi Coin" : "Tovi Coins");
  return "You will have " + ToviCoins(left) + " left";
}

void PriceNote::Awake() {
  if (note) {
    besideWidth_ = note->object().width;
    besideAlign_ = note->align;
  }
  Follow();
}

void PriceNote::Follow() {
  const std::int32_t meso = State(engine()).meso;
  const bool lacking = meso < price;
  if (topup && topup->activeSelf() != lacking) topup->SetActive(lacking);
  if (!note) return;
  std::string text = Text(meso, price);
  if (note->text() != text) note->SetText(std::move(text));
  engine::Object& box = note->object();
  const engine::Object* row = box.parent();
  if (lacking || !topup || !row) {
    // Restores the recorded layout, since an earlier pass may have widened the note.
    box.width = besideWidth_;
    note->align = besideAlign_;
  } else {
    // The row's width less the note's offset: 600 and 20 give 580.
    box.width = row->width - box.localPosition().x;
    note->align = engine::Align::Center;
  }
}

void PriceNote::Reflect(engine::Registry& registry) {
  registry.Add<PriceNote>("PriceNote")
      .Field("price", &PriceNote::price)
      .Field("note", &PriceNote::note)
      .Field("topup", &PriceNote::topup);
}

}  // namespace game
