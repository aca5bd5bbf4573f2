// The letters that the window's chain of fonts draws (NanumGothic, then Noto Sans and its
// scripts: frontend/sdl/font_file.h), as ranges of code points in order. The build makes the
// table from the fonts fontconfig finds (tools/font_coverage.cpp), so that `tovi check` needs
// neither fontconfig nor the window.
#pragma once

#include <span>

namespace check {

struct LetterRange {
  char32_t first, last;
};

extern const std::span<const LetterRange> kChainLetters;

// What messages call the chain.
inline constexpr const char* kFontChainName = "NanumGothic, then Noto Sans and its scripts";

bool ChainDraws(char32_t code);

}  // namespace check
