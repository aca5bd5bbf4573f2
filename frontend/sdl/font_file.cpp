#include "frontend/sdl/font_file.h"

#include <fontconfig/fontconfig.h>

#include <memory>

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

// fontconfig always answers with its best match; the game needs one that has every glyph.
bool CoversGameText(FcPattern* font) {
  FcCharSet* chars = nullptr;
  if (FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch) return false;
  for (FcChar32 c :
       {FcChar32{'A'}, FcChar32{'z'}, FcChar32{'0'}, FcChar32{0xAC00}, FcChar32{0xD7A3}})
    if (!FcCharSetHasChar(chars, c)) return false;
  return true;
}

}  // namespace

std::optional<std::string> FindFontFile(const std::string& family, std::string& error) {
  std::string install = "; install the Debian package fonts-nanum (apt-get install fonts-nanum)";
  // A configuration of our own, freed after the one look-up: the font is read once at start.
  Config config(FcInitLoadConfigAndFonts());
  if (!config) {
    error = "fontconfig cannot start" + install;
    return std::nullopt;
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
    error = "no font matches " + family + install;
    return std::nullopt;
  }
  // An alias of the family is as good, as long as it draws every text of the game.
  if (!CoversGameText(found.get())) {
    error = "the font " + family + " is not installed (fontconfig offers " +
            reinterpret_cast<const char*>(foundFamily) + ", which cannot draw Hangul)" + install;
    return std::nullopt;
  }
  return std::string(reinterpret_cast<const char*>(file));
}

}  // namespace frontend::sdl
