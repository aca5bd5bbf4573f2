// What a front end paints of a scene, decided once for every front end: the visible objects in
// drawing order become a list of paint steps in output pixels (colour fills, laid-out text,
// input lines, pictures, clips). The window runs the list with SDL, the browser with Canvas 2D;
// only the drawing calls differ. The measuring of text is handed in (rich_text.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"
#include "engine/widgets.h"
#include "frontend/canvas/canvas_fit.h"
#include "frontend/canvas/rich_text.h"

namespace frontend::canvas {

struct PaintStep {
  enum class Kind {
    Fill,     // `rect` in `color`
    Text,     // a label's rich text, its block's top left at rect.x, rect.y
    Line,     // one line of plain text, its top left at rect.x, rect.y (rect.w: its width)
    Picture,  // `picture` fitted whole and centred in `rect`, framed by `outline` pixels of
              // `color` around it when `outline` > 0; else `alt` laid out in it
    Clip,     // later steps draw only inside `rect`
    Unclip,
  };
  Kind kind = Kind::Fill;
  PixelRect rect;
  engine::Color color = 0;
  float radius = 0;  // Fill: the corners' radius in output pixels (0: square)
  // Text: the rich text and what it was laid out with; `layout` is the result.
  // Line: the text, drawn at `pixelSize` in `color`. Picture: the alt text (or the name).
  std::string text;
  TextStyle base;
  float scale = 1;
  int maxWidth = 0;
  engine::Align align = engine::Align::Center;
  TextLayout layout;  // Text, and a Picture's alt text
  int pixelSize = 0;
  std::string picture;  // the picture's name in the pack
  float outline = 0;    // Picture: its frame's width in output pixels
  // Equal steps paint the same pixels: what a frame's damage is judged by.
  friend bool operator==(const PaintStep&, const PaintStep&) = default;
};

// What the pointer and the keyboard do to the scene, as far as it shows.
struct PaintState {
  const engine::Object* hovered = nullptr;
  const engine::Object* pressed = nullptr;  // pressed and still under the pointer
  const engine::Object* focused = nullptr;  // the text input that takes the keyboard
  std::size_t caret = 0;                    // byte index into the focused input's text
  std::string_view composition;             // the input method's text not yet committed
  bool caretOn = false;                     // the blink phase
  // A text input whose text the platform's own field shows over it (the browser's <input>):
  // only its box is painted.
  const engine::Object* overlaid = nullptr;
  // The player's text size (1, 1.25, 1.5): every label's and field's text grows by it as far as
  // its rectangle holds it, and never below its own size (look.h).
  float textScale = 1;
  // The control that wears the focus ring, and the ring's steps: painted just under the
  // control, so that its inner band shows only around the control's own rounded shape.
  const engine::Object* ringed = nullptr;
  std::vector<PaintStep> ring;
};

// Where an input's text sits: shared by painting and by placing the caret with a click.
struct FieldGeometry {
  int pixelSize = 0;
  float textLeft = 0;  // output pixels of the text's first character, scrolling included
  float textTop = 0;
  PixelRect inner;  // the visible part of the text
};
// The placeholder and the typed text grow with the player's text size as the field's height
// holds them.
FieldGeometry MeasureField(TextMeasure& measure, const engine::TextInput& input,
                           const PixelRect& rect, float scale, float textScale, std::size_t caret,
                           std::string_view composition);
// The code point boundary of `utf8` nearest to `x` pixels from its start.
std::size_t NearestBoundary(TextMeasure& measure, std::string_view utf8, int pixelSize, float x);

engine::Color Lighten(engine::Color color);
engine::Color Darken(engine::Color color);

// Behind the scene, where it paints nothing, and the scene change's cover.
inline constexpr engine::Color kBackdrop = 0x0b0f19ff;

// A picture that cannot be shown stands as its alt text on this background.
inline constexpr engine::Color kAltBackground = 0xdfe7f2ff;
inline constexpr engine::Color kAltText = 0x14213dff;
inline constexpr float kAltFontSize = 22;

// The steps that paint a label in `rect` (output pixels): its backing, its text and its sign,
// as PaintList paints them.
std::vector<PaintStep> LabelSteps(const engine::Label& label, const PixelRect& rect, float scale,
                                  float textScale, TextMeasure& measure);

// The steps that paint `visible` (VisibleObjects order) fitted by `fit`.
std::vector<PaintStep> PaintList(const std::vector<engine::Object*>& visible, const CanvasFit& fit,
                                 const PaintState& state, TextMeasure& measure);

// The simulated rewarded ad on screen: a cover over the whole output with the countdown
// ("Ad: 5"), a progress bar and a "Close" control. Closing early gives no reward; the reward
// comes when the countdown ends. Laid out in canvas units, so it scales with the game; its
// texts, like the notice's, grow with the player's text size.
struct AdCountdown {
  float secondsLeft = 0;
  float seconds = 0;  // the whole countdown
};
enum class CloseLook { Normal, Hovered, Pressed };
PixelRect AdCloseRect(const CanvasFit& fit);
// The number the countdown shows: whole seconds, rounded up, so "Ad: 1" is the last.
int SecondsShown(const AdCountdown& countdown);
std::vector<PaintStep> AdOverlayList(const CanvasFit& fit, int outputWidth, int outputHeight,
                                     const AdCountdown& countdown, CloseLook close, float textScale,
                                     TextMeasure& measure);
// The engine's notice for the player ("Progress could not be saved: ..."): an opaque band
// across the top of the canvas over the scene, where the scenes keep their headers and no control
// (reaching up under a notch, its text below it); good news ("+1,000 Tovi Coins") in the wallet's
// colours.
inline constexpr float kNoticeHeight = 100;  // canvas units
Placed NoticePlace(const CanvasFit& fit);
std::vector<PaintStep> NoticeList(const CanvasFit& fit, const std::string& notice, bool good,
                                  float textScale, TextMeasure& measure);

// A scene change fades in: for kSeconds of frame time after a new scene shows, a cover in the
// backdrop colour over the whole output goes from kStartOpacity to nothing. It only paints:
// input goes to the shown scene from its first frame, as the engine admits it. The first scene
// of a session does not fade (the window or the page appearing is its own entrance), nor does
// any with reduced motion.
class SceneFade {
 public:
  static constexpr float kSeconds = 0.15f;
  static constexpr float kStartOpacity = 0.7f;

  // After a frame of `seconds`: a new scene (`sceneLoads` grew) starts the fade.
  void Advance(std::uint64_t sceneLoads, float seconds, bool reducedMotion);
  // While it runs, the front end asks for frames.
  bool Running() const { return left_ > 0; }
  // The cover's colour now; its alpha is 0 when there is none.
  engine::Color Cover() const;
  std::vector<PaintStep> List(int outputWidth, int outputHeight) const;

 private:
  bool seen_ = false;
  std::uint64_t loads_ = 0;
  float left_ = 0;
};

// The whole pixel box of a rectangle, as both front ends round it (neighbours neither overlap
// nor leave a seam).
struct PixelBox {
  int x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const PixelBox&, const PixelBox&) = default;
};
PixelBox WholePixels(const PixelRect& rect);

}  // namespace frontend::canvas
