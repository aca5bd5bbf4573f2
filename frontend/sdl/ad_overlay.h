// The simulated rewarded ad on screen: a full-window cover with the countdown ("Ad: 5"), a
// progress bar and a "Close" control. Closing early gives no reward; the reward comes when the
// countdown ends. Laid out in canvas units, so it scales with the game.
#pragma once

#include <SDL.h>

#include <string>
#include "frontend/canvas/canvas_fit.h"

#include "frontend/sdl/text_renderer.h"

namespace frontend::sdl {

struct AdCountdown {
  float secondsLeft = 0;
  float seconds = 0;  // the whole countdown
};

enum class CloseLook { Normal, Hovered, Pressed };

canvas::PixelRect AdCloseRect(const canvas::CanvasFit& fit);
// The number the countdown shows: whole seconds, rounded up, so "Ad: 1" is the last.
int SecondsShown(const AdCountdown& countdown);

void PaintAdOverlay(SDL_Renderer* renderer, TextRenderer& text, const canvas::CanvasFit& fit,
                    const AdCountdown& countdown, CloseLook close);
// The engine's notice for the player ("Progress could not be saved: ..."), a band at the foot
// of the canvas over the scene.
void PaintNotice(SDL_Renderer* renderer, TextRenderer& text, const canvas::CanvasFit& fit,
                 const std::string& notice, bool good = false);

}  // namespace frontend::sdl
