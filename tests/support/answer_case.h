// One row of the answer table (tests/content/answer_cases.json), played alike by the desktop's
// test and by the browser's core for the page's test: the row's text against the answer slots
// that the page builder gives level 1 of the pack's first category, compared as the pack says
// or as the row names ("compare": "folded").
#pragma once

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "content/pack.h"
#include "game/quiz/answer_check.h"
#include "game/quiz/input_button.h"

namespace testing_support {

inline game::AnswerCompare CaseCompare(const content::Pack& pack, const nlohmann::json& row) {
  if (!row.contains("compare")) return pack.matching.compare;
  return row["compare"] == "folded" ? game::AnswerCompare::Folded : game::AnswerCompare::Exact;
}

// "clears", "wrong" or "nothing".
inline std::string AnswerCaseOutcome(const content::Pack& pack, const nlohmann::json& row) {
  const content::AuthoredLevel& level = pack.categories.front().levels.front();
  const game::AnswerCompare compare = CaseCompare(pack, row);
  game::InputButton button;  // its slots hold their placeholders until the page builder fills them
  const auto slots = content::FillAnswerSlots(level.answers, pack.matching.forms, compare).slots;
  std::copy(slots.begin(), slots.end(), button.answers.begin());
  switch (game::CheckAnswerText(button.answers, row.at("typed").get<std::string>(), compare)) {
    case game::AnswerOutcome::Match:
      return "clears";
    case game::AnswerOutcome::Wrong:
      return "wrong";
    case game::AnswerOutcome::Nothing:
      return "nothing";
  }
  return "";
}

}  // namespace testing_support
