// What a picture file of a pack must be before any front end decodes it: an SVG that is
// well-formed XML with an <svg> root of a positive size, or a PNG whose header gives a size
// within the limits. A truncated or damaged file is caught here with what is wrong.
#pragma once

#include <string>
#include <string_view>

namespace content {

// Why `bytes` cannot be the picture `name` (".svg" or ".png"), or empty when it can.
std::string PictureFileProblem(std::string_view name, std::string_view bytes);

}  // namespace content
