/*
 * Turns a picture file's bytes into a surface, or into a reason why it cannot be shown. The file
 * check comes first, so that SDL2_image sees only bytes that passed it, and its shape count then
 * bounds the size at which an SVG is drawn. What was decoded is checked again for size and for
 * visible pixels. Nothing is kept between calls.
 */
#include "frontend/sdl/picture_loader.h"

#include <SDL_image.h>

#include <algorithm>

#include "content/picture_file.h"
#include "engine/assets.h"

namespace frontend::sdl {
namespace {

// Whether any pixel of the surface shows: a file that parses but draws nothing is broken.
bool AnythingVisible(SDL_Surface* surface) {
  // SVG pictures decode to RGBA already: a copy of a 4K picture only to read it costs more than
  // the reading.
  Surface converted;
  if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
    converted.reset(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
    if (!converted) return false;
    surface = converted.get();
  }
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  bool visible = false;
  for (int y = 0; y < surface->h && !visible; ++y) {
    const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    // RGBA32 names the order of bytes in memory, so alpha is the fourth byte on any machine. Rows
    // are stepped by pitch, since they may end in padding.
    for (int x = 0; x < surface->w && !visible; ++x) visible = row[x * 4 + 3] != 0;
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return visible;
}

}  // namespace

// Each side is clamped alone, so the box may change its proportions; zero or less becomes 1.
void FitWithinLimits(int& w, int& h) {
  w = std::clamp(w, 1, engine::kMostPictureSide);
  h = std::clamp(h, 1, engine::kMostPictureSide);
}

Surface DecodePicture(std::string_view name, const std::string& bytes, int width, int height,
                      std::string& error) {
  std::size_t shapes = 0;
  if (std::string why = content::PictureFileProblem(name, bytes, &shapes); !why.empty()) {
    error = why;
    return nullptr;
  }
  FitWithinLimits(width, height);
  const bool svg = name.ends_with(".svg");
  if (svg) content::FitSvgWithinCost(shapes, width, height);
  // The stream reads `bytes` in place, without a copy. Neither load call closes it (the PNG one is
  // told so by its 0), so the one close below serves both.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  Surface surface(svg ? IMG_LoadSizedSVG_RW(rw, width, height) : IMG_LoadTyped_RW(rw, 0, "PNG"));
  SDL_RWclose(rw);
  if (!surface) {
    error = std::string("cannot be decoded: ") + IMG_GetError();
    return nullptr;
  }
  // A PNG ignores the asked box, so its own size can be held to the limit only here.
  if (surface->w > engine::kMostPictureSide || surface->h > engine::kMostPictureSide) {
    error = "decodes to " + std::to_string(surface->w) + " x " + std::to_string(surface->h) +
            " pixels; at most " + std::to_string(engine::kMostPictureSide) + " on a side fit";
    return nullptr;
  }
  if (!AnythingVisible(surface.get())) {
    error = "draws nothing (every pixel is transparent)";
    return nullptr;
  }
  return surface;
}

}  // namespace frontend::sdl
