// Text codecs the save file needs: standard Base64 (RFC 4648, "+" "/" and "=" padding) and a
// UTF-8 check (by engine/utf8.h's decoder). Written here rather than taken from a library: each
// is a few lines and Debian's choices would pull a crypto library in for one function.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::string Base64Encode(std::string_view bytes);
// Strict: only the alphabet, padding only at the end and only as much as the length needs.
// Spaces, tabs, CR and LF anywhere are skipped; Base64Encode never writes any.
std::optional<std::string> Base64Decode(std::string_view text);
// Strict: no overlong forms, surrogates, values past U+10FFFF or broken sequences.
bool IsValidUtf8(std::string_view bytes);

}  // namespace engine
