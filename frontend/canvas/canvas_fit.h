// Where the canvas (the scene's reference resolution, 540 x 960 in the packs) lands in the
// window: the scene's canvas scaler gives the scale, and the canvas is centred on the output.
#pragma once

#include <vector>

#include "engine/object.h"

namespace frontend::canvas {

struct PixelRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct CanvasFit {
  float scale = 1;
  float offsetX = 0, offsetY = 0;  // output pixels of the canvas's top left corner

  PixelRect ToPixels(const engine::Object& object) const;
  PixelRect ToPixels(float x, float y, float w, float h) const;
  friend bool operator==(const CanvasFit&, const CanvasFit&) = default;
};

// The fit of the first canvas scaler among the visible objects (frontend::VisibleObjects);
// without one, the packs' reference size fitted by width.
CanvasFit FitCanvas(const std::vector<engine::Object*>& visible, int outputWidth, int outputHeight);

}  // namespace frontend::canvas
