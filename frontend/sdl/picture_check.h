// Whether a pack's picture draws, for `tovi check`: the media module (media.h) answers it with
// the window's own decoder. This header is SDL-free, so that the program finds the module's
// entry without SDL's headers; the program opens the module only when a pack has pictures.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace frontend::sdl {

// What a picture looks like against what is behind it, drawn fitted into kLookSize pixels
// square: its ink (the mean colour of its pixels, each by its alpha: what an icon stands out
// by) and the colours of its edge (the opaque ones of kEdgeSamples spread around the border of
// its drawn box: where a picture meets its background).
struct PictureLook {
  static constexpr int kLookSize = 64;
  static constexpr int kEdgeSamples = 64;
  std::uint32_t ink = 0;  // 0xRRGGBBAA; its alpha the share of the box it covers
  int edges = 0;          // the samples of `edge` that are opaque
  std::uint32_t edge[kEdgeSamples] = {};
};

struct PictureCheck {
  int version;  // the program refuses a module whose layout of this table differs from its own
  // Draws the picture at `width` x `height` pixels; false with `error` set when it cannot.
  bool (*draws)(std::string_view name, const std::string& bytes, int width, int height,
                std::string& error);
  // Its look; false with `error` set when it cannot be drawn.
  bool (*looks)(std::string_view name, const std::string& bytes, PictureLook& look,
                std::string& error);
};

// The media module's file, beside the window module (media.h has its other entry).
inline constexpr const char* kMediaModuleFile = "tovi-window-media.so";
inline constexpr int kPictureCheckVersion = 2;
inline constexpr const char* kPictureCheckEntry = "tovi_picture_check";

}  // namespace frontend::sdl

extern "C" const frontend::sdl::PictureCheck* tovi_picture_check();
