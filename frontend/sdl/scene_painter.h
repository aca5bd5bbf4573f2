// Runs the steps of a frame (frontend/canvas/frame_composer.h) with SDL: colour fills, rounded
// (anti-aliased, rounded_corners.h) or square, rich text and plain lines from the text renderer,
// pictures, clips. What is painted where, and how a control looks under the pointer, the steps have
// decided already.
#pragma once

#include <SDL.h>

#include <vector>

#include "frontend/canvas/canvas_fit.h"
#include "frontend/canvas/paint_list.h"
#include "frontend/sdl/rounded_corners.h"
#include "frontend/sdl/text_renderer.h"

namespace frontend::sdl {

// The decisions are the shared paint list's (frontend/canvas/paint_list.h); these are its names
// as the window's code uses them.
using canvas::FieldGeometry;
using canvas::MeasureField;
using canvas::NearestBoundary;

void FillRect(SDL_Renderer* renderer, const canvas::PixelRect& rect, engine::Color color);
void DrawTextBlock(SDL_Renderer* renderer, const TextBlock& block, int left, int top);

class PicturePainter;

// Runs steps of the paint list; Picture steps need `pictures`. With `within`, only its pixels
// change: the steps' own clips are cut to it.
void PaintSteps(SDL_Renderer* renderer, TextRenderer& text, RoundedCorners& corners,
                const std::vector<canvas::PaintStep>& steps, PicturePainter* pictures = nullptr,
                const canvas::PixelBox* within = nullptr);

}  // namespace frontend::sdl
