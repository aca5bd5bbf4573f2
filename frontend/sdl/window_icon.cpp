/*
 * Draws the icon picture at 64 by 64 and hands it to SDL, which keeps its own copy.
 */
#include "frontend/sdl/window_icon.h"

#include <string>

#include "frontend/sdl/picture_loader.h"

namespace frontend::sdl {

bool SetWindowIcon(SDL_Window* window) {
  std::string error;
  Surface icon = LoadPicture("icons/tovi.svg", kWindowIconSvg, 64, 64, error);
  if (!icon) return false;
  SDL_SetWindowIcon(window, icon.get());
  return true;
}

}  // namespace frontend::sdl
