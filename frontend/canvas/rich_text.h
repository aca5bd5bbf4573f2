// The label markup of the packs (<b>, <color=#rrggbb>, <size=N>, line breaks) and its layout
// into lines of styled runs, wrapped at spaces within a width. No SDL here: the measuring of
// text is handed in, so that the wrapping is tested without a font.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/widgets.h"

namespace frontend::canvas {

struct TextStyle {
  bool bold = false;
  engine::Color color = 0x000000ff;
  float size = 28;  // canvas units
  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

struct TextSpan {
  std::string text;
  TextStyle style;
};

// Unknown or unclosed tags are text, in the window and in the terminal alike.
std::vector<TextSpan> ParseRichText(std::string_view richText, const TextStyle& base);
// A label's text without its markup, read by the same parser: what the terminal and the
// driver show is what the window draws, style aside.
std::string PlainText(std::string_view richText);

// Sizes in output pixels of one font at one pixel size and weight.
class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  virtual int Width(std::string_view utf8, int pixelSize, bool bold) = 0;
  virtual int Ascent(int pixelSize, bool bold) = 0;
  virtual int LineHeight(int pixelSize, bool bold) = 0;
};

struct LaidOutRun {
  std::string text;
  bool bold = false;
  engine::Color color = 0;
  int pixelSize = 0;
  int x = 0, y = 0, width = 0, height = 0;  // from the block's top left
  friend bool operator==(const LaidOutRun&, const LaidOutRun&) = default;
};

struct TextLayout {
  std::vector<LaidOutRun> runs;
  int width = 0, height = 0;
  friend bool operator==(const TextLayout&, const TextLayout&) = default;
};

// `scale` turns canvas units into output pixels; lines are aligned within `maxWidth` pixels. A
// word longer than a whole line is broken between code points.
TextLayout LayoutText(const std::vector<TextSpan>& spans, float scale, int maxWidth,
                      engine::Align align, TextMeasure& measure);

// The pixel size of a font of `size` canvas units.
int PixelSize(float size, float scale);

}  // namespace frontend::canvas
