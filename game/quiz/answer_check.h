// The rule by which a level's typed text meets its sixteen answer slots: the exact compare of the
// bundled game, or the folded compare that a pack may ask for (`[matching] compare = "folded"`).
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace game {

enum class AnswerCompare {
  // Character code by character code, as typed, case-sensitive and untrimmed. Slot 0 is left
  // out for an empty text; slots 1 to 15 are compared whatever the text.
  Exact,
  // Both texts folded first (engine::FoldForCompare): letter case, accents, the kind of
  // apostrophe or dash and extra white space do not count. A text that folds to nothing is
  // as an empty field: nothing happens.
  Folded,
};

enum class AnswerOutcome {
  Match,    // the level clears
  Wrong,    // the wrong-answer message
  Nothing,  // an empty text that no slot holds
};

AnswerOutcome CheckAnswerText(std::span<const std::string> slots, std::string_view typed,
                              AnswerCompare compare);

}  // namespace game
