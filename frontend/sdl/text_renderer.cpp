/*
 * Measures text and renders it to textures through two caches: fonts by pixel size and weight,
 * finished blocks by text and style. A block request returns the cached entry, or lays out and
 * renders a new one and stores it. Each use sets a flag that EndDraw reads and then clears, so
 * EndDraw belongs after the last text of a draw. A returned block reference is valid only until
 * EndDraw drops its entry.
 */
#include "frontend/sdl/text_renderer.h"

#include <fcntl.h>     // Required for: open()
#include <sys/mman.h>  // Required for: mmap(), munmap()
#include <sys/stat.h>  // Required for: fstat()
#include <unistd.h>    // Required for: close()

#include <cmath>

namespace frontend::sdl {
namespace {

SDL_Color ToSdl(engine::Color c) {
  return {static_cast<Uint8>(c >> 24), static_cast<Uint8>(c >> 16), static_cast<Uint8>(c >> 8),
          static_cast<Uint8>(c)};
}

// The separator keeps neighbouring numbers apart: 1 then 23 would otherwise make the same key as
// 12 then 3.
void AppendKey(std::string& key, long long value) {
  key += std::to_string(value);
  key += '\x1f';
}

}  // namespace

std::unique_ptr<TextRenderer> TextRenderer::Open(SDL_Renderer* renderer,
                                                 const std::string& fontFile, std::string& error) {
  std::unique_ptr<MappedFile> mapped;
  if (int fd = ::open(fontFile.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
    struct stat st {};
    // An empty file is turned away here, since mmap fails for a length of zero. The mapping
    // outlives the descriptor, which can therefore be closed at once.
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
      auto size = static_cast<std::size_t>(st.st_size);
      void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
      if (data != MAP_FAILED) mapped = std::make_unique<MappedFile>(data, size);
    }
    ::close(fd);
  }
  if (!mapped) {
    error = "cannot read the font file " + fontFile;
    return nullptr;
  }
  if (ttfUsers_ == 0 && TTF_Init() != 0) {
    error = std::string("SDL_ttf cannot start: ") + TTF_GetError();
    return nullptr;
  }
  // Counted before the object exists, because its destructor counts down again, also when the
  // probe font below fails to open.
  ++ttfUsers_;
  std::unique_ptr<TextRenderer> text(new TextRenderer(renderer, std::move(mapped)));
  if (!text->Font(16, false)) {
    error = "cannot open the font " + fontFile + ": " + TTF_GetError();
    return nullptr;
  }
  return text;
}

TextRenderer::MappedFile::~MappedFile() {
  ::munmap(data, size);
}

TextRenderer::TextRenderer(SDL_Renderer* renderer, std::unique_ptr<MappedFile> font)
    : renderer_(renderer), fontFile_(std::move(font)) {}

// Textures go first and need the renderer still alive. Fonts must close before TTF_Quit, and the
// mapped file, a member, is released only after this body, when no font reads from it.
TextRenderer::~TextRenderer() {
  blocks_.clear();
  for (auto& [key, open] : fonts_)
    if (open.font) TTF_CloseFont(open.font);
  fonts_.clear();
  if (--ttfUsers_ == 0) TTF_Quit();
}

TTF_Font* TextRenderer::Font(int pixelSize, bool bold) {
  // A failed open is stored too, as a null font, so it is not tried again for every measurement;
  // callers must handle null.
  auto [it, added] = fonts_.try_emplace({pixelSize, bold}, OpenFont{nullptr});
  it->second.used = true;
  if (added) {
    SDL_RWops* memory = SDL_RWFromConstMem(fontFile_->data, static_cast<int>(fontFile_->size));
    // The 1 makes SDL_ttf close the memory stream together with the font.
    it->second.font = TTF_OpenFontRW(memory, 1, pixelSize);
    // The one font has no bold face of its own; SDL_ttf emboldens it.
    if (it->second.font && bold) TTF_SetFontStyle(it->second.font, TTF_STYLE_BOLD);
  }
  return it->second.font;
}

int TextRenderer::Width(std::string_view utf8, int pixelSize, bool bold) {
  TTF_Font* font = Font(pixelSize, bold);
  if (!font || utf8.empty()) return 0;
  int w = 0, h = 0;
  // Copied into a string because a view need not end in a zero byte, which SDL_ttf expects.
  TTF_SizeUTF8(font, std::string(utf8).c_str(), &w, &h);
  return w;
}

int TextRenderer::Ascent(int pixelSize, bool bold) {
  TTF_Font* font = Font(pixelSize, bold);
  // Without a font the pixel size stands in, so layout still gets a usable height.
  return font ? TTF_FontAscent(font) : pixelSize;
}

int TextRenderer::LineHeight(int pixelSize, bool bold) {
  TTF_Font* font = Font(pixelSize, bold);
  return font ? TTF_FontHeight(font) : pixelSize;
}

bool TextRenderer::Provides(char32_t codePoint) {
  TTF_Font* font = Font(16, false);
  return font && TTF_GlyphIsProvided32(font, codePoint);
}

TextPiece TextRenderer::Render(std::string_view utf8, int pixelSize, bool bold,
                               engine::Color color) {
  TextPiece piece{nullptr, {0, 0, 0, 0}};
  TTF_Font* font = Font(pixelSize, bold);
  if (!font || utf8.empty()) return piece;
  SDL_Color opaque = ToSdl(color);
  Uint8 alpha = opaque.a;
  // The glyphs are rendered opaque and the colour's alpha is put on the texture instead, so it
  // applies once: 0xff000080 gives solid red glyphs drawn at alpha 128.
  opaque.a = 255;
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, std::string(utf8).c_str(), opaque);
  if (!surface) return piece;
  piece.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface));
  piece.place = {0, 0, surface->w, surface->h};
  SDL_FreeSurface(surface);
  if (piece.texture) {
    SDL_SetTextureBlendMode(piece.texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(piece.texture.get(), alpha);
  }
  return piece;
}

