// Draws the visible objects in drawing order with SDL: the steps of the shared paint list (each
// object's image, a colour fill and its picture, then its label, rich text wrapped in its
// rectangle, or its text input with text, composition and caret). Buttons look hovered or
// pressed as the pointer says.
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/object.h"
#include "frontend/canvas/canvas_fit.h"
#include "frontend/canvas/paint_list.h"
#include "frontend/sdl/text_renderer.h"

namespace frontend::sdl {

// The decisions are the shared paint list's (frontend/canvas/paint_list.h); these are its names
// as the window's code uses them.
using canvas::Darken;
using canvas::FieldGeometry;
using canvas::Lighten;
using canvas::MeasureField;
using canvas::NearestBoundary;
using canvas::PaintState;

void FillRect(SDL_Renderer* renderer, const canvas::PixelRect& rect, engine::Color color);
// `radius` in output pixels.
void FillRoundedRect(SDL_Renderer* renderer, const canvas::PixelRect& rect, engine::Color color,
                     float radius);
void DrawTextBlock(SDL_Renderer* renderer, const TextBlock& block, int left, int top);

class PicturePainter;

// Runs steps of the paint list; Picture steps need `pictures`.
void PaintSteps(SDL_Renderer* renderer, TextRenderer& text,
                const std::vector<canvas::PaintStep>& steps, PicturePainter* pictures = nullptr);

// Pictures are drawn by `pictures`; without it an Image shows only its colour.
void PaintScene(SDL_Renderer* renderer, TextRenderer& text,
                const std::vector<engine::Object*>& visible, const canvas::CanvasFit& fit,
                const PaintState& state, PicturePainter* pictures = nullptr);

}  // namespace frontend::sdl
