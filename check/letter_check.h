// tovi check's letters: every character that a pack writes where the game draws it (a category's
// title, a level's question, answers, hints and alt text, a scene's texts and placeholders) is
// looked up in the letters of the window's chain of fonts (font_coverage.h), and one that no font
// has is warned of at its text: the window would draw it as a box.
#pragma once

#include "content/diagnostics.h"
#include "content/pack.h"

namespace check {

void CheckLetters(const content::Pack& pack, content::Diagnostics& diagnostics);

}  // namespace check
