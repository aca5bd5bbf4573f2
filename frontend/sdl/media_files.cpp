// The media module's entries: the audio output on SDL's audio device, the pictures and the PNG
// writer behind SDL2_image, and the picture check of `tovi check`.
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "frontend/sdl/media.h"
#include "frontend/sdl/picture_check.h"
#include "frontend/sdl/picture_loader.h"

namespace {

std::unique_ptr<frontend::sdl::GameAudio> OpenAudio(engine::Log& log) {
  return std::make_unique<frontend::sdl::AudioOutput>(log);
}

bool WritePng(SDL_Surface* surface, const std::string& path, std::string& error) {
  if (IMG_SavePNG(surface, path.c_str()) != 0) {
    error = IMG_GetError();
    return false;
  }
  return true;
}

// Decodes at the asked size and drops the surface at once: only whether it came out, and the
// reason if not, goes back.
bool DrawsPicture(std::string_view name, const std::string& bytes, int width, int height,
                  std::string& error) {
  return frontend::sdl::DecodePicture(name, bytes, width, height, error) != nullptr;
}

// Reads four bytes a pixel and checks no bounds, so the surface must be locked, in a 32-bit format
// and hold x and y. The result is packed as 0xRRGGBBAA on any machine.
std::uint32_t Pixel(SDL_Surface* s, int x, int y) {
  Uint8 r, g, b, a;
  auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
  SDL_GetRGBA(*reinterpret_cast<Uint32*>(row + x * 4), s->format, &r, &g, &b, &a);
  return static_cast<std::uint32_t>(r) << 24 | static_cast<std::uint32_t>(g) << 16 |
         static_cast<std::uint32_t>(b) << 8 | a;
}

bool LooksOf(std::string_view name, const std::string& bytes, frontend::sdl::PictureLook& look,
             std::string& error) {
  constexpr int kSize = frontend::sdl::PictureLook::kLookSize;
  frontend::sdl::Surface drawn = frontend::sdl::DecodePicture(name, bytes, kSize, kSize, error);
  if (!drawn) return false;
  frontend::sdl::Surface s(SDL_ConvertSurfaceFormat(drawn.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!s || s->w < 1 || s->h < 1) {
    error = SDL_GetError();
    return false;
  }
  SDL_LockSurface(s.get());
  double sum[3] = {}, alpha = 0;
  // The loops run over the surface's own size, not kSize: a PNG arrives undecimated by the box.
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      std::uint32_t p = Pixel(s.get(), x, y);
      double a = (p & 0xff) / 255.0;
      // Weighting by alpha keeps the hidden colour of transparent pixels out of the mean. One
      // opaque red pixel beside one fully transparent pixel gives the ink 0xff000080: pure red,
      // covering half.
      for (int c = 0; c < 3; ++c) sum[c] += a * ((p >> (24 - 8 * c)) & 0xff);
      alpha += a;
    }
  look.ink = 0;
  if (alpha > 0)
    for (int c = 0; c < 3; ++c)
      look.ink |= static_cast<std::uint32_t>(std::lround(sum[c] / alpha)) << (24 - 8 * c);
  look.ink |= static_cast<std::uint32_t>(std::lround(255 * alpha / (s->w * s->h)));
  // Along each of the four sides, at even steps.
  look.edges = 0;
  constexpr int kPerSide = frontend::sdl::PictureLook::kEdgeSamples / 4;
  for (int side = 0; side < 4; ++side)
    for (int j = 0; j < kPerSide; ++j) {
      int along = side % 2 == 0 ? s->w : s->h;
      // Samples sit in the middle of 16 equal stretches of a side: with 64 pixels, at 2, 6, up to
      // 62. A side shorter than 16 pixels gives some pixels more than once.
      int t = std::min(along - 1, (2 * j + 1) * along / (2 * kPerSide));
      int x = side == 0 ? t : side == 1 ? s->w - 1 : side == 2 ? t : 0;
      int y = side == 0 ? 0 : side == 1 ? t : side == 2 ? s->h - 1 : t;
      std::uint32_t p = Pixel(s.get(), x, y);
      // Alpha of 192 or more counts as opaque. Four sides of 16 samples fill at most the 64 places
      // of `edge`; only the first `edges` are set here.
      if ((p & 0xff) >= 0xc0) look.edge[look.edges++] = p;
    }
  SDL_UnlockSurface(s.get());
  return true;
}

}  // namespace

// C linkage keeps the name plain, so that dlsym finds it by kMediaModuleEntry. The table is
// static: callers borrow it and free nothing.
extern "C" const frontend::sdl::MediaModule* tovi_window_media() {
  static const frontend::sdl::MediaModule module{frontend::sdl::kMediaModuleVersion, &OpenAudio,
                                                 &WritePng, &frontend::sdl::DecodePicture};
  return &module;
}

extern "C" const frontend::sdl::PictureCheck* tovi_picture_check() {
  static const frontend::sdl::PictureCheck check{frontend::sdl::kPictureCheckVersion, &DrawsPicture,
                                                 &LooksOf};
  return &check;
}
