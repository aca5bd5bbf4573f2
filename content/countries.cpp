// Looks up the generated table of countries and the flags embedded beside it.
#include "content/countries.h"

#include "content/embedded_pack.h"

namespace content {
namespace {

constexpr std::string_view kFlagFolder = "flags/";
constexpr std::string_view kFlagType = ".png";

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

const Country* CountryByCode(std::string_view code) {
  // The comparison is exact, so "fr" finds nothing where "FR" does.
  for (const Country& country : Countries())
    if (country.code == code) return &country;
  return nullptr;
}

std::string FlagPictureName(const Country& country) {
  std::string name(kFlagFolder);
  for (char c : country.code) name += Lower(c);
  return name += kFlagType;
}

const Country* CountryOfFlag(std::string_view pictureName) {
  // Names of other pictures are turned away here, before a flag name is built for each country.
  if (!pictureName.starts_with(kFlagFolder) || !pictureName.ends_with(kFlagType)) return nullptr;
  // Comparing with the name FlagPictureName builds keeps the two functions exact inverses:
  // "flags/fr.png" is found, "flags/FR.png" is not.
  for (const Country& country : Countries())
    if (FlagPictureName(country) == pictureName) return &country;
  return nullptr;
}

std::optional<std::string> FlagPictureBytes(const Country& country) {
  const std::string name = FlagPictureName(country);
  for (const EmbeddedFile& file : EmbeddedFlagFiles()) {
    if (file.path != name) continue;
    std::string bytes;
    // An embedded file is held in several pieces, which give the picture only when joined in
    // order.
    for (std::string_view piece : file.pieces) bytes += piece;
    return bytes;
  }
  // Also the result when the flag's file is not among the embedded ones, so callers must handle a
  // valid country without a picture.
  return std::nullopt;
}

}  // namespace content
