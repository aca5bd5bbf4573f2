// The canvas that fills the screen, as a reference-resolution canvas scaler makes it: the scene's
// canvas scaler picks the axis on which the canvas keeps its reference size (540 x 960 in the
// packs), and the canvas reaches the screen's edges along the other. Objects are placed by their
// anchors (engine::Anchor) in their parents; the positions the game gives in world space stay
// those of the reference area, which stands in the middle of the screen's safe area.
#pragma once

#include <vector>

#include "engine/engine.h"
#include "engine/object.h"

namespace frontend::canvas {

struct PixelRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// A rectangle in canvas units.
struct CanvasBox {
  float x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const CanvasBox&, const CanvasBox&) = default;
};

// The screen as a front end reports it: its pixels, and the edges kept from the controls.
struct Screen {
  int width = 540, height = 960;
  engine::SafeInsets insets;
  friend bool operator==(const Screen&, const Screen&) = default;
};
Screen ScreenOf(const engine::App& app);

// Where an object landed (`rect`), and where its children lay out (`span`): on an axis it sticks
// to its parent's edges on, its rect within the safe area; on a centred axis its whole rect.
struct Placed {
  CanvasBox rect;
  CanvasBox span;
  friend bool operator==(const Placed&, const Placed&) = default;
};

// A rect as the scene wrote it (relative to its parent, whose own rect was written `parentWidth`
// x `parentHeight`) placed by `anchor` in the parent as it landed: on each axis it keeps its place
// in the middle of the parent's span, its distance from the span's start or end, or both
// distances, stretching between them. An edge that a sticking rect has flush with its parent's
// reaches on to the parent's own edge, under the screen's unsafe edges (a background, a bar).
Placed Anchored(engine::Anchor anchor, const CanvasBox& rect, float parentWidth, float parentHeight,
                const Placed& parent, const CanvasBox& safe);

struct CanvasFit {
  float scale = 1;                  // output pixels per canvas unit
  float width = 540, height = 960;  // the canvas in canvas units: the whole output
  float referenceWidth = 540, referenceHeight = 960;
  CanvasBox safe{0, 0, 540, 960};  // the part of the canvas inside the screen's safe insets

  // The reference area: world positions are its own.
  CanvasBox Reference() const;
  // The canvas, with the safe area that the scene's objects lay out in.
  Placed Canvas() const;
  Placed Place(const engine::Object& object) const;
  PixelRect ToPixels(const engine::Object& object) const;
  PixelRect ToPixels(const CanvasBox& box) const;
  // A rectangle of the reference area.
  PixelRect ToPixels(float x, float y, float w, float h) const;
  friend bool operator==(const CanvasFit&, const CanvasFit&) = default;
};

// The canvas of a scaler with this reference and match (0 keeps the reference width, 1 the
// height, values between blend the two) on `screen`.
CanvasFit FitScreen(float referenceWidth, float referenceHeight, float match, const Screen& screen);
// The fit of the first canvas scaler among the visible objects (frontend::VisibleObjects);
// without one, the packs' reference size kept by width.
CanvasFit FitCanvas(const std::vector<engine::Object*>& visible, const Screen& screen);

}  // namespace frontend::canvas
