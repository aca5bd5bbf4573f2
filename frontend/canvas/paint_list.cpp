/*
 * Turns a scene's visible objects, the ad overlay, a notice or a scene change into a flat list of
 * paint steps in output pixels, with nothing drawn here. Canvas rectangles pass through the fit,
 * text is sized and laid out with the measure handed in, and each helper appends its steps back to
 * front, so a list's order is its stacking. Painting and clicking share the field, caret and Close
 * geometry defined here, so both must be given the same inputs. Apart from the scene fade, which
 * keeps its remaining time between frames, the results depend only on the arguments.
 */
#include "frontend/canvas/paint_list.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/color.h"
#include "engine/utf8.h"
#include "frontend/canvas/look.h"

namespace frontend::canvas {
namespace {

// Applies to the left and right sides only; a field's height is reduced by kTextPaddingY when its
// font is sized.
constexpr float kFieldPadding = 12;  // canvas units between a field's edge and its text
constexpr float kSignGap = 10;       // canvas units between a label's text and its sign

// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
int Round(float v) {
  return static_cast<int>(std::lround(v));
}

// A button without an onClick action keeps its plain colour under the pointer.
bool Pressable(const engine::Object& object) {
  auto* button = object.Get<engine::Button>();
  return button && !button->onClick.empty();
}

PaintStep Fill(const PixelRect& rect, engine::Color color, float radius = 0) {
  PaintStep step;
  step.kind = PaintStep::Kind::Fill;
  step.rect = rect;
  step.color = color;
  step.radius = radius;
  return step;
}

// The left edge snaps to a whole pixel, while `top` is taken as given, so callers pass one that is
// already whole. rect.w is the measured width, which PaintInput uses to place the next piece of
// text.
PaintStep Line(TextMeasure& measure, std::string_view text, int pixelSize, engine::Color color,
               float left, float top) {
  PaintStep step;
  step.kind = PaintStep::Kind::Line;
  step.text = std::string(text);
  step.pixelSize = pixelSize;
  step.color = color;
  step.rect = {static_cast<float>(Round(left)), top,
               static_cast<float>(measure.Width(text, pixelSize, false)),
               static_cast<float>(measure.LineHeight(pixelSize, false))};
  return step;
}

void PaintImage(std::vector<PaintStep>& out, const engine::Object& object,
                const engine::Image& image, const PixelRect& rect, const PaintState& state,
                float scale, TextMeasure& measure) {
  engine::Color color = image.color;
  // Pressed wins over hovered, and while any object is pressed no other one lights up, so dragging
  // off a button does not highlight its neighbours.
  if (Pressable(object)) {
    if (state.pressed == &object)
      color = Darken(color);
    else if (state.hovered == &object && !state.pressed)
      color = Lighten(color);
  }
  if ((color & 0xff) != 0 && rect.w > 0 && rect.h > 0)
    out.push_back(Fill(rect, color, image.radius * scale));
  if (image.sprite.empty()) return;
  // Rounding can leave no pixel even when the size is above zero: x 10.1 with w 0.3 runs from 10
  // to 10. Such a picture is dropped.
  PixelBox box = WholePixels(rect);
  if (box.w < 1 || box.h < 1) return;
  PaintStep step;
  step.kind = PaintStep::Kind::Picture;
  step.rect = rect;
  step.picture = image.sprite;
  if ((image.outline & 0xff) != 0) {
    step.color = image.outline;
    // At least one pixel, so that a requested frame survives a small scale: at 0.2 it would be 0.4
    // pixels and round to nothing.
    step.outline = std::max(1.0f, std::round(kPictureOutline * scale));
  }
  step.text = image.alt.empty() ? image.sprite : image.alt;
  step.base = TextStyle{false, kAltText, kAltFontSize};
  step.scale = scale;
  step.maxWidth = box.w;
  step.align = engine::Align::Center;
  // The alt text is laid out for every picture, because whether the picture can be shown is not
  // known here; the painter then has the fallback ready.
  step.layout = LayoutText(ParseRichText(step.text, step.base), scale, box.w, step.align, measure);
  out.push_back(std::move(step));
}

// A label's sign, a gap away from its laid-out text: after the last line's end, or before the
// first line's start when the text is aligned right, on the same line and at its size.
std::optional<PaintStep> SignOf(const engine::Label& label, const PaintStep& text, float scale,
                                TextMeasure& measure) {
  // The check for runs also protects front() below, which needs at least one.
  if (label.sign().empty() || text.layout.runs.empty()) return std::nullopt;
  bool before = label.align == engine::Align::Right;
  const LaidOutRun* edge = &text.layout.runs.front();
  // Compares positions instead of relying on the order of the runs. The line decides first, then x
  // within the line: for left or centred text the lowest line's rightmost run wins, for
  // right-aligned text the top line's leftmost.
  for (const LaidOutRun& run : text.layout.runs) {
    bool further = before ? run.y < edge->y || (run.y == edge->y && run.x < edge->x)
                          : run.y > edge->y || (run.y == edge->y && run.x > edge->x);
    if (further) edge = &run;
  }
  float gap = kSignGap * scale;
  int width = measure.Width(label.sign(), edge->pixelSize, false);
  // With the text at 100, an edge run at 40 that is 60 wide and a gap of 10, a sign after it
  // starts at 210. Before it, a sign 30 wide starts at 100 + 40 - 10 - 30 = 100.
  float left = before ? text.rect.x + static_cast<float>(edge->x) - gap - static_cast<float>(width)
                      : text.rect.x + static_cast<float>(edge->x + edge->width) + gap;
  return Line(measure, label.sign(), edge->pixelSize, label.signColor(), left,
              text.rect.y + static_cast<float>(edge->y));
}

void PaintLabel(std::vector<PaintStep>& out, const engine::Label& label, const PixelRect& rect,
                float scale, float textScale, TextMeasure& measure) {
  if (label.text().empty() || rect.w < 1) return;
  // The backing shows only while the label has text.
  if ((label.background & 0xff) != 0)
    out.push_back(Fill(rect, label.background, kLabelBackingRadius * scale));
  // The text keeps the padding from every edge of its rectangle.
  const float padX = kTextPaddingX * scale, padY = kTextPaddingY * scale;
  // Clamped at zero because a rectangle narrower than twice the padding would give a negative
  // width. At scale 1, a width of 200.4 leaves 200 - 16 = 184.
  const float width = std::max(0.0f, std::round(rect.w) - 2 * padX);
  const float height = std::max(0.0f, rect.h - 2 * padY);
  FittedText fitted = FitLabelText(label, width, height, scale, textScale, measure);
  PaintStep step;
  step.kind = PaintStep::Kind::Text;
  step.text = label.text();
  // Holds the grown font size, so that text, base, scale, maxWidth and align together describe the
  // same layout that `layout` holds.
  step.base = TextStyle{false, label.color, label.fontSize * fitted.grow};
  step.scale = scale;
  step.maxWidth = Round(width);
  step.align = label.align;
  step.layout = std::move(fitted.layout);
  // Text sits in the middle of its rectangle, as the packs' captions are laid out.
  step.rect = {static_cast<float>(Round(rect.x + padX)),
               static_cast<float>(Round(rect.y + (rect.h - step.layout.height) / 2)),
               static_cast<float>(step.layout.width), static_cast<float>(step.layout.height)};
  // Must come before the step is moved into the list, since the sign is placed from the step's
  // layout.
  std::optional<PaintStep> sign = SignOf(label, step, scale, measure);
  out.push_back(std::move(step));
  if (sign) out.push_back(std::move(*sign));
}

void PaintInput(std::vector<PaintStep>& out, const engine::Object& object,
                const engine::TextInput& input, const PixelRect& rect, float scale,
                const PaintState& state, TextMeasure& measure) {
  // The platform's field shows text and caret itself; the box still appears, as it comes from the
  // object's Image.
  if (state.overlaid == &object) return;
  bool focused = state.focused == &object;
  // The caret is clamped in case the text has become shorter than the stored index. An unfocused
  // field counts its end as the caret, so a text too long for it shows its last part.
  std::size_t caret = focused ? std::min(state.caret, input.text().size()) : input.text().size();
  std::string_view composition = focused ? state.composition : std::string_view{};
  FieldGeometry field =
      MeasureField(measure, input, rect, scale, state.textScale, caret, composition);
  PaintStep clip;
  clip.kind = PaintStep::Kind::Clip;
  PixelBox inner = WholePixels(field.inner);
  clip.rect = {static_cast<float>(inner.x), static_cast<float>(inner.y),
               static_cast<float>(inner.w), static_cast<float>(inner.h)};
  // From here to the Unclip at the end there must be no early return, or the clip would stay on
  // for the objects painted later.
  out.push_back(clip);
  float top = static_cast<float>(Round(field.textTop));
  float x = field.textLeft;
  // A focused field keeps its placeholder until something is typed or composed. Halving the alpha
  // turns 0xff into 0x7f.
  if (input.text().empty() && composition.empty()) {
    // The placeholder in the input's colour, faded.
    engine::Color faded = (input.color & 0xffffff00) | ((input.color & 0xff) / 2);
    if (!input.placeholder.empty())
      out.push_back(Line(measure, input.placeholder, field.pixelSize, faded, x, top));
  } else {
    std::string_view all = input.text();
    // The text is painted in up to three pieces: before the caret, the composition, and the rest.
    // `x` moves on by each measured width. The caret is a byte index and has to lie on a code
    // point boundary, or both halves would hold broken UTF-8.
    PaintStep before = Line(measure, all.substr(0, caret), field.pixelSize, input.color, x, top);
    x += before.rect.w;
    if (!before.text.empty()) out.push_back(std::move(before));
    if (!composition.empty()) {
      PaintStep composing = Line(measure, composition, field.pixelSize, input.color, x, top);
      // Two canvas units, but never less than one pixel; the line sits inside the bottom of the
      // text's height.
      float underline = std::max(1.0f, std::round(scale * 2));
      out.push_back(
          Fill({x, field.textTop + composing.rect.h - underline, composing.rect.w, underline},
               input.color));
      x += composing.rect.w;
      out.push_back(std::move(composing));
    }
    if (caret < all.size())
      out.push_back(Line(measure, all.substr(caret), field.pixelSize, input.color, x, top));
  }
  // By now `x` is past the composition and before the remaining text, the same place MeasureField
  // scrolls into view. Painted last, the caret lies over the text.
  if (focused && state.caretOn) {
    float width = std::max(1.0f, std::round(scale * 2));
    out.push_back(Fill(
        {x, field.textTop, width, static_cast<float>(measure.LineHeight(field.pixelSize, false))},
        input.color));
  }
  PaintStep unclip;
  unclip.kind = PaintStep::Kind::Unclip;
  out.push_back(unclip);
}

constexpr engine::Color kAdCover = 0x0b0f19ff;
constexpr engine::Color kAdText = 0xffffffff;
constexpr engine::Color kAdDim = 0xa8b3c7ff;
constexpr engine::Color kAdTrack = 0x3a4257ff;
constexpr engine::Color kAdBar = 0xffb703ff;
constexpr engine::Color kAdClose = 0x5a626bff;
constexpr engine::Color kNotice = 0x9b2226ff;
constexpr engine::Color kGoodNotice = 0x14213dff;
constexpr float kNoticeMargin = 20;

// A text centred in `rect` (output pixels), inside the padding, grown towards the player's text
// size as far as the rect holds it.
PaintStep Caption(const CanvasFit& fit, const PixelRect& rect, const std::string& caption,
                  float size, engine::Color color, float textScale, TextMeasure& measure) {
  // The same padding and centring as PaintLabel, for texts that belong to no scene object.
  const float padX = kTextPaddingX * fit.scale, padY = kTextPaddingY * fit.scale;
  const float width = std::max(0.0f, std::round(rect.w) - 2 * padX);
  FittedText fitted = FitText(caption, TextStyle{false, color, size}, engine::Align::Center, width,
                              std::max(0.0f, rect.h - 2 * padY), fit.scale, textScale, measure);
  PaintStep step;
  step.kind = PaintStep::Kind::Text;
  step.text = caption;
  step.base = TextStyle{false, color, size * fitted.grow};
  step.scale = fit.scale;
  step.maxWidth = Round(width);
  step.align = engine::Align::Center;
  step.layout = std::move(fitted.layout);
  step.rect = {static_cast<float>(Round(rect.x + padX)),
               static_cast<float>(Round(rect.y + (rect.h - step.layout.height) / 2)),
               static_cast<float>(step.layout.width), static_cast<float>(step.layout.height)};
  return step;
}

// A text centred across the reference area in the band from `y`, `height` canvas units high.
PaintStep Caption(const CanvasFit& fit, const std::string& caption, float y, float height,
                  float size, engine::Color color, float textScale, TextMeasure& measure) {
  // Keeps 20 canvas units free on each side: a reference width of 540 gives a band from 20 to 520.
  return Caption(fit, fit.ToPixels(20, y, fit.referenceWidth - 40, height), caption, size, color,
                 textScale, measure);
}

bool Opaque(const PaintStep& step) {
  return step.kind == PaintStep::Kind::Fill && (step.color & 0xff) == 0xff;
}

// A rounded fill that a later opaque one of the same shape covers (a hint bar under its cover)
// is left out: drawn, its anti-aliased corners would show through the other's as a light rim.
void DropHiddenCorners(std::vector<PaintStep>& steps) {
  // Only rounded opaque fills are candidates. Of several equal ones the last stays, because
  // nothing after it hides it.
  std::vector<bool> hidden(steps.size(), false);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (!Opaque(steps[i]) || steps[i].radius <= 0) continue;
    bool clipped = false;  // a fill inside a clip may not cover the whole shape
    for (std::size_t j = i + 1; j < steps.size() && !hidden[i]; ++j) {
      // One flag holds the clip state, which is enough as long as clips do not nest; PaintInput
      // closes each one it opens.
      if (steps[j].kind == PaintStep::Kind::Clip || steps[j].kind == PaintStep::Kind::Unclip)
        clipped = steps[j].kind == PaintStep::Kind::Clip;
      // Exact comparison of floats works for rectangles that come from the same canvas geometry
      // through the same fit. A slightly different rectangle simply keeps both fills.
      hidden[i] = !clipped && Opaque(steps[j]) && steps[j].rect == steps[i].rect &&
                  steps[j].radius == steps[i].radius;
    }
  }
  // Closes the gaps in place and keeps the order: if the second of three is hidden, the third
  // moves to slot 1 and the list shrinks to two. The test against `i` avoids moving a step onto
  // itself.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (hidden[i]) continue;
    if (kept != i) steps[kept] = std::move(steps[i]);
    ++kept;
  }
  steps.resize(kept);
}

}  // namespace

