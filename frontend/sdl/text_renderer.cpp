/*
 * Turns UTF-8 text into SDL textures and keeps them between draws. RichText and PlainLine look a
 * block up by a key made of their arguments, and on a miss measure, render and store it. Text is
 * split into stretches by face: face 0 is the font given to Open, higher ones are fallback files
 * mapped when a character first needs them, and one index serves both files_ and fonts_. EndDraw
 * belongs after each draw, since it drops the blocks not looked up since its last call.
 */
#include "frontend/sdl/text_renderer.h"

#include <fcntl.h>     // Required for: open()
#include <sys/mman.h>  // Required for: mmap(), munmap()
#include <sys/stat.h>  // Required for: fstat()
#include <unistd.h>    // Required for: close()

#include <algorithm>
#include <cmath>

#include "engine/utf8.h"

namespace frontend::sdl {
namespace {

SDL_Color ToSdl(engine::Color c) {
  return {static_cast<Uint8>(c >> 24), static_cast<Uint8>(c >> 16), static_cast<Uint8>(c >> 8),
          static_cast<Uint8>(c)};
}

// The separator keeps neighbouring numbers apart: without it 1 then 23 and 12 then 3 would both
// give "123", and one text could be served another's block.
void AppendKey(std::string& key, long long value) {
  key += std::to_string(value);
  key += '\x1f';
}

}  // namespace

// Returns null for a file that cannot be opened or is empty, as a mapping of length zero fails.
// The mapping outlives the descriptor, so closing it here is fine.
std::unique_ptr<TextRenderer::MappedFile> TextRenderer::Map(const std::string& file) {
  std::unique_ptr<MappedFile> mapped;
  if (int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
      auto size = static_cast<std::size_t>(st.st_size);
      void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
      if (data != MAP_FAILED) mapped = std::make_unique<MappedFile>(data, size);
    }
    ::close(fd);
  }
  return mapped;
}

std::unique_ptr<TextRenderer> TextRenderer::Open(SDL_Renderer* renderer,
                                                 const std::string& fontFile, std::string& error) {
  std::unique_ptr<MappedFile> mapped = Map(fontFile);
  if (!mapped) {
    error = "cannot read the font file " + fontFile;
    return nullptr;
  }
  if (ttfUsers_ == 0 && TTF_Init() != 0) {
    error = std::string("SDL_ttf cannot start: ") + TTF_GetError();
    return nullptr;
  }
  // Counted before the object exists because its destructor counts down: when Opened(0) fails
  // below, destroying `text` restores the count and shuts SDL_ttf down if this was the last user.
  ++ttfUsers_;
  std::unique_ptr<TextRenderer> text(new TextRenderer(renderer, std::move(mapped)));
  if (!text->Opened(0)) {
    error = "cannot open the font " + fontFile + ": " + TTF_GetError();
    return nullptr;
  }
  return text;
}

TextRenderer::MappedFile::~MappedFile() {
  ::munmap(data, size);
}

TextRenderer::TextRenderer(SDL_Renderer* renderer, std::unique_ptr<MappedFile> font)
    : renderer_(renderer) {
  files_.push_back(std::move(font));
}

// Fonts must close before TTF_Quit, and before their files are unmapped, since they read glyphs
// from that memory. The mappings in files_ go last, as members are destroyed after this body.
TextRenderer::~TextRenderer() {
  blocks_.clear();
  for (const OpenFont& open : fonts_)
    if (open.font) TTF_CloseFont(open.font);
  fonts_.clear();
  if (--ttfUsers_ == 0) TTF_Quit();
}

// Opens a face on first use. A failed open leaves the slot null, so the next call tries again. The
// reference is taken after the resize, which may move the slots.
TTF_Font* TextRenderer::Opened(std::size_t face) {
  if (face >= fonts_.size()) fonts_.resize(face + 1);
  OpenFont& open = fonts_[face];
  if (!open.font) {
    const MappedFile& file = *files_[face];
    SDL_RWops* memory = SDL_RWFromConstMem(file.data, static_cast<int>(file.size));
    open.font = TTF_OpenFontRW(memory, 1, open.pixelSize);
  }
  return open.font;
}

