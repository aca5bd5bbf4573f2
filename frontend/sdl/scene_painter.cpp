#include "frontend/sdl/scene_painter.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/widgets.h"
#include "frontend/canvas/look.h"
#include "frontend/canvas/utf8.h"
#include "frontend/sdl/picture_painter.h"

namespace frontend::sdl {
namespace {

constexpr float kFieldPadding = 12;  // canvas units between a field's edge and its text

engine::Color Mix(engine::Color color, engine::Color toward, float amount) {
  engine::Color out = color & 0xff;
  for (int shift : {24, 16, 8}) {
    float from = static_cast<float>((color >> shift) & 0xff);
    float to = static_cast<float>((toward >> shift) & 0xff);
    auto channel = static_cast<engine::Color>(std::lround(from + (to - from) * amount));
    out |= channel << shift;
  }
  return out;
}

int Round(float v) {
  return static_cast<int>(std::lround(v));
}

bool Pressable(const engine::Object& object) {
  auto* button = object.Get<engine::Button>();
  return button && !button->onClick.empty();
}

void PaintImage(SDL_Renderer* renderer, const engine::Object& object, const engine::Image& image,
                const canvas::PixelRect& rect, float scale, const PaintState& state) {
  engine::Color color = image.color;
  if (Pressable(object)) {
    if (state.pressed == &object)
      color = Darken(color);
    else if (state.hovered == &object && !state.pressed)
      color = Lighten(color);
  }
  FillRoundedRect(renderer, rect, color, image.radius * scale);
}

void PaintLabel(SDL_Renderer* renderer, TextRenderer& text, const engine::Label& label,
                const canvas::PixelRect& rect, float scale, float textScale) {
  if (label.text().empty() || rect.w < 1) return;
  FillRoundedRect(renderer, rect, label.background, canvas::kLabelBackingRadius * scale);
  float grow = textScale > 1 ? canvas::GrownTextScale(label, std::round(rect.w), rect.h, scale,
                                                      textScale, text)
                             : 1.0f;
  canvas::TextStyle base{false, label.color, label.fontSize * grow};
  const TextBlock& block = text.RichText(label.text(), base, scale, Round(rect.w), label.align);
  // Text sits in the middle of its rectangle, as the packs' captions are laid out.
  DrawTextBlock(renderer, block, Round(rect.x), Round(rect.y + (rect.h - block.height) / 2));
}

void PaintInput(SDL_Renderer* renderer, TextRenderer& text, const engine::Object& object,
                const engine::TextInput& input, const canvas::PixelRect& rect, float scale,
                const PaintState& state) {
  bool focused = state.focused == &object;
  std::size_t caret = focused ? std::min(state.caret, input.text().size()) : input.text().size();
  std::string_view composition = focused ? state.composition : std::string_view{};
  FieldGeometry field = MeasureField(text, input, rect, scale, caret, composition);
  SDL_Rect clip{Round(field.inner.x), Round(field.inner.y), Round(field.inner.w),
                Round(field.inner.h)};
  SDL_RenderSetClipRect(renderer, &clip);
  int top = Round(field.textTop);
  float x = field.textLeft;
  if (input.text().empty() && composition.empty()) {
    // The placeholder in the input's colour, faded.
    engine::Color faded = (input.color & 0xffffff00) | ((input.color & 0xff) / 2);
    DrawTextBlock(renderer, text.PlainLine(input.placeholder, field.pixelSize, faded), Round(x),
                  top);
  } else {
    std::string_view all = input.text();
    const TextBlock& before = text.PlainLine(all.substr(0, caret), field.pixelSize, input.color);
    DrawTextBlock(renderer, before, Round(x), top);
    x += static_cast<float>(before.width);
    if (!composition.empty()) {
      const TextBlock& composing = text.PlainLine(composition, field.pixelSize, input.color);
      DrawTextBlock(renderer, composing, Round(x), top);
      float underline = std::max(1.0f, std::round(scale * 2));
      FillRect(renderer,
               {x, field.textTop + static_cast<float>(composing.height) - underline,
                static_cast<float>(composing.width), underline},
               input.color);
      x += static_cast<float>(composing.width);
    }
    DrawTextBlock(renderer, text.PlainLine(all.substr(caret), field.pixelSize, input.color),
                  Round(x), top);
  }
  if (focused && state.caretOn) {
    float width = std::max(1.0f, std::round(scale * 2));
    FillRect(renderer,
             {x, field.textTop, width, static_cast<float>(text.LineHeight(field.pixelSize, false))},
             input.color);
  }
  SDL_RenderSetClipRect(renderer, nullptr);
}

}  // namespace

engine::Color Lighten(engine::Color color) {
  return Mix(color, 0xffffffff, 0.18f);
}
engine::Color Darken(engine::Color color) {
  return Mix(color, 0x000000ff, 0.25f);
}

void FillRect(SDL_Renderer* renderer, const canvas::PixelRect& rect, engine::Color color) {
  if ((color & 0xff) == 0 || rect.w <= 0 || rect.h <= 0) return;
  SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(color >> 24), static_cast<Uint8>(color >> 16),
                         static_cast<Uint8>(color >> 8), static_cast<Uint8>(color));
  // Whole pixels, so that neighbouring rectangles neither overlap nor leave a seam.
  int left = Round(rect.x), top = Round(rect.y);
  SDL_Rect r{left, top, Round(rect.x + rect.w) - left, Round(rect.y + rect.h) - top};
  SDL_RenderFillRect(renderer, &r);
}

