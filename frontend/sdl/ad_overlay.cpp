#include "frontend/sdl/ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "frontend/sdl/scene_painter.h"

namespace frontend::sdl {
namespace {

constexpr engine::Color kCover = 0x0b0f19ff;
constexpr engine::Color kText = 0xffffffff;
constexpr engine::Color kDim = 0xa8b3c7ff;
constexpr engine::Color kTrack = 0x3a4257ff;
constexpr engine::Color kBar = 0xffb703ff;
constexpr engine::Color kClose = 0x5a626bff;
constexpr engine::Color kNotice = 0x9b2226ee;
constexpr engine::Color kGoodNotice = 0x14213dee;

void Caption(SDL_Renderer* renderer, TextRenderer& text, const canvas::CanvasFit& fit,
             const std::string& caption, float y, float height, float size, engine::Color color) {
  canvas::PixelRect rect = fit.ToPixels(20, y, 500, height);
  const TextBlock& block =
      text.RichText(caption, {false, color, size}, fit.scale, static_cast<int>(std::lround(rect.w)),
                    engine::Align::Center);
  DrawTextBlock(
      renderer, block, static_cast<int>(std::lround(rect.x)),
      static_cast<int>(std::lround(rect.y + (rect.h - static_cast<float>(block.height)) / 2)));
}

}  // namespace

canvas::PixelRect AdCloseRect(const canvas::CanvasFit& fit) {
  return fit.ToPixels(170, 640, 200, 76);
}

int SecondsShown(const AdCountdown& countdown) {
  return std::max(0, static_cast<int>(std::ceil(countdown.secondsLeft)));
}

void PaintAdOverlay(SDL_Renderer* renderer, TextRenderer& text, const canvas::CanvasFit& fit,
                    const AdCountdown& countdown, CloseLook close) {
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer, &width, &height);
  FillRect(renderer, {0, 0, static_cast<float>(width), static_cast<float>(height)}, kCover);

  Caption(renderer, text, fit, "Advertisement", 300, 50, 30, kDim);
  Caption(renderer, text, fit, "Ad: " + std::to_string(SecondsShown(countdown)), 360, 100, 72,
          kText);

  float done = countdown.seconds > 0
                   ? std::clamp(1 - countdown.secondsLeft / countdown.seconds, 0.0f, 1.0f)
                   : 1.0f;
  FillRect(renderer, fit.ToPixels(70, 500, 400, 20), kTrack);
  FillRect(renderer, fit.ToPixels(70, 500, 400 * done, 20), kBar);
  Caption(renderer, text, fit, "The reward comes when the countdown ends.", 540, 40, 22, kDim);

  engine::Color closeColor = close == CloseLook::Pressed   ? Darken(kClose)
                             : close == CloseLook::Hovered ? Lighten(kClose)
                                                           : kClose;
  canvas::PixelRect button = AdCloseRect(fit);
  FillRect(renderer, button, closeColor);
  Caption(renderer, text, fit, "Close", 640, 76, 30, kText);
}

void PaintNotice(SDL_Renderer* renderer, TextRenderer& text, const canvas::CanvasFit& fit,
                 const std::string& notice, bool good) {
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  FillRect(renderer, fit.ToPixels(0, 880, 540, 80), good ? kGoodNotice : kNotice);
  Caption(renderer, text, fit, notice, 880, 80, good ? 30 : 24, good ? kBar : kText);
}

}  // namespace frontend::sdl