// Each face has a single TTF_Font that is resized and restyled in place, so the result holds its
// size and weight only until the next call for that face with others. Read metrics or render
// before asking again.
TTF_Font* TextRenderer::Font(int pixelSize, bool bold, std::size_t face) {
  TTF_Font* font = Opened(face);
  if (!font) return nullptr;
  OpenFont& open = fonts_[face];
  // A change of size or weight empties the font's glyphs; the texts of a screen come a size
  // and weight at a time, and what is drawn is kept as textures.
  if (open.pixelSize != pixelSize && TTF_SetFontSize(font, pixelSize) == 0)
    open.pixelSize = pixelSize;
  // The fonts are opened in their regular cut only; SDL_ttf emboldens them.
  const int style = bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL;
  if (TTF_GetFontStyle(font) != style) TTF_SetFontStyle(font, style);
  return font;
}

// Returns the face that draws `code`. Zero means either that the first font has it or that no font
// was found for it; the second case is added to missed_. Both outcomes of a search are stored in
// faceOf_, so a character without a font does not repeat the search.
std::size_t TextRenderer::FaceFor(char32_t code) {
  TTF_Font* first = Opened(0);
  if (!first || TTF_GlyphIsProvided32(first, code)) return 0;
  if (auto known = faceOf_.find(code); known != faceOf_.end()) return known->second;
  std::size_t face = 0;
  if (std::optional<std::string> file = fallback_.FileFor(code)) {
    // The index is reserved as files_.size(), the slot push_back fills next: with one file mapped,
    // the first fallback becomes face 1. If mapping fails the entry is erased, or it would point
    // at a slot that a different file takes later.
    auto [at, added] = faceOfFile_.try_emplace(*file, files_.size());
    if (added) {
      if (std::unique_ptr<MappedFile> mapped = Map(*file)) {
        files_.push_back(std::move(mapped));
        fallbackFiles_.push_back(*file);
      } else {
        faceOfFile_.erase(at);
        at = faceOfFile_.end();
      }
    }
    if (at != faceOfFile_.end()) {
      TTF_Font* probe = Opened(at->second);
      // The suggested file is checked for the glyph itself; if it is lacking, the face stays 0.
      if (probe && TTF_GlyphIsProvided32(probe, code)) face = at->second;
    }
  }
  if (face == 0) missed_ += code;
  faceOf_.emplace(code, face);
  return face;
}

// Splits text into the longest runs that share a face: "ab★c" with the star in face 2 gives "ab",
// "★" and "c" with faces 0, 2 and 0. The pieces are views into `utf8`, which must outlive them.
std::vector<TextRenderer::Stretch> TextRenderer::Stretches(std::string_view utf8) {
  std::vector<Stretch> stretches;
  for (std::size_t at = 0; at < utf8.size();) {
    const engine::Utf8Char c = engine::DecodeUtf8(utf8, at);
    // ASCII is NanumGothic's; only the rest is looked up.
    const std::size_t face = c.code < 0x80 ? 0 : FaceFor(c.code);
    // A new stretch starts as an empty view at this character, and the lines below lengthen it by
    // the character's bytes.
    if (stretches.empty() || stretches.back().face != face)
      stretches.push_back({utf8.substr(at, 0), face});
    Stretch& last = stretches.back();
    last.utf8 = std::string_view(last.utf8.data(), last.utf8.size() + c.size);
    at += c.size;
  }
  return stretches;
}

int TextRenderer::Width(std::string_view utf8, int pixelSize, bool bold) {
  int width = 0;
  for (const Stretch& stretch : Stretches(utf8)) {
    TTF_Font* font = Font(pixelSize, bold, stretch.face);
    int w = 0, h = 0;
    // SDL_ttf needs a terminated string, which a view into the middle of a text is not, hence the
    // copy. A stretch that cannot be measured adds no width.
    if (font && TTF_SizeUTF8(font, std::string(stretch.utf8).c_str(), &w, &h) == 0) width += w;
  }
  return width;
}

int TextRenderer::Ascent(int pixelSize, bool bold) {
  TTF_Font* font = Font(pixelSize, bold);
  return font ? TTF_FontAscent(font) : pixelSize;
}

int TextRenderer::LineHeight(int pixelSize, bool bold) {
  TTF_Font* font = Font(pixelSize, bold);
  return font ? TTF_FontHeight(font) : pixelSize;
}

bool TextRenderer::Provides(char32_t codePoint) {
  TTF_Font* font = Opened(0);
  // FaceFor answers 0 for a character without a font too, so the first font is asked directly.
  return font && (TTF_GlyphIsProvided32(font, codePoint) || FaceFor(codePoint) != 0);
}

