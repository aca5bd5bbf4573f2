/*
 * Draws the ad and the notice by turning each into a list of steps from the shared canvas code,
 * which PaintSteps then paints; blending is set first so that translucent steps mix with the
 * picture below.
 */
#include "frontend/sdl/ad_overlay.h"

#include "frontend/sdl/scene_painter.h"

namespace frontend::sdl {

void PaintAdOverlay(SDL_Renderer* renderer, TextRenderer& text, const canvas::CanvasFit& fit,
                    const AdCountdown& countdown, CloseLook close) {
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  // Measured in output pixels, which on high-DPI displays can outnumber the window's own units.
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer, &width, &height);
  PaintSteps(renderer, text, canvas::AdOverlayList(fit, width, height, countdown, close, text));
}

void PaintNotice(SDL_Renderer* renderer, TextRenderer& text, const canvas::CanvasFit& fit,
                 const std::string& notice, bool good) {
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  PaintSteps(renderer, text, canvas::NoticeList(fit, notice, good, text));
}

}  // namespace frontend::sdl
