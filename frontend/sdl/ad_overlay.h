// The simulated rewarded ad and the engine's notice on the window, painted from the steps the
// shared paint list lays out (frontend/canvas/paint_list.h): the browser paints the same.
#pragma once

#include <SDL.h>

#include <string>

#include "frontend/canvas/canvas_fit.h"
#include "frontend/canvas/paint_list.h"
#include "frontend/sdl/text_renderer.h"

namespace frontend::sdl {

// The layout is the shared paint list's (frontend/canvas/paint_list.h).
using canvas::AdCloseRect;
using canvas::AdCountdown;
using canvas::CloseLook;
using canvas::SecondsShown;

void PaintAdOverlay(SDL_Renderer* renderer, TextRenderer& text, const canvas::CanvasFit& fit,
                    const AdCountdown& countdown, CloseLook close);
void PaintNotice(SDL_Renderer* renderer, TextRenderer& text, const canvas::CanvasFit& fit,
                 const std::string& notice, bool good = false);

}  // namespace frontend::sdl
