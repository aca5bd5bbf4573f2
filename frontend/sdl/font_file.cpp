#include "frontend/sdl/font_file.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <string_view>
#include <tuple>
#include <vector>

namespace frontend::sdl {
namespace {

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;
struct ConfigDeleter {
  void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};
using Config = std::unique_ptr<FcConfig, ConfigDeleter>;
struct CharSetDeleter {
  void operator()(FcCharSet* c) const { FcCharSetDestroy(c); }
};
using CharSet = std::unique_ptr<FcCharSet, CharSetDeleter>;
struct FontSetDeleter {
  void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
using FontSet = std::unique_ptr<FcFontSet, FontSetDeleter>;
struct ObjectSetDeleter {
  void operator()(FcObjectSet* s) const { FcObjectSetDestroy(s); }
};
using ObjectSet = std::unique_ptr<FcObjectSet, ObjectSetDeleter>;

const std::string kInstall =
    "; install the Debian package fonts-nanum (apt-get install fonts-nanum)";

// fontconfig always answers with its best match; the game needs one that has every glyph.
bool CoversGameText(FcPattern* font) {
  FcCharSet* chars = nullptr;
  if (FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch) return false;
  for (FcChar32 c :
       {FcChar32{'A'}, FcChar32{'z'}, FcChar32{'0'}, FcChar32{0xAC00}, FcChar32{0xD7A3}})
    if (!FcCharSetHasChar(chars, c)) return false;
  return true;
}

// The match of `family` that draws the game's texts, or nothing with `error` set.
Pattern MatchFirstFont(const std::string& family, std::string& error) {
  // A configuration of our own, freed after the one look-up: the font is read once at start.
  Config config(FcInitLoadConfigAndFonts());
  if (!config) {
    error = "fontconfig cannot start" + kInstall;
    return nullptr;
  }
  Pattern wanted(FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str())));
  FcConfigSubstitute(config.get(), wanted.get(), FcMatchPattern);
  FcDefaultSubstitute(wanted.get());
  FcResult result = FcResultNoMatch;
  Pattern found(FcFontMatch(config.get(), wanted.get(), &result));
  FcChar8* file = nullptr;
  FcChar8* foundFamily = nullptr;
  if (!found || FcPatternGetString(found.get(), FC_FILE, 0, &file) != FcResultMatch ||
      FcPatternGetString(found.get(), FC_FAMILY, 0, &foundFamily) != FcResultMatch) {
    error = "no font matches " + family + kInstall;
    return nullptr;
  }
  // An alias of the family is as good, as long as it draws every text of the game.
  if (!CoversGameText(found.get())) {
    error = "the font " + family + " is not installed (fontconfig offers " +
            reinterpret_cast<const char*>(foundFamily) + ", which cannot draw Hangul)" + kInstall;
    return nullptr;
  }
  return found;
}

// Where a family stands behind NanumGothic: Noto Sans, then the Noto Sans of each script (its
// monospaced and display cuts are other looks of the same letters); -1 for any other family.
int ChainRank(std::string_view family) {
  constexpr std::string_view kNoto = "Noto Sans";
  if (family == kNoto) return 0;
  if (!family.starts_with("Noto Sans ") || family.starts_with("Noto Sans Mono") ||
      family.starts_with("Noto Sans Display"))
    return -1;
  return 1;
}

}  // namespace

std::optional<std::string> FindFontFile(const std::string& family, std::string& error) {
  Pattern found = MatchFirstFont(family, error);
  FcChar8* file = nullptr;
  if (!found || FcPatternGetString(found.get(), FC_FILE, 0, &file) != FcResultMatch)
    return std::nullopt;
  return std::string(reinterpret_cast<const char*>(file));
}

struct FallbackFonts::Faces {
  struct Face {
    int rank;
    std::string family, file;
    CharSet chars;
  };
  std::vector<Face> faces;
};

FallbackFonts::FallbackFonts() = default;
FallbackFonts::~FallbackFonts() = default;

std::optional<std::string> FallbackFonts::FileFor(char32_t code) {
  if (!faces_) {
    faces_ = std::make_unique<Faces>();
    // The upright regular cut of every family; the renderer emboldens as it does NanumGothic.
    Config config(FcInitLoadConfigAndFonts());
    Pattern upright(FcPatternBuild(nullptr, FC_WEIGHT, FcTypeInteger, FC_WEIGHT_REGULAR, FC_SLANT,
                                   FcTypeInteger, FC_SLANT_ROMAN, nullptr));
    ObjectSet wanted(FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_CHARSET, nullptr));
    FontSet listed(config && upright && wanted
                       ? FcFontList(config.get(), upright.get(), wanted.get())
                       : nullptr);
    for (int i = 0; listed && i < listed->nfont; ++i) {
      FcPattern* font = listed->fonts[i];
      FcChar8 *family = nullptr, *file = nullptr;
      FcCharSet* chars = nullptr;
      if (FcPatternGetString(font, FC_FAMILY, 0, &family) != FcResultMatch ||
          FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch ||
          FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch)
        continue;
      std::string name(reinterpret_cast<const char*>(family));
      if (int rank = ChainRank(name); rank >= 0)
        faces_->faces.push_back({rank, std::move(name), reinterpret_cast<const char*>(file),
                                 CharSet(FcCharSetCopy(chars))});
    }
    // fontconfig lists in no set order; the chain's is the same on every machine.
    std::sort(faces_->faces.begin(), faces_->faces.end(), [](const auto& a, const auto& b) {
      return std::tie(a.rank, a.family, a.file) < std::tie(b.rank, b.family, b.file);
    });
  }
  for (const auto& face : faces_->faces)
    if (FcCharSetHasChar(face.chars.get(), code)) return face.file;
  return std::nullopt;
}

struct FontChain::First {
  CharSet chars;
};

FontChain::FontChain(std::unique_ptr<First> first) : first_(std::move(first)) {}
FontChain::~FontChain() = default;

std::unique_ptr<FontChain> FontChain::Open(std::string& error) {
  Pattern found = MatchFirstFont(kFontFamily, error);
  FcCharSet* chars = nullptr;
  if (!found || FcPatternGetCharSet(found.get(), FC_CHARSET, 0, &chars) != FcResultMatch)
    return nullptr;
  return std::unique_ptr<FontChain>(
      new FontChain(std::make_unique<First>(First{CharSet(FcCharSetCopy(chars))})));
}

bool FontChain::Draws(char32_t code) {
  return FcCharSetHasChar(first_->chars.get(), code) || fallback_.FileFor(code).has_value();
}

}  // namespace frontend::sdl
