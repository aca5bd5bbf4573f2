#include "frontend/canvas/look.h"

#include <algorithm>
#include <cmath>

#include "engine/color.h"
#include "engine/utf8.h"

namespace frontend::canvas {
namespace {

double Channel(engine::Color color, int shift) {
  double c = static_cast<double>((color >> shift) & 0xff) / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Advances of Nanum Gothic, the game's font, in thousandths of an em: the printable ASCII
// characters from the space on, as the font file gives them.
constexpr int kAsciiAdvance[95] = {
    280, 424, 430, 606, 606, 1090, 727, 303,  363, 363, 606, 654, 303, 363, 303, 375,
    606, 606, 606, 606, 606, 606,  606, 606,  606, 606, 303, 303, 547, 654, 547, 545,
    872, 727, 606, 672, 727, 576,  503, 797,  727, 242, 363, 641, 484, 969, 727, 787,
    577, 787, 622, 545, 545, 727,  666, 1029, 666, 666, 545, 363, 966, 363, 654, 545,
    242, 545, 606, 484, 606, 545,  363, 606,  606, 242, 269, 520, 242, 908, 606, 606,
    606, 606, 363, 424, 363, 606,  484, 848,  510, 464, 484, 303, 242, 303, 654};

// Thousandths of an em of one code point; outside ASCII, the width of a Hangul syllable (the
// widest the game writes) or, for the scripts wider still, a whole em.
int Advance(char32_t c) {
  if (c >= 0x20 && c < 0x7f) return kAsciiAdvance[c - 0x20];
  if (c >= 0x2e80 && !(c >= 0xac00 && c <= 0xd7a3)) return 1000;
  return 940;
}

}  // namespace

float ContrastNeeded(float fontSize) {
  return fontSize >= kLargeTextSize ? 3.0f : 4.5f;
}

FittedText FitText(std::string_view richText, const TextStyle& base, engine::Align align,
                   float width, float height, float scale, float textScale, TextMeasure& measure) {
  const int maxWidth = static_cast<int>(std::lround(width));
  auto layoutAt = [&](float grow) {
    TextStyle grown = base;
    grown.size = base.size * grow;
    return LayoutText(ParseRichText(richText, grown), scale, maxWidth, align, measure);
  };
  auto fits = [height](const TextLayout& layout) {
    return static_cast<float>(layout.height) <= height + 0.5f;
  };
  FittedText most{textScale, layoutAt(textScale)};
  if (textScale <= 1 || fits(most.layout)) return most;
  // The largest whole pixel size that fits, between the text's own and the player's: a larger
  // size never needs fewer lines, so the sizes that fit are the ones below some size.
  const float own = base.size * scale;
  int lo = PixelSize(base.size, scale), hi = PixelSize(base.size * textScale, scale) - 1;
  FittedText best{1, layoutAt(1)};
  while (lo < hi && own > 0) {
    const int mid = (lo + hi + 1) / 2;
    const float grow = static_cast<float>(mid) / own;
    TextLayout layout = layoutAt(grow);
    if (fits(layout)) {
      best = {grow, std::move(layout)};
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  return best;
}

FittedText FitLabelText(const engine::Label& label, float width, float height, float scale,
                        float textScale, TextMeasure& measure) {
  return FitText(label.text(), TextStyle{false, label.color, label.fontSize}, label.align, width,
                 height, scale, textScale, measure);
}

int FittedLineSize(float fontSize, float height, float scale, float textScale,
                   TextMeasure& measure) {
  const int own = PixelSize(fontSize, scale);
  for (int size = PixelSize(fontSize * std::max(1.0f, textScale), scale); size > own; --size)
    if (static_cast<float>(measure.LineHeight(size, false)) <= height + 0.5f) return size;
  return own;
}

double Luminance(engine::Color color) {
  return 0.2126 * Channel(color, 24) + 0.7152 * Channel(color, 16) + 0.0722 * Channel(color, 8);
}

double ContrastRatio(engine::Color a, engine::Color b) {
  double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

engine::Color Blend(engine::Color under, engine::Color over) {
  return engine::Mix(under | 0xff, over, static_cast<float>(over & 0xff) / 255.0f);
}

int EstimatedMeasure::Width(std::string_view utf8, int pixelSize, bool bold) {
  long thousandths = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const engine::Utf8Char c = engine::DecodeUtf8(utf8, i);
    thousandths += Advance(c.code);
    i += c.size;
  }
  // Glyphs land on whole pixels, and bold ones are drawn a little wider: a margin for both.
  double width = static_cast<double>(thousandths) * pixelSize / 1000.0 * (bold ? 1.08 : 1.03);
  return static_cast<int>(std::ceil(width));
}

int EstimatedMeasure::Ascent(int pixelSize, bool) {
  return static_cast<int>(std::ceil(pixelSize * 0.92));  // the font's ascent
}

int EstimatedMeasure::LineHeight(int pixelSize, bool) {
  return static_cast<int>(std::ceil(pixelSize * 1.15));  // the font's line height
}

}  // namespace frontend::canvas
