// Finds the one font file the window draws with, through fontconfig: a family that covers
// Latin, digits and Hangul (NanumGothic, from the Debian package fonts-nanum).
#pragma once

#include <optional>
#include <string>

namespace frontend::sdl {

inline constexpr const char* kFontFamily = "NanumGothic";

// The file of `family`, or nothing with `error` saying how to get one.
std::optional<std::string> FindFontFile(const std::string& family, std::string& error);

}  // namespace frontend::sdl