// Centred in a width of 540 (170 + 200 + 170), and taller than kSmallestTarget. The "Close"
// caption in AdOverlayList repeats the 640 and 76, so change them together.
PixelRect AdCloseRect(const CanvasFit& fit) {
  return fit.ToPixels(170, 640, 200, 76);
}

// 4.2 seconds show as 5 and 0.1 as 1; zero or less shows 0.
int SecondsShown(const AdCountdown& countdown) {
  return std::max(0, static_cast<int>(std::ceil(countdown.secondsLeft)));
}

std::vector<PaintStep> AdOverlayList(const CanvasFit& fit, int outputWidth, int outputHeight,
                                     const AdCountdown& countdown, CloseLook close, float textScale,
                                     TextMeasure& measure) {
  std::vector<PaintStep> steps;
  steps.push_back(
      Fill({0, 0, static_cast<float>(outputWidth), static_cast<float>(outputHeight)}, kAdCover));
  steps.push_back(Caption(fit, "Advertisement", 300, 50, 30, kAdDim, textScale, measure));
  steps.push_back(Caption(fit, "Ad: " + std::to_string(SecondsShown(countdown)), 360, 100, 72,
                          kAdText, textScale, measure));
  // The elapsed share: 2 of 5 seconds left gives 0.6, a bar 240 units long. A countdown of no
  // length counts as done, which also avoids dividing by zero.
  float done = countdown.seconds > 0
                   ? std::clamp(1 - countdown.secondsLeft / countdown.seconds, 0.0f, 1.0f)
                   : 1.0f;
  steps.push_back(Fill(fit.ToPixels(70, 500, 400, 20), kAdTrack));
  if (done > 0) steps.push_back(Fill(fit.ToPixels(70, 500, 400 * done, 20), kAdBar));
  steps.push_back(Caption(fit, "The reward comes when the countdown ends.", 530, 96, 22, kAdDim,
                          textScale, measure));
  engine::Color closeColor = close == CloseLook::Pressed   ? Darken(kAdClose)
                             : close == CloseLook::Hovered ? Lighten(kAdClose)
                                                           : kAdClose;
  steps.push_back(Fill(AdCloseRect(fit), closeColor, kButtonRadius * fit.scale));
  steps.push_back(Caption(fit, "Close", 640, 76, 30, kAdText, textScale, measure));
  return steps;
}

