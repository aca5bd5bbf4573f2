/*
 * Works out how large the canvas is on a given screen and where an object lands in it. FitCanvas
 * picks a scaler and FitScreen turns it into a CanvasFit, which holds the scale, the canvas size
 * and the safe area in canvas units. Place then walks up an object's parents and back down,
 * calling Anchored at each level, which solves the two axes separately through Axis. ToPixels
 * comes last and multiplies by the scale, so everything before it stays in canvas units.
 */
#include "frontend/canvas/canvas_fit.h"

#include <algorithm>

#include "engine/widgets.h"

namespace frontend::canvas {
namespace {

struct Span {
  float start = 0, length = 0;
};

// Spans that don't meet give length 0 at the later start, never a negative length.
Span Intersect(Span a, Span b) {
  float start = std::max(a.start, b.start);
  float end = std::min(a.start + a.length, b.start + b.length);
  return {start, std::max(0.0f, end - start)};
}

struct AxisPlace {
  Span rect, span;
};

// One axis of Anchored: `pos` and `size` as written, in a parent written `parentLength` long.
AxisPlace Axis(engine::Stick stick, float pos, float size, float parentLength, Span parentRect,
               Span parentSpan, Span safe) {
  using engine::Stick;
  // How much longer the parent's span came out than it was written: 540 written and 640 landed
  // gives 100, so a centred rect moves by 50, one stuck to the end by 100, and a stretched one
  // grows by 100.
  const float grow = parentSpan.length - parentLength;
  Span rect{parentSpan.start + pos, size};
  switch (stick) {
    case Stick::Center:
      rect.start += grow / 2;
      break;
    case Stick::Start:
      break;
    case Stick::End:
      rect.start += grow;
      break;
    case Stick::Stretch:
      rect.length = std::max(0.0f, size + grow);
      break;
  }
  if (stick == Stick::Start || stick == Stick::Stretch) {
    if (pos <= 0 && parentRect.start < rect.start) {
      // The length grows before the start moves, which keeps the far edge in place. With a span
      // starting at 20 in a parent starting at 0, a rect written at 0 ends up starting at 0 and 20
      // longer.
      rect.length += rect.start - parentRect.start;
      rect.start = parentRect.start;
    }
  }
  if (stick == Stick::End || stick == Stick::Stretch) {
    const float parentEnd = parentRect.start + parentRect.length;
    // Flushness is judged by the written numbers, the reach by the landed ones. The new length is
    // measured from rect.start, which the step above may already have moved.
    if (pos + size >= parentLength && parentEnd > rect.start + rect.length)
      rect.length = parentEnd - rect.start;
  }
  // Children of a sticking rect lay out in its safe part only, even where the rect itself runs on
  // under the insets.
  return {rect, stick == Stick::Center ? rect : Intersect(rect, safe)};
}

}  // namespace

Screen ScreenOf(const engine::App& app) {
  return {app.screenWidth, app.screenHeight, app.safeInsets};
}

Placed Anchored(engine::Anchor anchor, const CanvasBox& rect, float parentWidth, float parentHeight,
                const Placed& parent, const CanvasBox& safe) {
  AxisPlace x = Axis(anchor.x, rect.x, rect.w, parentWidth, {parent.rect.x, parent.rect.w},
                     {parent.span.x, parent.span.w}, {safe.x, safe.w});
  AxisPlace y = Axis(anchor.y, rect.y, rect.h, parentHeight, {parent.rect.y, parent.rect.h},
                     {parent.span.y, parent.span.h}, {safe.y, safe.h});
  return {{x.rect.start, y.rect.start, x.rect.length, y.rect.length},
          {x.span.start, y.span.start, x.span.length, y.span.length}};
}

// The offset turns negative when the safe area is smaller than the reference: 500 against 540 puts
// x 20 units before the safe edge.
CanvasBox CanvasFit::Reference() const {
  return {safe.x + (safe.w - referenceWidth) / 2, safe.y + (safe.h - referenceHeight) / 2,
          referenceWidth, referenceHeight};
}

Placed CanvasFit::Canvas() const {
  return {{0, 0, width, height}, safe};
}

// An object without a parent takes the whole canvas, whatever its own anchor and size say. Nothing
// is cached, so each call reads the current positions of the whole chain.
Placed CanvasFit::Place(const engine::Object& object) const {
  const engine::Object* parent = object.parent();
  if (!parent) return Canvas();
  // The scene's own objects lie in the canvas, which the scene wrote at the reference size.
  const bool inCanvas = !parent->parent();
  const Placed in = inCanvas ? Canvas() : Place(*parent);
  const engine::Vec3 at = object.localPosition();
  return Anchored(object.anchor, {at.x, at.y, object.width, object.height},
                  inCanvas ? referenceWidth : parent->width,
                  inCanvas ? referenceHeight : parent->height, in, safe);
}

PixelRect CanvasFit::ToPixels(const CanvasBox& box) const {
  return {box.x * scale, box.y * scale, box.w * scale, box.h * scale};
}

PixelRect CanvasFit::ToPixels(const engine::Object& object) const {
  return ToPixels(Place(object).rect);
}

// Only the position is shifted by the reference area's corner; width and height are just scaled.
PixelRect CanvasFit::ToPixels(float x, float y, float w, float h) const {
  const CanvasBox reference = Reference();
  return ToPixels(CanvasBox{reference.x + x, reference.y + y, w, h});
}

CanvasFit FitScreen(float referenceWidth, float referenceHeight, float match,
                    const Screen& screen) {
  engine::CanvasScaler scaler;
  scaler.referenceWidth = referenceWidth;
  scaler.referenceHeight = referenceHeight;
  scaler.matchWidthOrHeight = match;
  CanvasFit fit;
  // For example, 1080 x 2400 pixels with a 540 x 960 reference and match 0 gives scale 2 and a
  // canvas of 540 x 1200; a top inset of 100 pixels becomes 50 units. The scale divides everything
  // below, so it must not be zero.
  fit.scale = scaler.ScaleFor(screen.width, screen.height);
  fit.width = static_cast<float>(screen.width) / fit.scale;
  fit.height = static_cast<float>(screen.height) / fit.scale;
  fit.referenceWidth = referenceWidth;
  fit.referenceHeight = referenceHeight;
  const engine::SafeInsets& insets = screen.insets;
  fit.safe = {static_cast<float>(insets.left) / fit.scale,
              static_cast<float>(insets.top) / fit.scale,
              static_cast<float>(screen.width - insets.left - insets.right) / fit.scale,
              static_cast<float>(screen.height - insets.top - insets.bottom) / fit.scale};
  return fit;
}

CanvasFit FitCanvas(const std::vector<engine::Object*>& visible, const Screen& screen) {
  engine::CanvasScaler fallback;
  const engine::CanvasScaler* scaler = &fallback;
  // The order of `visible` decides which scaler wins; later ones are ignored.
  for (engine::Object* object : visible) {
    if (auto* found = object->Get<engine::CanvasScaler>()) {
      scaler = found;
      break;
    }
  }
  return FitScreen(scaler->referenceWidth, scaler->referenceHeight, scaler->matchWidthOrHeight,
                   screen);
}

}  // namespace frontend::canvas
