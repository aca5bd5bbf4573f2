// The label markup and its wrapping, with a made-up font: every code point is half its pixel
// size wide, so widths are easy to count.
#include <gtest/gtest.h>

#include "engine/utf8.h"
#include "frontend/canvas/rich_text.h"

namespace {

using frontend::canvas::LayoutText;
using frontend::canvas::ParseRichText;
using frontend::canvas::TextSpan;
using frontend::canvas::TextStyle;

// Bold text is one pixel wider per code point, so a style that gets lost in layout changes the
// widths. At size 20 a regular code point takes 20 / 2 = 10 pixels and a bold one 11.
class HalfWidthFont : public frontend::canvas::TextMeasure {
 public:
  int Width(std::string_view utf8, int pixelSize, bool bold) override {
    int codePoints = 0;
    // Steps by code point, not by byte, so a Hangul syllable of three UTF-8 bytes counts once and
    // "가나다" is 30 pixels wide at size 20.
    for (std::size_t i = 0; i < utf8.size(); i = engine::NextCodePoint(utf8, i)) ++codePoints;
    return codePoints * (pixelSize / 2 + (bold ? 1 : 0));
  }
  int Ascent(int pixelSize, bool) override { return pixelSize * 4 / 5; }
  int LineHeight(int pixelSize, bool) override { return pixelSize; }
};

// Opaque colour with alpha in the lowest byte, and size 20, so that a regular code point is 10
// pixels wide.
const TextStyle kBase{false, 0x112233ff, 20};

struct ParseCase {
  const char* name;
  const char* markup;
  std::vector<TextSpan> spans;
};

TEST(RichTextParse, SpansFollowTheTags) {
  TextStyle bold = kBase;
  bold.bold = true;
  TextStyle red = kBase;
  // A six-digit colour gets full alpha: #ff0000 becomes 0xff0000ff. The eight-digit case below
  // brings its own alpha, 80.
  red.color = 0xff0000ff;
  TextStyle big = kBase;
  big.size = 40;
  TextStyle boldRed = bold;
  boldRed.color = 0xff0000ff;
  const ParseCase cases[] = {
      {"plain", "Tovi Quiz", {{"Tovi Quiz", kBase}}},
      {"bold", "a <b>b</b> c", {{"a ", kBase}, {"b", bold}, {" c", kBase}}},
      {"colour", "<color=#ff0000>x</color>", {{"x", red}}},
      {"colour with alpha", "<color=#ff000080>x</color>", {{"x", {false, 0xff000080, 20}}}},
      {"size", "<size=40>B</size>ig", {{"B", big}, {"ig", kBase}}},
      {"nested", "<b><color=#ff0000>x</color>y</b>", {{"x", boldRed}, {"y", bold}}},
      {"unknown tag stays text", "<i>x</i>", {{"<i>x</i>", kBase}}},
      {"bad colour stays text", "<color=red>x", {{"<color=red>x", kBase}}},
      {"unclosed bracket", "1 < 2", {{"1 < 2", kBase}}},
      {"stray closing tag", "</b>x", {{"x", kBase}}},
      {"Hangul", "<b>정답</b>입니다", {{"정답", bold}, {"입니다", kBase}}},
  };
  for (const auto& c : cases) {
    auto spans = ParseRichText(c.markup, kBase);
    // Must stop the test here, since the loop below indexes c.spans by the parsed count and would
    // read past its end.
    ASSERT_EQ(spans.size(), c.spans.size()) << c.name;
    for (std::size_t i = 0; i < spans.size(); ++i) {
      EXPECT_EQ(spans[i].text, c.spans[i].text) << c.name << " span " << i;
      EXPECT_EQ(spans[i].style, c.spans[i].style) << c.name << " span " << i;
    }
  }
}

// Rebuilds the text of each line by joining neighbouring runs with the same y. An empty line has
// no run and so leaves no entry, and runs of different sizes on one line differ in y, so this
// suits only markup of a single size.
std::vector<std::string> Lines(const frontend::canvas::TextLayout& layout) {
  std::vector<std::string> lines;
  int lastY = -1;
  for (const auto& run : layout.runs) {
    if (lines.empty() || run.y != lastY) lines.emplace_back();
    lines.back() += run.text;
    lastY = run.y;
  }
  return lines;
}

struct WrapCase {
  const char* name;
  const char* markup;
  int width;  // pixels; each code point is 10 wide at the base size
  std::vector<std::string> lines;
};

TEST(RichTextLayout, WrapsAtSpacesWithinTheWidth) {
  // Widths follow from 10 pixels a code point: "abcde fghij" has 11, so it fits in 110 and breaks
  // at 109, and the space at the break is dropped. In the last case "x " takes 20 and "abcd" 22 +
  // 20 = 42, which makes 62, over 50; the word moves down whole although a tag splits it into two
  // runs.
  const WrapCase cases[] = {
      {"fits", "Type the answer", 200, {"Type the answer"}},
      {"wraps at a space", "Type the answer", 100, {"Type the", "answer"}},
      {"exact fit", "abcde fghij", 110, {"abcde fghij"}},
      {"one short", "abcde fghij", 109, {"abcde", "fghij"}},
      {"line break", "one\ntwo", 200, {"one", "two"}},
      {"empty line keeps its height", "one\n\ntwo", 200, {"one", "two"}},
      {"long word broken between code points", "abcdefghij", 40, {"abcd", "efgh", "ij"}},
      {"long Hangul word", "가나다라마바", 30, {"가나다", "라마바"}},
      {"word across tags", "x <b>ab</b>cd", 50, {"x", "abcd"}},
  };
  HalfWidthFont font;
  for (const auto& c : cases) {
    auto layout = LayoutText(ParseRichText(c.markup, kBase), 1, c.width, engine::Align::Left, font);
    EXPECT_EQ(Lines(layout), c.lines) << c.name;
    // Comparing the text alone would miss a run placed too far right, so each right edge is
    // checked too.
    for (const auto& run : layout.runs)
      EXPECT_LE(run.x + run.width, c.width) << c.name << ": " << run.text << " sticks out";
  }
}

TEST(RichTextLayout, EmptyLinesAddTheirHeight) {
  HalfWidthFont font;
  auto two = LayoutText(ParseRichText("one\ntwo", kBase), 1, 200, engine::Align::Left, font);
  auto three = LayoutText(ParseRichText("one\n\ntwo", kBase), 1, 200, engine::Align::Left, font);
  // Each line is 20 high, so two lines make 40 and the empty one between them brings it to 60.
  // Lines() can't show this.
  EXPECT_EQ(two.height, 40);
  EXPECT_EQ(three.height, 60);
}

TEST(RichTextLayout, AlignsEachLine) {
  HalfWidthFont font;
  struct Case {
    engine::Align align;
    int x;
  };
  // "abc" is 30 wide, which leaves 70 of the 100 pixels free: none of it goes before the text on
  // the left, half (35) in the centre, all 70 on the right.
  for (auto [align, x] : {Case{engine::Align::Left, 0}, Case{engine::Align::Center, 35},
                          Case{engine::Align::Right, 70}}) {
    auto layout = LayoutText(ParseRichText("abc", kBase), 1, 100, align, font);
    ASSERT_EQ(layout.runs.size(), 1u);
    EXPECT_EQ(layout.runs[0].x, x) << static_cast<int>(align);
  }
}

TEST(RichTextLayout, SizesScaleAndShareABaseline) {
  HalfWidthFont font;
  // At scale 2 the base size 20 draws at 40 pixels and <size=40> at 80.
  auto layout =
      LayoutText(ParseRichText("a<size=40>B</size>", kBase), 2, 500, engine::Align::Left, font);
  ASSERT_EQ(layout.runs.size(), 2u);
  EXPECT_EQ(layout.runs[0].pixelSize, 40);
  EXPECT_EQ(layout.runs[1].pixelSize, 80);
  // The "a" drawn at 40 pixels is 40 / 2 = 20 wide, so "B" starts there.
  EXPECT_EQ(layout.runs[1].x, 20);
  // The ascents are 32 and 64, so the small run's y must be 32 greater than the large one's for
  // both to stand on one baseline.
  EXPECT_EQ(layout.runs[0].y + font.Ascent(40, false), layout.runs[1].y + font.Ascent(80, false));
  // The taller run sets the line's height; the small one, from 32 to 72, lies inside it.
  EXPECT_EQ(layout.height, 80);
}

}  // namespace