Placed NoticePlace(const CanvasFit& fit) {
  return Anchored({engine::Stick::Stretch, engine::Stick::Start},
                  {0, 0, fit.referenceWidth, kNoticeHeight}, fit.referenceWidth,
                  fit.referenceHeight, fit.Canvas(), fit.safe);
}

std::vector<PaintStep> NoticeList(const CanvasFit& fit, const std::string& notice, bool good,
                                  float textScale, TextMeasure& measure) {
  // The band is filled from `rect`, while the text is placed from `span`.
  const Placed place = NoticePlace(fit);
  // The text keeps to the safe part of the band, with the canvas's margins.
  CanvasBox text = place.span;
  text.x += kNoticeMargin;
  text.w = std::max(0.0f, text.w - 2 * kNoticeMargin);
  PixelRect band = fit.ToPixels(place.rect), line = fit.ToPixels(text);
  // Both sizes reach kLargeTextSize, where a contrast of 3:1 is enough.
  if (good)
    return {Fill(band, kGoodNotice), Caption(fit, line, notice, 30, kAdBar, textScale, measure)};
  return {Fill(band, kNotice), Caption(fit, line, notice, 24, kAdText, textScale, measure)};
}

// Call once per frame. The first call only records the count, so the first scene does not fade.
// The count is stored with reduced motion too, so switching that off later does not start a fade
// for an old change. A new scene during a fade starts it again from the full cover.
void SceneFade::Advance(std::uint64_t sceneLoads, float seconds, bool reducedMotion) {
  bool changed = seen_ && sceneLoads != loads_;
  seen_ = true;
  loads_ = sceneLoads;
  if (reducedMotion)
    left_ = 0;
  else if (changed)
    left_ = kSeconds;  // the new scene's first frame shows under the whole cover
  else
    left_ = std::max(0.0f, left_ - seconds);
}

