// Colours as the game holds them (0xRRGGBBAA) and as scene files and label markup write them
// ("#rrggbb" or "#rrggbbaa"): the one reader of the written form and the one mixer of two
// colours (a pressed control's shade, text drawn over what lies behind it).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// 0xRRGGBBAA
using Color = std::uint32_t;

// "#" and six or eight hexadecimal digits of either case; six are opaque. Nothing else: no
// short forms, no names, no spaces.
std::optional<Color> ParseHexColor(std::string_view text);

// `color` moved `amount` (0 to 1) of the way to `toward`, channel by channel, rounded to the
// nearest step; the alpha stays `color`'s.
Color Mix(Color color, Color toward, float amount);

}  // namespace engine
