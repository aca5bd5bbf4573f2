/*
 * Edits text at a byte caret; each edit clamps first, because the text may have been set from
 * outside and std::string::insert throws on a position past the end.
 */
#include "frontend/canvas/text_edit.h"

#include "frontend/canvas/utf8.h"

namespace frontend::canvas {

void TextEdit::Insert(std::string_view utf8) {
  Clamp();
  text.insert(caret, utf8);
  caret += utf8.size();
}

void TextEdit::DeleteBefore() {
  Clamp();
  if (caret == 0) return;
  std::size_t start = PreviousCodePoint(text, caret);
  text.erase(start, caret - start);
  caret = start;
}

void TextEdit::Left() {
  Clamp();
  if (caret > 0) caret = PreviousCodePoint(text, caret);
}

void TextEdit::Right() {
  Clamp();
  if (caret < text.size()) caret = NextCodePoint(text, caret);
}

// In a three-byte syllable, a caret at 2 goes back to 0.
void TextEdit::Clamp() {
  if (caret > text.size()) caret = text.size();
  while (caret > 0 && caret < text.size() && IsContinuationByte(text[caret])) --caret;
}

}  // namespace frontend::canvas
