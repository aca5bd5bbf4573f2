// The window's text renderer opens each font file once and sets it to the size and weight of each
// text: what it measures and draws must not depend on the texts that came before.
#include <gtest/gtest.h>

#include <vector>

#include "window_fixture.h"

namespace {

using window_testing::WindowFixture;

struct Measured {
  int width, ascent, lineHeight, lineWidth, lineTall;
  friend bool operator==(const Measured&, const Measured&) = default;
};

struct SizeCase {
  const char* name;
  int pixelSize;
  bool bold;
};

const SizeCase kSizes[] = {
    {"a caption", 14, false}, {"a button", 28, true},       {"a title", 64, false},
    {"body text", 22, false}, {"a bold caption", 14, true}, {"a bold title", 64, true},
};

class TextRendererSizes : public WindowFixture {
 protected:
  Measured Measure(const SizeCase& c) {
    frontend::sdl::TextRenderer& text = window_->text();
    const frontend::sdl::TextBlock& line = text.PlainLine("Seoul 서울", c.pixelSize, 0xffffffff);
    return {text.Width("Tovi Quiz 퀴즈", c.pixelSize, c.bold), text.Ascent(c.pixelSize, c.bold),
            text.LineHeight(c.pixelSize, c.bold), line.width,
            line.pieces.empty() ? 0 : line.pieces.front().place.h};
  }
};

TEST_F(TextRendererSizes, EachSizeAndWeightMeasuresAsItDoesAlone) {
  std::vector<Measured> alone;
  for (const SizeCase& c : kSizes) {
    Open();
    alone.push_back(Measure(c));
  }
  // One window, every size after every other, forwards and back.
  Open();
  for (int pass = 0; pass < 2; ++pass)
    for (std::size_t i = 0; i < std::size(kSizes); ++i) {
      std::size_t at = pass == 0 ? i : std::size(kSizes) - 1 - i;
      SCOPED_TRACE(kSizes[at].name);
      EXPECT_EQ(Measure(kSizes[at]), alone[at]);
    }
  // And the sizes are what they say: a larger text is wider and taller, bold wider.
  EXPECT_LT(alone[0].width, alone[3].width);
  EXPECT_LT(alone[3].lineHeight, alone[2].lineHeight);
  EXPECT_LT(alone[0].width, alone[4].width);
  EXPECT_LT(alone[2].width, alone[5].width);
}

}  // namespace