engine::Color SceneFade::Cover() const {
  // Halfway, with 0.075 seconds left, the alpha is 255 * 0.7 * 0.5 = 89.25, so 89. Near the end it
  // rounds to 0 while Running() is still true, and List is then already empty.
  auto alpha = static_cast<engine::Color>(
      std::lround(255 * kStartOpacity * std::clamp(left_ / kSeconds, 0.0f, 1.0f)));
  return (kBackdrop & 0xffffff00) | alpha;
}

std::vector<PaintStep> SceneFade::List(int outputWidth, int outputHeight) const {
  engine::Color cover = Cover();
  if ((cover & 0xff) == 0) return {};
  return {Fill({0, 0, static_cast<float>(outputWidth), static_cast<float>(outputHeight)}, cover)};
}

// Shared by scene buttons and the ad's Close, so that both answer the pointer alike.
engine::Color Lighten(engine::Color color) {
  return engine::Mix(color, 0xffffffff, 0.18f);
}
engine::Color Darken(engine::Color color) {
  return engine::Mix(color, 0x000000ff, 0.25f);
}

PixelBox WholePixels(const PixelRect& rect) {
  // Rounds the edges, not the size. From x 10.4 with w 5.2 the box runs from 10 to 16, and a
  // neighbour starting at 15.6 also begins at 16. Rounding the width to 5 would leave a gap.
  int left = Round(rect.x), top = Round(rect.y);
  return {left, top, Round(rect.x + rect.w) - left, Round(rect.y + rect.h) - top};
}