// The reference handed back stays good while other blocks are added, since an unordered_map does
// not move its elements when it grows.
const TextBlock& TextRenderer::Remember(std::string key, TextBlock block) {
  auto& cached = blocks_[std::move(key)];
  cached.block = std::move(block);
  cached.used = true;
  return cached.block;
}

const TextBlock& TextRenderer::RichText(const std::string& richText, const canvas::TextStyle& base,
                                        float scale, int maxWidth, engine::Align align) {
  // The first letter keeps these keys apart from those of PlainLine. Sizes and scales enter as
  // rounded integers, a scale of 1.25 as 12500, and the text comes last so that whatever it
  // contains cannot be confused with the fields before it.
  std::string key = "r";
  AppendKey(key, base.bold);
  AppendKey(key, base.color);
  AppendKey(key, std::lround(base.size * 1000));
  AppendKey(key, std::lround(scale * 10000));
  AppendKey(key, maxWidth);
  AppendKey(key, static_cast<int>(align));
  key += richText;
  if (auto it = blocks_.find(key); it != blocks_.end()) {
    it->second.used = true;
    return it->second.block;
  }
  canvas::TextLayout layout =
      canvas::LayoutText(canvas::ParseRichText(richText, base), scale, maxWidth, align, *this);
  TextBlock block;
  block.width = layout.width;
  block.height = layout.height;
  for (const canvas::LaidOutRun& run : layout.runs) {
    TextPiece piece = Render(run.text, run.pixelSize, run.bold, run.color);
    // A run that gave no texture is skipped, but the block keeps the size the layout worked out.
    if (!piece.texture) continue;
    piece.place.x = run.x;
    piece.place.y = run.y;
    block.pieces.push_back(std::move(piece));
  }
  return Remember(std::move(key), std::move(block));
}

const TextBlock& TextRenderer::PlainLine(std::string_view utf8, int pixelSize,
                                         engine::Color color) {
  std::string key = "p";
  AppendKey(key, pixelSize);
  AppendKey(key, color);
  key += utf8;
  if (auto it = blocks_.find(key); it != blocks_.end()) {
    it->second.used = true;
    return it->second.block;
  }
  TextBlock block;
  block.height = LineHeight(pixelSize, false);
  block.width = Width(utf8, pixelSize, false);
  TextPiece piece = Render(utf8, pixelSize, false, color);
  if (piece.texture) block.pieces.push_back(std::move(piece));
  return Remember(std::move(key), std::move(block));
}

// Entries start out as used, so a new block survives the draw that made it and goes at the end of
// the first draw that does not ask for it. A cache hit in RichText or PlainLine does not mark a
// font, so a font can close while its textures live on; Font reopens it when needed.
void TextRenderer::EndDraw() {
  std::erase_if(blocks_, [](const auto& entry) { return !entry.second.used; });
  for (auto& [key, cached] : blocks_) cached.used = false;
  for (auto it = fonts_.begin(); it != fonts_.end();) {
    // The probe font stays: Provides and start-up use it.
    if (!it->second.used && it->first != std::pair{16, false}) {
      if (it->second.font) TTF_CloseFont(it->second.font);
      it = fonts_.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

}  // namespace frontend::sdl
