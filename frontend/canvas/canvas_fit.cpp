/*
 * Maps canvas units to output pixels: FitCanvas derives one scale and one offset for an output
 * size, and the ToPixels overloads apply them to any rectangle.
 */
#include "frontend/canvas/canvas_fit.h"

#include "engine/widgets.h"

namespace frontend::canvas {

PixelRect CanvasFit::ToPixels(float x, float y, float w, float h) const {
  return {offsetX + x * scale, offsetY + y * scale, w * scale, h * scale};
}

PixelRect CanvasFit::ToPixels(const engine::Object& object) const {
  engine::Vec3 p = object.WorldPosition();
  return ToPixels(p.x, p.y, object.width, object.height);
}

CanvasFit FitCanvas(const std::vector<engine::Object*>& visible, int outputWidth,
                    int outputHeight) {
  engine::CanvasScaler fallback;
  const engine::CanvasScaler* scaler = &fallback;
  for (engine::Object* object : visible) {
    if (auto* found = object->Get<engine::CanvasScaler>()) {
      scaler = found;
      break;
    }
  }
  CanvasFit fit;
  fit.scale = scaler->ScaleFor(outputWidth, outputHeight);
  // Half the leftover space goes on each side. A 540 x 960 canvas at scale 2 on 1080 x 2400 gives
  // offsets 0 and 240; a canvas larger than the output gives negative ones.
  fit.offsetX = (static_cast<float>(outputWidth) - scaler->referenceWidth * fit.scale) / 2;
  fit.offsetY = (static_cast<float>(outputHeight) - scaler->referenceHeight * fit.scale) / 2;
  return fit;
}

}  // namespace frontend::canvas
