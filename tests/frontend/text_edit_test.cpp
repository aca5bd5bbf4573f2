// Editing at the caret never splits a code point.
#include <gtest/gtest.h>

#include "frontend/canvas/text_edit.h"

namespace {

using frontend::canvas::TextEdit;

// One row of the table below. Carets are byte offsets into the UTF-8 text, so a Hangul syllable
// moves one by three and the emoji by four.
struct EditCase {
  const char* name;
  TextEdit start;
  // A plain function pointer is enough because the lambdas capture nothing; each edits only the
  // TextEdit it is handed.
  void (*edit)(TextEdit&);
  TextEdit end;
};

TEST(TextEdit, EditsWholeCodePoints) {
  // Some rows start with a caret that does not fit the text. With "ab" and caret 9 the insert
  // first falls back to 2, the end, and then moves to 3; caret 2 inside the three bytes of 한 goes
  // back to 0.
  const EditCase cases[] = {
      {"insert at end", {"ab", 2}, [](TextEdit& e) { e.Insert("c"); }, {"abc", 3}},
      {"insert in the middle", {"ac", 1}, [](TextEdit& e) { e.Insert("b"); }, {"abc", 2}},
      {"insert Hangul", {"", 0}, [](TextEdit& e) { e.Insert("한"); }, {"한", 3}},
      {"backspace ASCII", {"abc", 3}, [](TextEdit& e) { e.DeleteBefore(); }, {"ab", 2}},
      {"backspace Hangul syllable", {"한글", 6}, [](TextEdit& e) { e.DeleteBefore(); }, {"한", 3}},
      {"backspace in the middle", {"a한b", 4}, [](TextEdit& e) { e.DeleteBefore(); }, {"ab", 1}},
      {"backspace at start", {"ab", 0}, [](TextEdit& e) { e.DeleteBefore(); }, {"ab", 0}},
      {"left over Hangul", {"a한", 4}, [](TextEdit& e) { e.Left(); }, {"a한", 1}},
      {"left at start", {"a", 0}, [](TextEdit& e) { e.Left(); }, {"a", 0}},
      {"right over Hangul", {"한a", 0}, [](TextEdit& e) { e.Right(); }, {"한a", 3}},
      {"right at end", {"a", 1}, [](TextEdit& e) { e.Right(); }, {"a", 1}},
      {"caret past a shortened text", {"ab", 9}, [](TextEdit& e) { e.Insert("c"); }, {"abc", 3}},
      {"caret inside a code point", {"한", 2}, [](TextEdit& e) { e.Clamp(); }, {"한", 0}},
      {"emoji is four bytes", {"a😀", 5}, [](TextEdit& e) { e.DeleteBefore(); }, {"a", 1}},
  };
  for (const auto& c : cases) {
    TextEdit e = c.start;
    c.edit(e);
    EXPECT_EQ(e.text, c.end.text) << c.name;
    EXPECT_EQ(e.caret, c.end.caret) << c.name;
  }
}

}  // namespace
