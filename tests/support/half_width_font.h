// A made-up font for laying text out without one: every code point half its pixel size wide,
// lines as tall as the size, so that a test can work out where each character lands.
#pragma once

#include <cstddef>
#include <string_view>

#include "engine/utf8.h"
#include "frontend/canvas/rich_text.h"

namespace testing_support {

class HalfWidthFont : public frontend::canvas::TextMeasure {
 public:
  int Width(std::string_view utf8, int pixelSize, bool) override {
    int codePoints = 0;
    for (std::size_t i = 0; i < utf8.size(); i = engine::NextCodePoint(utf8, i)) ++codePoints;
    return codePoints * (pixelSize / 2);
  }
  int Ascent(int pixelSize, bool) override { return pixelSize * 4 / 5; }
  int LineHeight(int pixelSize, bool) override { return pixelSize; }
};

}  // namespace testing_support
