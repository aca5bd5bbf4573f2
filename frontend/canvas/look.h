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

// The player's text sizes, and the rule every front end draws labels by: a label's text grows
// to the player's size as far as its rectangle holds it (trying 150 %, then 125 %), and is never
// drawn below its own size. `rectWidth` and `rectHeight` in output pixels, `scale` turns
// canvas units into them.
inline constexpr float kTextScales[] = {1.0f, 1.25f, 1.5f};
float GrownTextScale(const engine::Label& label, float rectWidth, float rectHeight, float scale,
                     float textScale, TextMeasure& measure);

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
