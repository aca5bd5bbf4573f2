// The countries of ISO 3166-1 as Debian's iso-codes names them, and their flags from Debian's
// iso-flags-svg, drawn to PNG when the program is built (cmake/flags.cmake). A level names a
// flag by its country's code (flag = "FR"); the flags are the program's, so any pack may show
// any of them, and the built-in pack needs no file from outside the program.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace content {

struct Country {
  std::string_view code;          // ISO 3166-1 alpha-2, upper case: "FR"
  std::string_view name;          // ISO's short name: "France", "Korea, Republic of"
  std::string_view commonName;    // where ISO gives one: "South Korea"; else empty
  std::string_view officialName;  // where ISO gives one: "French Republic"; else empty
};

// Every country, in iso-codes' order (generated from its JSON by cmake/countries.cmake).
std::span<const Country> Countries();
// The country of an upper-case alpha-2 code, or nullptr.
const Country* CountryByCode(std::string_view code);
// The country a picture's name shows: "flags/fr.png" is France's flag; nullptr for any other.
const Country* CountryOfFlag(std::string_view pictureName);
// The picture name of a country's flag: "flags/fr.png" for "FR".
std::string FlagPictureName(const Country& country);
// The PNG of a flag picture as the build drew it; nullopt where the program does not carry the
// flags (the browser's core: the page fetches them beside itself).
std::optional<std::string> FlagPictureBytes(const Country& country);

}  // namespace content
