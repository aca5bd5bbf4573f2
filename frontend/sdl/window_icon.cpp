#include "frontend/sdl/window_icon.h"

#include <SDL_image.h>

#include <cstring>

namespace frontend::sdl {

bool SetWindowIcon(SDL_Window* window) {
  SDL_RWops* bytes =
      SDL_RWFromConstMem(kWindowIconSvg, static_cast<int>(std::strlen(kWindowIconSvg)));
  SDL_Surface* icon = bytes ? IMG_LoadTyped_RW(bytes, 1, "SVG") : nullptr;
  if (!icon) return false;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
  return true;
}

}  // namespace frontend::sdl
