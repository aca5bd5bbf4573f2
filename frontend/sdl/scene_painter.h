// Draws the visible objects in drawing order: each object's image (a colour fill), then its
// label (rich text wrapped in its rectangle) or its text input (text, composition, caret).
// Buttons look hovered or pressed as the pointer says.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/object.h"
#include "frontend/canvas/canvas_fit.h"
#include "frontend/sdl/text_renderer.h"

namespace engine {
class TextInput;
}

namespace frontend::sdl {

// What the pointer and the keyboard do to the scene, as far as it shows.
struct PaintState {
  const engine::Object* hovered = nullptr;
  const engine::Object* pressed = nullptr;  // pressed and still under the pointer
  const engine::Object* focused = nullptr;  // the text input that takes the keyboard
  std::size_t caret = 0;                    // byte index into the focused input's text
  std::string_view composition;             // the IME's text not yet committed
  bool caretOn = false;                     // the blink phase
  // The player's text size (1, 1.25, 1.5): a label's text grows by it as far as its rectangle
  // holds it, and never below its own size.
  float textScale = 1;
};

// Where an input's text sits: shared by drawing and by placing the caret with a click.
struct FieldGeometry {
  int pixelSize = 0;
  float textLeft = 0;  // output pixels of the text's first character, scrolling included
  float textTop = 0;
  canvas::PixelRect inner;  // the visible part of the text
};
FieldGeometry MeasureField(TextRenderer& text, const engine::TextInput& input,
                           const canvas::PixelRect& rect, float scale, std::size_t caret,
                           std::string_view composition);
// The code point boundary of `utf8` nearest to `x` pixels from its start.
std::size_t NearestBoundary(TextRenderer& text, std::string_view utf8, int pixelSize, float x);

engine::Color Lighten(engine::Color color);
engine::Color Darken(engine::Color color);

void FillRect(SDL_Renderer* renderer, const canvas::PixelRect& rect, engine::Color color);
// `radius` in output pixels.
void FillRoundedRect(SDL_Renderer* renderer, const canvas::PixelRect& rect, engine::Color color,
                     float radius);
void DrawTextBlock(SDL_Renderer* renderer, const TextBlock& block, int left, int top);

class PicturePainter;

// Pictures are drawn by `pictures`; without it an Image shows only its colour.
void PaintScene(SDL_Renderer* renderer, TextRenderer& text,
                const std::vector<engine::Object*>& visible, const canvas::CanvasFit& fit,
                const PaintState& state, PicturePainter* pictures = nullptr);

}  // namespace frontend::sdl
