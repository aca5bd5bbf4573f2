// A pack's picture decoded with SDL2_image at the size it is drawn: an SVG is rasterised at
// that size, so it is sharp at the output's own pixels, up to what it costs to draw
// (content/picture_file.h: past that it comes smaller and is scaled up); a PNG is decoded as it
// is and scaled when drawn. The file is checked first, and a picture that decodes to nothing
// visible is refused. Used by the window and by `tovi check` (picture_check.h).
#pragma once

#include <string>
#include <string_view>

#include "frontend/sdl/screenshot.h"

namespace frontend::sdl {

// The picture fitted into `width` x `height` pixels, its proportions kept (for a PNG, its own
// size); nullptr with `error` set when it cannot be drawn. Through the media (media.h), which
// the window opens on its first picture.
Surface LoadPicture(std::string_view name, const std::string& bytes, int width, int height,
                    std::string& error);
// The same, inside the media: what LoadPicture reaches.
Surface DecodePicture(std::string_view name, const std::string& bytes, int width, int height,
                      std::string& error);

// The largest `width` x `height` box within the limits for a picture fitted into `w` x `h`.
void FitWithinLimits(int& w, int& h);

}  // namespace frontend::sdl
