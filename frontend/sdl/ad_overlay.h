// The simulated rewarded ad on screen: a full-window cover with the countdown ("Ad: 5"), a
// progress bar and a "Close" control. Closing early gives no reward; the reward comes when the
// countdown ends. Laid out in canvas units, so it scales with the game.
#pragma once

#include <SDL.h>

#include "frontend/sdl/canvas_fit.h"
#include "frontend/sdl/text_renderer.h"

namespace frontend::sdl {

struct AdCountdown {
  float secondsLeft = 0;
  float seconds = 0;  // the whole countdown
};

enum class CloseLook { Normal, Hovered, Pressed };

PixelRect AdCloseRect(const CanvasFit& fit);
// The number the countdown shows: whole seconds, rounded up, so "Ad: 1" is the last.
int SecondsShown(const AdCountdown& countdown);

void PaintAdOverlay(SDL_Renderer* renderer, TextRenderer& text, const CanvasFit& fit,
                    const AdCountdown& countdown, CloseLook close);

}  // namespace frontend::sdl
