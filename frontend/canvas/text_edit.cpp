/*
 * Edits text at a byte caret; each edit calls Clamp first, so a caret made stale by a change of
 * the text is put right before use.
 */
#include "frontend/canvas/text_edit.h"

#include "engine/utf8.h"

namespace frontend::canvas {

void TextEdit::Insert(std::string_view utf8) {
  Clamp();
  text.insert(caret, utf8);
  caret += utf8.size();
}

void TextEdit::DeleteBefore() {
  Clamp();
  if (caret == 0) return;
  std::size_t start = engine::PreviousCodePoint(text, caret);
  text.erase(start, caret - start);
  caret = start;
}

void TextEdit::Left() {
  Clamp();
  if (caret > 0) caret = engine::PreviousCodePoint(text, caret);
}

void TextEdit::Right() {
  Clamp();
  if (caret < text.size()) caret = engine::NextCodePoint(text, caret);
}

void TextEdit::Clamp() {
  if (caret > text.size()) caret = text.size();
  // The end is a valid caret already; elsewhere it moves to its code point's start.
  if (caret < text.size()) caret = engine::CodePointStart(text, caret);
}

}  // namespace frontend::canvas
