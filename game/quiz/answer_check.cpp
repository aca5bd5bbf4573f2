/*
 * Compares typed text with the answer slots, either folded on both sides or exactly as given, and
 * reports the outcome without changing any state.
 */
#include "game/quiz/answer_check.h"

#include <algorithm>

#include "engine/unicode.h"

namespace game {

AnswerOutcome CheckAnswerText(std::span<const std::string> slots, std::string_view typed,
                              AnswerCompare compare) {
  if (compare == AnswerCompare::Folded) {
    const std::string folded = engine::FoldForCompare(typed);
    // From here on `folded` is not empty, so a slot that itself folds to nothing can never match.
    if (folded.empty()) return AnswerOutcome::Nothing;
    const bool matched = std::any_of(slots.begin(), slots.end(), [&](const std::string& slot) {
      return engine::FoldForCompare(slot) == folded;
    });
    return matched ? AnswerOutcome::Match : AnswerOutcome::Wrong;
  }
  // Slot 0 is passed over for an empty text.
  for (std::size_t i = typed.empty() ? 1 : 0; i < slots.size(); ++i)
    if (typed == slots[i]) return AnswerOutcome::Match;
  return typed.empty() ? AnswerOutcome::Nothing : AnswerOutcome::Wrong;
}

}  // namespace game
