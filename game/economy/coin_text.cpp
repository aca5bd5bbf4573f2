#include "game/economy/coin_text.h"

namespace game {

std::string Grouped(std::int64_t amount) {
  // Through the unsigned magnitude, so that the most negative amount has one too.
  const bool negative = amount < 0;
  std::uint64_t magnitude =
      negative ? ~static_cast<std::uint64_t>(amount) + 1 : static_cast<std::uint64_t>(amount);
  std::string digits = std::to_string(magnitude);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return negative ? "-" + out : out;
}

std::string ToviCoins(std::int64_t amount) {
  return Grouped(amount) + (amount == 1 ? " Tovi Coin" : " Tovi Coins");
}

}  // namespace game
