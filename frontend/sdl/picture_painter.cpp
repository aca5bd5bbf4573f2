/*
 * Paints pictures from a cache of textures, filling it on a miss by reading the asset, decoding it
 * and uploading the result. A failure is remembered by name, and from then on the alt text is
 * drawn. EndDraw has to follow the Paint calls of a draw: it drops textures that went unused,
 * gives the next draw a fresh decoding allowance and publishes whether a picture was put off.
 */
#include "frontend/sdl/picture_painter.h"

#include <cmath>

#include "frontend/sdl/picture_loader.h"
#include "frontend/sdl/scene_painter.h"

namespace frontend::sdl {

void PicturePainter::Paint(SDL_Renderer* renderer, TextRenderer& text,
                           const canvas::PaintStep& step) {
  const std::string& name = step.picture;
  canvas::PixelBox box = canvas::WholePixels(step.rect);
  int left = box.x, top = box.y, width = box.w, height = box.h;
  if (width < 1 || height < 1) return;
  Cached* picture = nullptr;
  if (!broken_.contains(name)) {
    auto key = std::make_tuple(name, width, height);
    auto it = pictures_.find(key);
    // The first miss of a draw is decoded whatever the allowance, so even an allowance of zero
    // makes progress. With 100 ms, decodes of 60 and 70 ms both run, and a third picture waits.
    if (it == pictures_.end() && decodes_ > 0 && decoded_ >= decodingPerDraw_) {
      placed_[name] = SDL_Rect{};
      wanted_ = true;
      return;
    }
    if (it == pictures_.end()) {
      const auto started = std::chrono::steady_clock::now();
      std::string bytes, error;
      engine::Status read = engine_.assets().Read(name, bytes);
      Surface surface = read ? LoadPicture(name, bytes, width, height, error) : nullptr;
      Texture texture(surface ? SDL_CreateTextureFromSurface(renderer, surface.get()) : nullptr);
      if (!texture) {
        error = !read ? read.error : surface ? SDL_GetError() : error;
        // Kept by name alone, so a failure at one size stops further tries at other sizes too.
        broken_[name] = error;
        engine_.log().Write("The picture \"" + name + "\" cannot be shown (" + error +
                            "); its alt text stands in its place.");
      } else {
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
        // The key holds the box asked for, the entry the size that came out; the two differ for a
        // PNG.
        it = pictures_.emplace(key, Cached{std::move(texture), surface->w, surface->h}).first;
      }
      ++decodes_;
      decoded_ += std::chrono::steady_clock::now() - started;
    }
    if (it != pictures_.end()) picture = &it->second;
  }
  if (!picture) {
    placed_[name] = SDL_Rect{};
    FillRect(renderer, step.rect, canvas::kAltBackground);
    const TextBlock& block =
        text.RichText(step.text, step.base, step.scale, step.maxWidth, step.align);
    DrawTextBlock(renderer, block, left, top + (height - block.height) / 2);
    return;
  }
  picture->used = true;
  // Fitted whole and centred; an SVG already comes at its fitted size.
  double fit = std::min(static_cast<double>(width) / picture->width,
                        static_cast<double>(height) / picture->height);
  // A 400 x 200 picture in a 100 x 100 box has fit 0.25 and becomes 100 x 50, 25 pixels down. The
  // floor of 1 keeps a very thin picture from rounding away.
  int w = std::max(1, static_cast<int>(std::lround(picture->width * fit)));
  int h = std::max(1, static_cast<int>(std::lround(picture->height * fit)));
  SDL_Rect place{left + (width - w) / 2, top + (height - h) / 2, w, h};
  placed_[name] = place;
  SDL_RenderCopy(renderer, picture->texture.get(), nullptr, &place);
  if (step.outline > 0) {
    // Around the picture's own pixels, which it leaves as they are.
    auto o = static_cast<float>(std::lround(step.outline));
    float x = static_cast<float>(place.x), y = static_cast<float>(place.y),
          pw = static_cast<float>(place.w), ph = static_cast<float>(place.h);
    // The top and bottom strips take the corners and the side strips only the picture's height, so
    // no pixel is painted twice.
    FillRect(renderer, {x - o, y - o, pw + 2 * o, o}, step.color);
    FillRect(renderer, {x - o, y + ph, pw + 2 * o, o}, step.color);
    FillRect(renderer, {x - o, y, o, ph}, step.color);
    FillRect(renderer, {x + pw, y, o, ph}, step.color);
  }
}

void PicturePainter::EndDraw() {
  // Must run before the flags are cleared, or everything would go. New entries start as used and
  // so outlast the draw that made them.
  std::erase_if(pictures_, [](const auto& entry) { return !entry.second.used; });
  for (auto& [key, picture] : pictures_) picture.used = false;
  waiting_ = wanted_;
  wanted_ = false;
  decodes_ = 0;
  decoded_ = {};
}

// Places outlive EndDraw, so this may answer from an earlier draw; a name not yet painted gives an
// empty rectangle.
SDL_Rect PicturePainter::placed(const std::string& sprite) const {
  auto it = placed_.find(sprite);
  return it == placed_.end() ? SDL_Rect{} : it->second;
}

}  // namespace frontend::sdl
