// Whether a pack's picture draws, for `tovi check`: the media module (media.h) answers it with
// the window's own decoder. This header is SDL-free, so that the program finds the module's
// entry without SDL's headers; the program opens the module only when a pack has pictures.
#pragma once

#include <string>
#include <string_view>

namespace frontend::sdl {

struct PictureCheck {
  int version;  // the program refuses a module whose layout of this table differs from its own
  // Draws the picture at `width` x `height` pixels; false with `error` set when it cannot.
  bool (*draws)(std::string_view name, const std::string& bytes, int width, int height,
                std::string& error);
};

// The media module's file, beside the window module (media.h has its other entry).
inline constexpr const char* kMediaModuleFile = "tovi-window-media.so";
inline constexpr int kPictureCheckVersion = 1;
inline constexpr const char* kPictureCheckEntry = "tovi_picture_check";

}  // namespace frontend::sdl

extern "C" const frontend::sdl::PictureCheck* tovi_picture_check();
