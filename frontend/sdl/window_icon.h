// The window's icon: the install's data/icons/tovi.svg, drawn by the media (SDL2_image) once the
// first frame is on screen, so that the image library does not delay that frame.
#pragma once

#include <SDL.h>

namespace frontend::sdl {

extern const char kWindowIconSvg[];

// False (and the window keeps the desktop's default) when the picture cannot be drawn.
bool SetWindowIcon(SDL_Window* window);

}  // namespace frontend::sdl
