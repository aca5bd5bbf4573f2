// Text on the window with SDL2_ttf: font files mapped into memory, each opened once and set to
// the pixel size and weight of each text (a font opened per size would hold its own copy of the
// file's tables), and textures of laid-out labels and input lines that live as long as they are
// drawn. A draw that does not use a texture frees it, so the cache follows the screen.
// NanumGothic draws what it has; a letter it lacks comes from the first font behind it that has
// it (font_file.h), found and opened when a text first needs it.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "frontend/canvas/rich_text.h"
#include "frontend/sdl/font_file.h"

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

  // Frees the textures that the draw now ending did not use.
  void EndDraw();
  // Whether a font of the chain draws `codePoint`.
  bool Provides(char32_t codePoint);
  // The fonts behind NanumGothic opened so far, and the letters that no font had, in the order
  // they were first drawn (each drawn as NanumGothic's box).
  const std::vector<std::string>& FallbackFiles() const { return fallbackFiles_; }
  const std::u32string& Missed() const { return missed_; }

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

  static std::unique_ptr<MappedFile> Map(const std::string& file);
  TextRenderer(SDL_Renderer* renderer, std::unique_ptr<MappedFile> font);
  // The font of file `face` (0: NanumGothic), at whatever size and weight it was last set to:
  // enough to ask whether it has a letter.
  TTF_Font* Opened(std::size_t face);
  // That font set to a size and weight; valid until the next Font of the same face.
  TTF_Font* Font(int pixelSize, bool bold, std::size_t face = 0);
  // The file that draws `code`: NanumGothic's when no font has it.
  std::size_t FaceFor(char32_t code);
  struct Stretch {
    std::string_view utf8;
    std::size_t face;
  };
  // `utf8` cut where the font that draws it changes.
  std::vector<Stretch> Stretches(std::string_view utf8);
  TextPiece Render(std::string_view utf8, int pixelSize, bool bold, engine::Color color);
  const TextBlock& Remember(std::string key, TextBlock block);

  struct Cached {
    TextBlock block;
    bool used = true;
  };
  struct OpenFont {
    TTF_Font* font = nullptr;
    int pixelSize = 16;  // as it stands now
  };

  SDL_Renderer* renderer_;
  std::vector<std::unique_ptr<MappedFile>> files_;  // NanumGothic first, then as they are needed
  std::unordered_map<std::string, std::size_t> faceOfFile_;
  std::unordered_map<char32_t, std::size_t> faceOf_;  // the letters NanumGothic lacks
  std::vector<std::string> fallbackFiles_;
  std::u32string missed_;
  FallbackFonts fallback_;
  std::vector<OpenFont> fonts_;  // by face
  std::unordered_map<std::string, Cached> blocks_;
  static inline int ttfUsers_ = 0;
};

}  // namespace frontend::sdl
