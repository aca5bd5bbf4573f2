// UTF-8 read one character at a time: the one decoder behind every reader of text (the save
// file's check, the answer forms, and the canvas's measuring, wrapping and editing). It says
// what the bytes at a place are, well formed or not, and each caller decides what to make of a
// sequence that strict UTF-8 refuses. Written here rather than taken from a library: it is a
// few lines, and the browser build links no system library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

enum class Utf8Form : std::uint8_t {
  Valid,      // a character as UTF-8 writes it
  Overlong,   // a character in more bytes than it needs ("\xc0\x80" for U+0000)
  Surrogate,  // U+D800 to U+DFFF, halves of a UTF-16 pair that are no character of their own
  PastLast,   // beyond U+10FFFF
  Broken,     // a byte that starts no sequence, or a sequence cut short
};

struct Utf8Char {
  // What the bytes spell, also when they are not Valid; U+FFFD when they are Broken.
  char32_t code;
  // Bytes read: the whole sequence; of a Broken one, its first byte and the continuation bytes
  // that follow it before the cut.
  std::size_t size;
  Utf8Form form;
};

constexpr bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xc0) == 0x80;
}

// The character that starts at `at` (at < text.size()).
Utf8Char DecodeUtf8(std::string_view text, std::size_t at);
// `code` in UTF-8 (one to four bytes, whatever its value).
void AppendUtf8(std::string& out, char32_t code);

// Steps over characters as DecodeUtf8 reads them, so that editing and wrapping never split a
// Hangul syllable, and a byte that is no part of a character is a step of its own that can
// still be deleted.
// The index just after the character that starts at `at` (at < text.size()).
std::size_t NextCodePoint(std::string_view text, std::size_t at);
// The index where the character that holds the byte at `at` starts (at < text.size()).
std::size_t CodePointStart(std::string_view text, std::size_t at);
// The index where the character that ends at `at` starts (at > 0).
inline std::size_t PreviousCodePoint(std::string_view text, std::size_t at) {
  return CodePointStart(text, at - 1);
}

}  // namespace engine
