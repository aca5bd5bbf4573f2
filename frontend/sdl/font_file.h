// Finds the font files the window draws with, through fontconfig: first a family that covers
// Latin, digits and Hangul (NanumGothic, from the Debian package fonts-nanum), then, for the
// letters it lacks, Noto Sans and the Noto Sans of each script (fonts-noto-core).
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace frontend::sdl {

inline constexpr const char* kFontFamily = "NanumGothic";

// The file of `family`, or nothing with `error` saying how to get one.
std::optional<std::string> FindFontFile(const std::string& family, std::string& error);

// The fonts behind the first, asked for one letter at a time. fontconfig starts and lists them on
// the first question only: a screen that NanumGothic draws alone never pays for it.
class FallbackFonts {
 public:
  FallbackFonts();
  ~FallbackFonts();
  FallbackFonts(const FallbackFonts&) = delete;
  FallbackFonts& operator=(const FallbackFonts&) = delete;

  // The file of the first font behind NanumGothic that has `code`, or nothing when none has it.
  std::optional<std::string> FileFor(char32_t code);

 private:
  struct Faces;  // fontconfig's lists, kept out of this header
  std::unique_ptr<Faces> faces_;
};

// Whether a font of the chain has `code`, as fontconfig lists them: the build makes `tovi
// check`'s table of the letters the window draws from it (tools/font_coverage.cpp). The window
// asks SDL_ttf instead.
class FontChain {
 public:
  // Nothing, with `error` set, when the first font is not installed.
  static std::unique_ptr<FontChain> Open(std::string& error);
  ~FontChain();
  FontChain(const FontChain&) = delete;
  FontChain& operator=(const FontChain&) = delete;

  bool Draws(char32_t code);

 private:
  struct First;
  explicit FontChain(std::unique_ptr<First> first);
  std::unique_ptr<First> first_;
  FallbackFonts fallback_;
};

}  // namespace frontend::sdl
