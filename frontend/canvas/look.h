// The game's look as numbers every front end and the pack check read alike (docs/look.md):
// the label backing's corner, and the contrast of text against what lies behind it.
#pragma once

#include <string_view>

#include "engine/widgets.h"
#include "frontend/canvas/rich_text.h"

namespace frontend::canvas {

// Canvas units of a label backing's corner (Label::background), and of the buttons that the
// front ends draw themselves (the ad's Close), as the scenes round their own.
inline constexpr float kLabelBackingRadius = 14;
inline constexpr float kButtonRadius = 14;
// Canvas units of the frame around a picture that asks for one (Image::outline).
inline constexpr float kPictureOutline = 2;

// What a finger and an eye need on the smallest phone the game is made for, 360 CSS pixels wide,
// where a canvas unit is 360 / 540 of a CSS pixel: controls of 44 x 44 CSS pixels at least, and
// text of 12 CSS pixels.
inline constexpr float kSmallestTarget = 66;  // canvas units
inline constexpr float kSmallestText = 18;    // canvas units

// The smallest contrast a text needs: 4.5:1, or 3:1 from 24 canvas units on.
inline constexpr float kLargeTextSize = 24;
float ContrastNeeded(float fontSize);

// The player's text sizes, and the rule every front end draws labels and fields by: a text grows
// to the player's size, wrapping within its rectangle less the padding, and where its lines do
// not fit there it is drawn at the largest size between its own and the player's that fits,
// never below its own size.
inline constexpr float kTextScales[] = {1.0f, 1.25f, 1.5f};

// Canvas units kept clear between a text and each edge of its rectangle and of the box it is
// drawn on (a button, a bar, a backing), so that no caption touches its box's edge.
inline constexpr float kTextPaddingX = 8;
inline constexpr float kTextPaddingY = 4;

// A label's text laid out as it is drawn: `width` x `height` output pixels are its rectangle less
// the padding, `scale` turns canvas units into them; `grow` is what its font was multiplied by.
struct FittedText {
  float grow = 1;
  TextLayout layout;
};
FittedText FitText(std::string_view richText, const TextStyle& base, engine::Align align,
                   float width, float height, float scale, float textScale, TextMeasure& measure);
FittedText FitLabelText(const engine::Label& label, float width, float height, float scale,
                        float textScale, TextMeasure& measure);
// The pixel size of a line of `fontSize` canvas units grown towards `textScale` as far as its
// line height fits in `height` output pixels, never below its own.
int FittedLineSize(float fontSize, float height, float scale, float textScale,
                   TextMeasure& measure);

// Relative luminance and contrast ratio of opaque colours (0xRRGGBBAA, alpha ignored), as the
// web's accessibility guidelines define them.
double Luminance(engine::Color color);
double ContrastRatio(engine::Color a, engine::Color b);
// `over` drawn with its alpha on the opaque colour `under`.
engine::Color Blend(engine::Color under, engine::Color over);

// The game's font (Nanum Gothic) measured from a table of its advances, with a small margin:
// what a tool without the font (the pack check) lays text out with. Kerning only narrows a
// line, so a text that fits here fits in the window.
class EstimatedMeasure : public TextMeasure {
 public:
  int Width(std::string_view utf8, int pixelSize, bool bold) override;
  int Ascent(int pixelSize, bool bold) override;
  int LineHeight(int pixelSize, bool bold) override;
};

}  // namespace frontend::canvas
