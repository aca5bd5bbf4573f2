// What a picture file of a pack must be before any front end decodes it: an SVG that is
// well-formed XML with an <svg> root of a positive size and that draws in time
// (content/svg_cost.h), or a PNG whose header gives a size within the limits. A truncated or
// damaged file is caught here with what is wrong.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace content {

// What an SVG may ask of the rasteriser, so that the most it may ask draws in a fraction of a
// second on the largest box the game shows a picture in (172 x 172 of the canvas on a 2160 x
// 3840 screen: 688 pixels a side). A curve counts kCurveSegments among the segments.
inline constexpr std::size_t kMostSvgElements = 500;
inline constexpr std::size_t kMostSvgShapeSegments = 500;  // of one path, polygon or polyline
inline constexpr std::size_t kMostSvgSegments = 2000;      // of all of them
// Its arithmetic is in floats, and a gradient whose numbers overflow one crashes it: no number
// may be larger, and no transform may enlarge more, than this.
inline constexpr double kMostSvgNumber = 1e6;
// It reads a transform list again for every function in it.
inline constexpr std::size_t kMostSvgTransformBytes = 256;
// It reads its <style> sheets again for every shape.
inline constexpr std::size_t kMostSvgSheetBytes = 8 * 1024;
// An SVG is rasterised at most this many pixels on a side, and its shapes times its pixels at
// most kMostSvgShapePixels: every shape is a pass over the pixels. A larger box scales it up.
inline constexpr int kMostSvgSide = 720;
inline constexpr double kMostSvgShapePixels = 8e6;

// Why `bytes` cannot be the picture `name` (".svg" or ".png"), or empty when it can; for an SVG,
// `shapes`, when given, gets how many shapes it draws.
std::string PictureFileProblem(std::string_view name, std::string_view bytes,
                               std::size_t* shapes = nullptr);

// Makes `width` x `height` the box an SVG of `shapes` shapes is rasterised in when it is drawn
// into that box: its proportions kept, within kMostSvgSide and kMostSvgShapePixels.
void FitSvgWithinCost(std::size_t shapes, int& width, int& height);

}  // namespace content
