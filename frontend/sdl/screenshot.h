// Pictures of what the renderer drew, read back before it is presented: F12 in the window saves
// one as PNG; tests read pixels the same way.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

namespace frontend::sdl {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The whole output in RGBA32 (bytes R, G, B, A in memory); nothing when it cannot be read.
Surface ReadOutput(SDL_Renderer* renderer);
// Through the media module (media.h): false with `error` when it cannot be written.
bool SavePng(SDL_Surface* surface, const std::string& path, std::string& error);

}  // namespace frontend::sdl