// The scroll depends on caret and composition, so a click has to be measured with the same values
// the field was painted with.
FieldGeometry MeasureField(TextMeasure& measure, const engine::TextInput& input,
                           const PixelRect& rect, float scale, float textScale, std::size_t caret,
                           std::string_view composition) {
  FieldGeometry field;
  field.pixelSize =
      FittedLineSize(input.fontSize, rect.h - 2 * kTextPaddingY * scale, scale, textScale, measure);
  float padding = kFieldPadding * scale;
  field.inner = {rect.x + padding, rect.y, std::max(0.0f, rect.w - 2 * padding), rect.h};
  int lineHeight = measure.LineHeight(field.pixelSize, false);
  field.textTop = std::round(rect.y + (rect.h - static_cast<float>(lineHeight)) / 2);
  std::string_view all = input.text();
  caret = std::min(caret, all.size());
  // Scrolls left just enough to keep the caret, after the composition, in view.
  float caretX = static_cast<float>(measure.Width(all.substr(0, caret), field.pixelSize, false) +
                                    measure.Width(composition, field.pixelSize, false));
  // The extra 2 pixels leave room for the caret itself. With 100 pixels visible and the caret at
  // 130, the text shifts by 32 and the caret lands at 98; a caret at 50 needs no shift.
  float scroll = std::max(0.0f, caretX + 2 - field.inner.w);
  field.textLeft = field.inner.x - scroll;
  return field;
}

