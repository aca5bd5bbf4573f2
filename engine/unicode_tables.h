// The Unicode character data that letter case, normalisation and folding read (engine/unicode.h):
// generated at build time from Debian's unicode-data by engine/make_unicode_tables.py into one
// source that every build of the game compiles, so the window, the terminal, the driver and
// the browser's core all map text by the same tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace engine::unicode_tables {

// A run of a mapping. With `size` 0: the codes first, first + stride, ... (`count` of them) each
// map to one code, the code plus `value`. With `size` 1 or more: the one code `first` maps to
// the `size` codes at kPool[value].
struct Run {
  char32_t first;
  std::uint16_t count;
  std::uint8_t stride;
  std::uint8_t size;
  std::int32_t value;
};

// Full case mappings (UnicodeData.txt with SpecialCasing.txt's unconditional ones); an empty
// title case field is the upper case mapping.
extern const std::span<const Run> kLower, kUpper, kTitle;
// Full case folding: CaseFolding.txt's statuses C and F.
extern const std::span<const Run> kFold;
// One step of a decomposition (UnicodeData.txt); a compatibility one carries a tag there.
// Hangul syllables decompose by arithmetic and are not here.
extern const std::span<const Run> kCanonical, kCompatibility;
extern const std::span<const char32_t> kPool;

// Properties of every code, in runs: kPropertyValues[i] holds from kPropertyStarts[i] to the
// next start. Bits 8 to 15 are the canonical combining class, the low bits these flags.
enum PropertyFlag : std::uint16_t {
  kMark = 1,            // general category Mn: what leaving out the diacritics leaves out
  kSpace = 2,           // white space as Python's str.isspace has it: Zs, or bidi WS, B or S
  kDash = 4,            // general category Pd
  kCased = 8,           // Cased (DerivedCoreProperties.txt)
  kCaseIgnorable = 16,  // Case_Ignorable (DerivedCoreProperties.txt)
};
extern const std::span<const char32_t> kPropertyStarts;
extern const std::span<const std::uint16_t> kPropertyValues;

// The canonical pairs that compose, sorted by first then second: every two-code canonical
// decomposition of a starter into a starter and another code, less the composition exclusions.
struct Composition {
  char32_t first, second, composed;
};
extern const std::span<const Composition> kCompositions;

// The version of the Unicode data, as its files name it ("15.0.0").
extern const char kVersion[];

}  // namespace engine::unicode_tables
