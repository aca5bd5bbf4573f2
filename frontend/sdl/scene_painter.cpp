/*
 * Plays a list of paint steps in order, so a later step paints over an earlier one. Fills go to
 * RoundedCorners, text to blocks the TextRenderer caches, and pictures to the PicturePainter; the
 * steps share the renderer's clip rectangle, which Clip and Unclip change for whatever follows.
 * The clip is set on entry and removed on exit, so one the caller had set does not outlive the
 * call.
 */
#include "frontend/sdl/scene_painter.h"

#include <climits>

#include "engine/widgets.h"
#include "frontend/canvas/frame_composer.h"
#include "frontend/sdl/picture_painter.h"

namespace frontend::sdl {

void FillRect(SDL_Renderer* renderer, const canvas::PixelRect& rect, engine::Color color) {
  // Colours are packed as RGBA with alpha in the low byte: 0xff000080 is red at alpha 128, and a
  // zero low byte leaves nothing to paint.
  if ((color & 0xff) == 0 || rect.w <= 0 || rect.h <= 0) return;
  SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(color >> 24), static_cast<Uint8>(color >> 16),
                         static_cast<Uint8>(color >> 8), static_cast<Uint8>(color));
  canvas::PixelBox box = canvas::WholePixels(rect);
  SDL_Rect r{box.x, box.y, box.w, box.h};
  SDL_RenderFillRect(renderer, &r);
}

void DrawTextBlock(SDL_Renderer* renderer, const TextBlock& block, int left, int top) {
  for (const TextPiece& piece : block.pieces) {
    SDL_Rect place = piece.place;
    place.x += left;
    place.y += top;
    SDL_RenderCopy(renderer, piece.texture.get(), nullptr, &place);
  }
}

void PaintSteps(SDL_Renderer* renderer, TextRenderer& text, RoundedCorners& corners,
                const std::vector<canvas::PaintStep>& steps, PicturePainter* pictures,
                const canvas::PixelBox* within) {
  using Kind = canvas::PaintStep::Kind;
  SDL_Rect bound{};
  if (within) bound = {within->x, within->y, within->w, within->h};
  SDL_RenderSetClipRect(renderer, within ? &bound : nullptr);
  for (const canvas::PaintStep& step : steps) {
    int left = static_cast<int>(step.rect.x), top = static_cast<int>(step.rect.y);
    // A step wholly outside `within` is not drawn; its text is still looked up, which keeps
    // it ready for the draws that show it.
    canvas::PixelBox place = canvas::TouchedPixels(step, INT_MAX, INT_MAX);
    // The edges are half-open: with `within` at x 10 and 20 wide, its last column is 29, so a step
    // starting at 30 is outside.
    bool outside = within && (place.x >= within->x + within->w || within->x >= place.x + place.w ||
                              place.y >= within->y + within->h || within->y >= place.y + place.h);
    switch (step.kind) {
      case Kind::Fill:
        if (!outside) corners.Fill(renderer, step.rect, step.color, step.radius);
        break;
      case Kind::Text: {
        // The lookup also marks the block as used, without which EndDraw would drop it.
        const TextBlock& block =
            text.RichText(step.text, step.base, step.scale, step.maxWidth, step.align);
        if (!outside) DrawTextBlock(renderer, block, left, top);
        break;
      }
      case Kind::Line: {
        const TextBlock& block = text.PlainLine(step.text, step.pixelSize, step.color);
        if (!outside) DrawTextBlock(renderer, block, left, top);
        break;
      }
      case Kind::Picture:
        if (pictures) pictures->Paint(renderer, text, step);
        break;
      case Kind::Clip: {
        canvas::PixelBox box = canvas::WholePixels(step.rect);
        SDL_Rect clip{box.x, box.y, box.w, box.h};
        // Outside `within` nothing may change: an empty cut paints nothing.
        if (within && !SDL_IntersectRect(&clip, &bound, &clip)) clip = {bound.x, bound.y, 0, 0};
        SDL_RenderSetClipRect(renderer, &clip);
        break;
      }
      case Kind::Unclip:
        // Clips do not nest: each Clip replaces the last one, and this returns to the outer bound,
        // not to an earlier Clip.
        SDL_RenderSetClipRect(renderer, within ? &bound : nullptr);
        break;
    }
  }
  SDL_RenderSetClipRect(renderer, nullptr);
}

}  // namespace frontend::sdl