TextPiece TextRenderer::Render(std::string_view utf8, int pixelSize, bool bold,
                               engine::Color color) {
  TextPiece piece{nullptr, {0, 0, 0, 0}};
  TTF_Font* first = Font(pixelSize, bold);
  if (!first || utf8.empty()) return piece;
  SDL_Color opaque = ToSdl(color);
  Uint8 alpha = opaque.a;
  // Glyphs are rendered opaque and the colour's alpha is applied once, to the finished texture.
  opaque.a = 255;
  std::vector<Stretch> stretches = Stretches(utf8);
  SDL_Surface* surface = nullptr;
  if (stretches.size() == 1 && stretches.front().face == 0) {
    surface = TTF_RenderUTF8_Blended(first, std::string(utf8).c_str(), opaque);
  } else {
    // Each stretch in its own font, side by side on NanumGothic's baseline; a font whose marks
    // stand higher or reach lower widens the picture past NanumGothic's line.
    std::vector<SDL_Surface*> parts;
    const int firstAscent = TTF_FontAscent(first);
    int width = 0, above = 0, below = 0;
    for (const Stretch& stretch : stretches) {
      TTF_Font* font = Font(pixelSize, bold, stretch.face);
      SDL_Surface* part =
          font ? TTF_RenderUTF8_Blended(font, std::string(stretch.utf8).c_str(), opaque) : nullptr;
      parts.push_back(part);
      if (!part) continue;
      width += part->w;
      // With a first font of ascent 20 and height 25, a part of ascent 24 and height 30 has top
      // -4, so above is 4, below is 1 and the picture is 30 high.
      const int top = firstAscent - TTF_FontAscent(font);
      above = std::max(above, -top);
      below = std::max(below, top + part->h - TTF_FontHeight(first));
    }
    const int height = above + TTF_FontHeight(first) + below;
    surface = width > 0
                  ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)
                  : nullptr;
    int x = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      // A part that failed to render was left out of the width, so it must not advance x either.
      // The loop runs even without a surface, because the parts still have to be freed.
      if (!parts[i]) continue;
      if (surface) {
        TTF_Font* font = Font(pixelSize, bold, stretches[i].face);
        SDL_Rect to{x, above + firstAscent - TTF_FontAscent(font), parts[i]->w, parts[i]->h};
        // The stretches do not overlap: each one's pixels, coverage included, are copied as they
        // are.
        SDL_SetSurfaceBlendMode(parts[i], SDL_BLENDMODE_NONE);
        SDL_BlitSurface(parts[i], nullptr, surface, &to);
      }
      x += parts[i]->w;
      SDL_FreeSurface(parts[i]);
    }
    // Moves the picture up by what was added above the line, so the baseline stays where the first
    // font alone would put it.
    piece.place.y = -above;
  }
  if (!surface) return piece;
  piece.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface));
  piece.place = {0, piece.place.y, surface->w, surface->h};
  SDL_FreeSurface(surface);
  if (piece.texture) {
    SDL_SetTextureBlendMode(piece.texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(piece.texture.get(), alpha);
  }
  return piece;
}

// The returned reference points into the cache and is good until EndDraw drops the entry.
const TextBlock& TextRenderer::Remember(std::string key, TextBlock block) {
  auto& cached = blocks_[std::move(key)];
  cached.block = std::move(block);
  cached.used = true;
  return cached.block;
}

const TextBlock& TextRenderer::RichText(const std::string& richText, const canvas::TextStyle& base,
                                        float scale, int maxWidth, engine::Align align) {
  std::string key = "r";
  AppendKey(key, base.bold);
  AppendKey(key, base.color);
  // Fractions become whole numbers for the key: size 16.5 gives 16500 and scale 1.25 gives 12500.
  // The text goes last, so its own bytes cannot be taken for a field.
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
    if (!piece.texture) continue;
    // Added, not assigned: the piece may already carry a negative y from a taller fallback font.
    piece.place.x += run.x;
    piece.place.y += run.y;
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

// A block looked up during this draw survives and has its mark cleared; if the next draw does not
// look it up, the next call removes it with its textures.
void TextRenderer::EndDraw() {
  std::erase_if(blocks_, [](const auto& entry) { return !entry.second.used; });
  for (auto& [key, cached] : blocks_) cached.used = false;
}

}  // namespace frontend::sdl
