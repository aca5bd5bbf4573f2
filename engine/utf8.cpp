#include "engine/utf8.h"

namespace engine {

Utf8Char DecodeUtf8(std::string_view text, std::size_t at) {
  constexpr char32_t kReplacement = 0xfffd;
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return {lead, 1, Utf8Form::Valid};
  // The lead byte tells the length of its sequence and holds the highest bits of the code.
  const std::size_t size = (lead & 0xe0) == 0xc0   ? 2
                           : (lead & 0xf0) == 0xe0 ? 3
                           : (lead & 0xf8) == 0xf0 ? 4
                                                   : 0;
  if (size == 0) return {kReplacement, 1, Utf8Form::Broken};
  char32_t code = lead & (0x7fu >> size);
  for (std::size_t i = 1; i < size; ++i) {
    if (at + i >= text.size() || !IsContinuationByte(text[at + i]))
      return {kReplacement, i, Utf8Form::Broken};
    code = code << 6 | (static_cast<unsigned char>(text[at + i]) & 0x3f);
  }
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};  // by sequence length
  const Utf8Form form = code < kLeast[size]                ? Utf8Form::Overlong
                        : code > 0x10ffff                  ? Utf8Form::PastLast
                        : code >= 0xd800 && code <= 0xdfff ? Utf8Form::Surrogate
                                                           : Utf8Form::Valid;
  return {code, size, form};
}

void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xc0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3f));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xe0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (code & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (code & 0x3f));
  }
}

std::size_t NextCodePoint(std::string_view text, std::size_t at) {
  return at + DecodeUtf8(text, at).size;
}

std::size_t CodePointStart(std::string_view text, std::size_t at) {
  // A character of several bytes is one byte that is no continuation byte and up to three that
  // are: the nearest such byte at or before `at` starts it, if its sequence reaches `at`.
  for (std::size_t back = 0; back < 4 && back <= at; ++back) {
    const std::size_t start = at - back;
    if (!IsContinuationByte(text[start]))
      return start + DecodeUtf8(text, start).size > at ? start : at;
  }
  return at;
}

}  // namespace engine
