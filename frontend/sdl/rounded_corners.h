// Anti-aliased rounded rectangles for the window, as the page's canvas draws them: each corner
// is a quarter-circle mask of coverage, made once per radius into a small texture and tinted by
// the fill's colour, and the rest of the shape is whole-pixel rectangles. The same pixels on
// every renderer (software or accelerated), since nothing is left to a rasteriser's sampling.
#pragma once

#include <SDL.h>

#include <map>

#include "engine/color.h"
#include "frontend/canvas/canvas_fit.h"
#include "frontend/sdl/text_renderer.h"

namespace frontend::sdl {

class RoundedCorners {
 public:
  // `rect` in output pixels, rounded as canvas::WholePixels rounds it; `radius` in output pixels,
  // at most half the shorter side. A radius under one pixel fills a plain rectangle.
  void Fill(SDL_Renderer* renderer, const canvas::PixelRect& rect, engine::Color color,
            float radius);

 private:
  SDL_Texture* Mask(SDL_Renderer* renderer, int radius);

  // A scene uses a few radii (buttons, popups, backings at the window's scale); a window resized
  // many times makes more, so the masks are dropped and made again past kMostMasks.
  static constexpr std::size_t kMostMasks = 32;
  SDL_Renderer* renderer_ = nullptr;  // the masks' own
  std::map<int, Texture> masks_;      // by radius
};

}  // namespace frontend::sdl
