// How the game writes an amount in its own texts: digits grouped in threes with commas
// ("1,000", "-2,500"), the way the ad offer's caption writes its reward. The counters are the
// exception: they show the wallet's bare digits ("x 1000").
#pragma once

#include <cstdint>
#include <string>

namespace game {

std::string Grouped(std::int64_t amount);
// "1,000 Tovi Coins", "1 Tovi Coin".
std::string ToviCoins(std::int64_t amount);

}  // namespace game
