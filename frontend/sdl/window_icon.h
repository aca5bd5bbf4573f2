// The window's icon: the install's data/icons/tovi.svg, drawn by SDL2_image.
#pragma once

#include <SDL.h>

namespace frontend::sdl {

extern const char kWindowIconSvg[];

// False (and the window keeps the desktop's default) when the picture cannot be drawn.
bool SetWindowIcon(SDL_Window* window);

}  // namespace frontend::sdl
