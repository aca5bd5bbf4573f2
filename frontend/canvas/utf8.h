// Steps over UTF-8 code points, so that editing and wrapping never split a Hangul syllable.
// Bytes that are not valid UTF-8 count one each, so a stray byte can still be deleted.
#pragma once

#include <cstddef>
#include <string_view>

namespace frontend::canvas {

constexpr bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xc0) == 0x80;
}

// The index just after the code point that starts at `i` (i < text.size()).
constexpr std::size_t NextCodePoint(std::string_view text, std::size_t i) {
  std::size_t next = i + 1;
  while (next < text.size() && IsContinuationByte(text[next]) && next - i < 4) ++next;
  return next;
}

// The index where the code point that ends at `i` starts (i > 0).
constexpr std::size_t PreviousCodePoint(std::string_view text, std::size_t i) {
  std::size_t previous = i - 1;
  while (previous > 0 && IsContinuationByte(text[previous]) && i - previous < 4) --previous;
  return previous;
}

}  // namespace frontend::canvas
