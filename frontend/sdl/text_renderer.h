// Text on the window with SDL2_ttf: one font file mapped into memory, opened at each pixel size and
// weight that is drawn, and textures of laid-out labels and input lines that live as long as they
// are drawn. A draw that does not use a texture frees it, so the cache follows the screen.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "frontend/canvas/rich_text.h"

namespace frontend::sdl {

struct TextureDeleter {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
using Texture = std::unique_ptr<SDL_Texture, TextureDeleter>;

struct TextPiece {
  Texture texture;
  SDL_Rect place;  // from the block's top left, output pixels
};

struct TextBlock {
  std::vector<TextPiece> pieces;
  int width = 0, height = 0;
};

class TextRenderer : public canvas::TextMeasure {
 public:
  // Nothing, with `error` set, when the font file cannot be read or opened.
  static std::unique_ptr<TextRenderer> Open(SDL_Renderer* renderer, const std::string& fontFile,
                                            std::string& error);
  ~TextRenderer() override;
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  int Width(std::string_view utf8, int pixelSize, bool bold) override;
  int Ascent(int pixelSize, bool bold) override;
  int LineHeight(int pixelSize, bool bold) override;

  // A label's rich text wrapped within `maxWidth` pixels.
  const TextBlock& RichText(const std::string& richText, const canvas::TextStyle& base, float scale,
                            int maxWidth, engine::Align align);
  // One line without markup, as an input shows its text.
  const TextBlock& PlainLine(std::string_view utf8, int pixelSize, engine::Color color);

  // Frees the textures and fonts that the draw now ending did not use.
  void EndDraw();
  bool Provides(char32_t codePoint);

 private:
  // The font file, mapped read-only: SDL_ttf reads glyphs from it for as long as a font is
  // open, and only the pages it reads count against the game's memory.
  struct MappedFile {
    MappedFile(void* at, std::size_t bytes) : data(at), size(bytes) {}
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    void* data;
    std::size_t size;
  };

  TextRenderer(SDL_Renderer* renderer, std::unique_ptr<MappedFile> font);
  TTF_Font* Font(int pixelSize, bool bold);
  TextPiece Render(std::string_view utf8, int pixelSize, bool bold, engine::Color color);
  const TextBlock& Remember(std::string key, TextBlock block);

  struct Cached {
    TextBlock block;
    bool used = true;
  };
  struct OpenFont {
    TTF_Font* font;
    bool used = true;
  };

  SDL_Renderer* renderer_;
  std::unique_ptr<MappedFile> fontFile_;
  std::map<std::pair<int, bool>, OpenFont> fonts_;
  std::unordered_map<std::string, Cached> blocks_;
  static inline int ttfUsers_ = 0;
};

}  // namespace frontend::sdl
