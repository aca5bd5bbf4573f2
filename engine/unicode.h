// Letter case, decomposition and folding of UTF-8 text by the Unicode tables the build generates
// (engine/unicode_tables.h): the spellings the answer forms derive and the folded compare of
// answers. Each function does what Python's str and unicodedata do with the same Unicode
// version, which the tests hold them to. Bytes that spell no character (engine/utf8.h) pass
// through unchanged.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// Full case mappings, the unconditional ones and the final sigma: str.lower(), str.upper().
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
// The first character in title case and the rest in lower case: str.capitalize().
std::string Capitalise(std::string_view text);
// Full case folding: str.casefold().
std::string CaseFold(std::string_view text);
// Canonical decomposition without the nonspacing marks (general category Mn), composed again:
// "Brasília" is "Brasilia", "São Paulo" "Sao Paulo"; "ø" and "ł" have no decomposition and stay.
std::string WithoutDiacritics(std::string_view text);

// The normalisation forms of Unicode: unicodedata.normalize("NFC", text) and so on.
std::string Nfc(std::string_view text);
std::string Nfd(std::string_view text);
std::string Nfkc(std::string_view text);
std::string Nfkd(std::string_view text);

// A text as the folded compare of answers reads it: NFKC; full case folding; the nonspacing
// marks of its compatibility decomposition left out and the rest composed; every apostrophe
// (’ ‘ ‛ ʼ ′ `) made "'" and every dash (general category Pd, and the minus sign) "-"; white
// space trimmed and each run of it one space. "  Hadrian’s   WALL " folds to "hadrian's wall",
// as "hadrian's wall" does; a text of spaces and marks folds to nothing.
std::string FoldForCompare(std::string_view text);

// The version of the Unicode data the tables were generated from ("15.0.0").
std::string_view UnicodeVersion();

}  // namespace engine