void FillRoundedRect(SDL_Renderer* renderer, const canvas::PixelRect& rect, engine::Color color,
                     float radius) {
  if ((color & 0xff) == 0 || rect.w <= 0 || rect.h <= 0) return;
  int left = Round(rect.x), top = Round(rect.y);
  int w = Round(rect.x + rect.w) - left, h = Round(rect.y + rect.h) - top;
  int r = std::min(Round(radius), std::min(w, h) / 2);
  if (r <= 0) return FillRect(renderer, rect, color);
  SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(color >> 24), static_cast<Uint8>(color >> 16),
                         static_cast<Uint8>(color >> 8), static_cast<Uint8>(color));
  // The middle in one piece, the rounded top and bottom as rows of whole pixels, each row as
  // wide as the circle of the corner allows at its centre line.
  std::vector<SDL_Rect> rows;
  rows.reserve(static_cast<std::size_t>(2 * r + 1));
  rows.push_back({left, top + r, w, h - 2 * r});
  for (int y = 0; y < r; ++y) {
    float dy = static_cast<float>(r) - (static_cast<float>(y) + 0.5f);
    int inset = r - Round(std::sqrt(std::max(0.0f, static_cast<float>(r * r) - dy * dy)));
    rows.push_back({left + inset, top + y, w - 2 * inset, 1});
    rows.push_back({left + inset, top + h - 1 - y, w - 2 * inset, 1});
  }
  SDL_RenderFillRects(renderer, rows.data(), static_cast<int>(rows.size()));
}

void DrawTextBlock(SDL_Renderer* renderer, const TextBlock& block, int left, int top) {
  for (const TextPiece& piece : block.pieces) {
    SDL_Rect place = piece.place;
    place.x += left;
    place.y += top;
    SDL_RenderCopy(renderer, piece.texture.get(), nullptr, &place);
  }
}

FieldGeometry MeasureField(TextRenderer& text, const engine::TextInput& input,
                           const canvas::PixelRect& rect, float scale, std::size_t caret,
                           std::string_view composition) {
  FieldGeometry field;
  field.pixelSize = canvas::PixelSize(input.fontSize, scale);
  float padding = kFieldPadding * scale;
  field.inner = {rect.x + padding, rect.y, std::max(0.0f, rect.w - 2 * padding), rect.h};
  int lineHeight = text.LineHeight(field.pixelSize, false);
  field.textTop = std::round(rect.y + (rect.h - static_cast<float>(lineHeight)) / 2);
  std::string_view all = input.text();
  caret = std::min(caret, all.size());
  // Scrolls left just enough to keep the caret, after the composition, in view.
  float caretX = static_cast<float>(text.Width(all.substr(0, caret), field.pixelSize, false) +
                                    text.Width(composition, field.pixelSize, false));
  float scroll = std::max(0.0f, caretX + 2 - field.inner.w);
  field.textLeft = field.inner.x - scroll;
  return field;
}

std::size_t NearestBoundary(TextRenderer& text, std::string_view utf8, int pixelSize, float x) {
  std::size_t best = 0;
  float bestDistance = std::abs(x);
  for (std::size_t i = 0; i < utf8.size();) {
    i = canvas::NextCodePoint(utf8, i);
    float distance =
        std::abs(static_cast<float>(text.Width(utf8.substr(0, i), pixelSize, false)) - x);
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

void PaintScene(SDL_Renderer* renderer, TextRenderer& text,
                const std::vector<engine::Object*>& visible, const canvas::CanvasFit& fit,
                const PaintState& state, PicturePainter* pictures) {
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  for (const engine::Object* object : visible) {
    canvas::PixelRect rect = fit.ToPixels(*object);
    if (auto* image = object->Get<engine::Image>()) {
      PaintImage(renderer, *object, *image, rect, fit.scale, state);
      if (pictures && !image->sprite.empty())
        pictures->Paint(renderer, text, *image, rect, fit.scale);
    }
    if (auto* label = object->Get<engine::Label>())
      PaintLabel(renderer, text, *label, rect, fit.scale, state.textScale);
    if (auto* input = object->Get<engine::TextInput>())
      PaintInput(renderer, text, *object, *input, rect, fit.scale, state);
  }
}

}  // namespace frontend::sdl
