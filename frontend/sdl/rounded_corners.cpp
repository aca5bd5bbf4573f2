#include "frontend/sdl/rounded_corners.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "frontend/canvas/paint_list.h"

namespace frontend::sdl {
namespace {

constexpr int kSamples = 4;  // a grid of 4 x 4 samples in each pixel

void FillBox(SDL_Renderer* renderer, int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return;
  SDL_Rect r{x, y, w, h};
  SDL_RenderFillRect(renderer, &r);
}

// The coverage of the top left corner's pixel (x, y) of a circle of `radius` pixels, 0 to 255:
// the share of the pixel inside the circle, sampled on a grid within it.
int Coverage(int radius, int x, int y) {
  int inside = 0;
  const float r = static_cast<float>(radius);
  for (int sy = 0; sy < kSamples; ++sy)
    for (int sx = 0; sx < kSamples; ++sx) {
      float dx = r - (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples);
      float dy = r - (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples);
      inside += dx * dx + dy * dy <= r * r;
    }
  return (inside * 255 + kSamples * kSamples / 2) / (kSamples * kSamples);
}

}  // namespace

SDL_Texture* RoundedCorners::Mask(SDL_Renderer* renderer, int radius) {
  if (renderer != renderer_ || masks_.size() >= kMostMasks) {
    masks_.clear();
    renderer_ = renderer;
  }
  auto found = masks_.find(radius);
  if (found != masks_.end()) return found->second.get();
  // White with the coverage as alpha: the colour comes from the texture's colour modulation.
  std::vector<Uint32> pixels(static_cast<std::size_t>(radius * radius));
  for (int y = 0; y < radius; ++y)
    for (int x = 0; x < radius; ++x)
      pixels[static_cast<std::size_t>(y * radius + x)] =
          0xffffff00u | static_cast<Uint32>(Coverage(radius, x, y));
  Texture mask(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC,
                                 radius, radius));
  if (!mask) return nullptr;
  SDL_UpdateTexture(mask.get(), nullptr, pixels.data(), radius * 4);
  SDL_SetTextureBlendMode(mask.get(), SDL_BLENDMODE_BLEND);
  return masks_.emplace(radius, std::move(mask)).first->second.get();
}

void RoundedCorners::Fill(SDL_Renderer* renderer, const canvas::PixelRect& rect,
                          engine::Color color, float radius) {
  if ((color & 0xff) == 0 || rect.w <= 0 || rect.h <= 0) return;
  canvas::PixelBox box = canvas::WholePixels(rect);
  if (box.w <= 0 || box.h <= 0) return;
  int r = std::min(static_cast<int>(std::lround(radius)), std::min(box.w, box.h) / 2);
  auto red = static_cast<Uint8>(color >> 24), green = static_cast<Uint8>(color >> 16),
       blue = static_cast<Uint8>(color >> 8), alpha = static_cast<Uint8>(color);
  SDL_SetRenderDrawColor(renderer, red, green, blue, alpha);
  SDL_Texture* mask = r > 0 ? Mask(renderer, r) : nullptr;
  if (!mask) return FillBox(renderer, box.x, box.y, box.w, box.h);
  // Three rectangles that do not overlap (a translucent colour blends once everywhere): the
  // middle rows whole, and the top and bottom rows between the corners.
  FillBox(renderer, box.x, box.y + r, box.w, box.h - 2 * r);
  FillBox(renderer, box.x + r, box.y, box.w - 2 * r, r);
  FillBox(renderer, box.x + r, box.y + box.h - r, box.w - 2 * r, r);
  SDL_SetTextureColorMod(mask, red, green, blue);
  SDL_SetTextureAlphaMod(mask, alpha);
  struct Corner {
    int x, y;
    SDL_RendererFlip flip;
  };
  const Corner corners[] = {
      {box.x, box.y, SDL_FLIP_NONE},
      {box.x + box.w - r, box.y, SDL_FLIP_HORIZONTAL},
      {box.x, box.y + box.h - r, SDL_FLIP_VERTICAL},
      {box.x + box.w - r, box.y + box.h - r,
       static_cast<SDL_RendererFlip>(SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL)},
  };
  for (const Corner& corner : corners) {
    SDL_Rect place{corner.x, corner.y, r, r};
    SDL_RenderCopyEx(renderer, mask, nullptr, &place, 0, nullptr, corner.flip);
  }
}

}  // namespace frontend::sdl
