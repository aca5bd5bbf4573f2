/*
 * Reads colours from text and blends two of them, both on packed 32-bit values.
 */
#include "engine/color.h"

#include <cmath>

namespace engine {

std::optional<Color> ParseHexColor(std::string_view text) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
  Color value = 0;
  for (char c : text.substr(1)) {
    int digit = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
    if (digit < 0) return std::nullopt;
    value = value << 4 | static_cast<Color>(digit);
  }
  // Six digits leave the low byte free for alpha: "#102030" becomes 0x102030ff.
  return text.size() == 7 ? value << 8 | 0xff : value;
}

Color Mix(Color color, Color toward, float amount) {
  Color out = color & 0xff;
  for (int shift : {24, 16, 8}) {
    double from = static_cast<double>((color >> shift) & 0xff);
    double to = static_cast<double>((toward >> shift) & 0xff);
    // An amount outside 0 to 1 could spill into other channels. From 0 to 255 at 0.5 gives 127.5,
    // rounded to 128.
    out |= static_cast<Color>(std::lround(from + (to - from) * static_cast<double>(amount)))
           << shift;
  }
  return out;
}

}  // namespace engine