// Measures whole prefixes rather than adding up single characters, so kerning counts. With
// boundaries at 0, 10 and 20 pixels, x = 14 picks the one at 10. A tie keeps the earlier boundary,
// and a negative x or an empty text gives 0.
std::size_t NearestBoundary(TextMeasure& measure, std::string_view utf8, int pixelSize, float x) {
  std::size_t best = 0;
  float bestDistance = std::abs(x);
  for (std::size_t i = 0; i < utf8.size();) {
    i = engine::NextCodePoint(utf8, i);
    float distance =
        std::abs(static_cast<float>(measure.Width(utf8.substr(0, i), pixelSize, false)) - x);
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

std::vector<PaintStep> LabelSteps(const engine::Label& label, const PixelRect& rect, float scale,
                                  float textScale, TextMeasure& measure) {
  std::vector<PaintStep> steps;
  PaintLabel(steps, label, rect, scale, textScale, measure);
  return steps;
}

std::vector<PaintStep> PaintList(const std::vector<engine::Object*>& visible, const CanvasFit& fit,
                                 const PaintState& state, TextMeasure& measure) {
  std::vector<PaintStep> steps;
  for (const engine::Object* object : visible) {
    PixelRect rect = fit.ToPixels(*object);
    // The ring goes in before any of the control's own steps, so the control covers its inner
    // part.
    if (object == state.ringed) steps.insert(steps.end(), state.ring.begin(), state.ring.end());
    // An object may have several of these parts; the order puts a button's or field's box under
    // its caption or text.
    if (auto* image = object->Get<engine::Image>())
      PaintImage(steps, *object, *image, rect, state, fit.scale, measure);
    if (auto* label = object->Get<engine::Label>())
      PaintLabel(steps, *label, rect, fit.scale, state.textScale, measure);
    if (auto* input = object->Get<engine::TextInput>())
      PaintInput(steps, *object, *input, rect, fit.scale, state, measure);
  }
  // Runs on the finished list because the covering fill can belong to a later object.
  DropHiddenCorners(steps);
  return steps;
}

}  // namespace frontend::canvas
