// What an editor reads a pack for, as warnings at the place to change: a question asked twice,
// a level that says its own answer or another answer it accepts, a level that gives away
// another level's answer, a third hint weaker than the hints before it, spellings of an answer
// that players type but the level does not accept, and written answers that the pack's
// matching makes anyway. The rules are told in docs/level-packs.md.
#pragma once

#include <string>
#include <string_view>

#include "content/diagnostics.h"
#include "content/pack.h"

namespace check {

void CheckEditorial(const content::Pack& pack, content::Diagnostics& diagnostics);

// The pack's one style for the third hint: the main answer with each letter or digit a "_" or
// shown, "/" between words, and the counts in brackets: "B _ _ _ _ _ / A _ _ _ _ (6 + 5
// letters)". How many characters it shows, or -1 when `hint` is not such a pattern.
int PatternShows(std::string_view hint);

// How many characters of `answer` a hint in words gives: all of them when it names the answer
// (a number also in words: "a dozen" for 12), the leading digits of a year for a decade ("the
// 1960s") or a century ("the 15th century"), the letters after "starts with"; else 0.
int HintGives(std::string_view hint, std::string_view answer);

}  // namespace check
