// Writes the table of every letter that the window's chain of fonts draws (frontend/sdl/
// font_file.h), as fontconfig finds the fonts on the machine that builds: `tovi check` warns of
// a pack's letter outside it without loading fontconfig or the window.
// Usage: tovi_font_coverage OUTPUT.cpp
#include <cstdio>
#include <fstream>
#include <string>

#include "frontend/sdl/font_file.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tovi_font_coverage OUTPUT.cpp\n");
    return 2;
  }
  std::string error;
  auto chain = frontend::sdl::FontChain::Open(error);
  if (!chain) {
    std::fprintf(stderr, "tovi_font_coverage: %s\n", error.c_str());
    return 1;
  }
  std::string ranges;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (!chain->Draws(c)) continue;
    char32_t last = c;
    while (last < 0x10FFFF && chain->Draws(last + 1)) ++last;
    char row[48];
    std::snprintf(row, sizeof row, "    {0x%04X, 0x%04X},\n", static_cast<unsigned>(c),
                  static_cast<unsigned>(last));
    ranges += row;
    c = last;
  }
  std::ofstream out(argv[1], std::ios::binary);
  out << "// Made by tools/font_coverage.cpp from the fonts of this machine; not edited by hand.\n"
         "#include \"check/font_coverage.h\"\n\nnamespace check {\nnamespace {\n\n"
         "constexpr LetterRange kRanges[] = {\n"
      << ranges
      << "};\n\n}  // namespace\n\nconst std::span<const LetterRange> kChainLetters(kRanges);\n\n"
         "}  // namespace check\n";
  if (!out) {
    std::fprintf(stderr, "tovi_font_coverage: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
