// Edits of a text input's text at a caret, a byte index that always sits between code points.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace frontend::canvas {

struct TextEdit {
  std::string text;
  std::size_t caret = 0;

  void Insert(std::string_view utf8);
  void DeleteBefore();  // Backspace: one code point
  void Left();
  void Right();
  // Keeps the caret valid after the text was set from elsewhere.
  void Clamp();
};

}  // namespace frontend::canvas
