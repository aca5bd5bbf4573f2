/*
 * Copies the renderer's pixels into a new surface that the caller owns.
 */
#include "frontend/sdl/screenshot.h"

namespace frontend::sdl {

Surface ReadOutput(SDL_Renderer* renderer) {
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0) return nullptr;
  Surface surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!surface) return nullptr;
  // The surface's own pitch is passed because rows may be padded; on failure the smart pointer
  // frees the surface.
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels,
                           surface->pitch) != 0)
    return nullptr;
  return surface;
}

// SavePng is in media_linked.cpp or media_loader.cpp: it needs SDL2_image.

}  // namespace frontend::sdl
