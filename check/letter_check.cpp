#include "check/letter_check.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <set>
#include <string_view>

#include "check/font_coverage.h"
#include "engine/utf8.h"

namespace check {
namespace {

// The members of a scene file whose strings the game draws.
bool Drawn(std::string_view key) {
  return key == "text" || key == "placeholder" || key == "alt";
}

// Each text the game draws, with its place and, made only for a warning, what it is ("the
// question of level 3 of \"Places\""): a full pack holds tens of thousands of texts, and
// their names together would be megabytes held for a handful of warnings.
template <class Visit>
void SceneTexts(const content::JsonValue& value, const Visit& visit) {
  for (const auto& member : value.members) {
    if (member.second.kind == content::JsonValue::Kind::String && Drawn(member.first))
      visit(member.second.string, member.second.where, [&] { return "the " + member.first; });
    SceneTexts(member.second, visit);
  }
  for (const auto& item : value.items) SceneTexts(item, visit);
}

template <class Visit>
void PackTexts(const content::Pack& pack, const Visit& visit) {
  for (const auto& category : pack.categories) {
    const auto of = [&] { return " of \"" + category.title + "\""; };
    visit(category.title, category.where, [&] { return "the title" + of(); });
    for (std::size_t i = 0; i < category.levels.size(); ++i) {
      const content::AuthoredLevel& level = category.levels[i];
      const auto ofLevel = [&] { return " of level " + std::to_string(i + 1) + of(); };
      visit(level.question, level.questionAt, [&] { return "the question" + ofLevel(); });
      for (const std::string& answer : level.answers)
        visit(answer, level.answersAt, [&] { return "an answer" + ofLevel(); });
      for (std::size_t k = 0; k < level.hints.size(); ++k)
        visit(level.hints[k], k < level.hintsAt.size() ? level.hintsAt[k] : level.where,
              [&] { return "hint " + std::to_string(k + 1) + ofLevel(); });
      if (!level.alt.empty())
        visit(level.alt, level.altAt, [&] { return "the alt text" + ofLevel(); });
    }
  }
  for (const auto& [path, file] : pack.files) SceneTexts(*file, visit);
}

std::string Named(char32_t code) {
  std::string quoted = "\"";
  engine::AppendUtf8(quoted, code);
  char number[16];
  std::snprintf(number, sizeof number, "\" (U+%04X)", static_cast<unsigned>(code));
  return quoted + number;
}

}  // namespace

bool ChainDraws(char32_t code) {
  auto after =
      std::upper_bound(kChainLetters.begin(), kChainLetters.end(), code,
                       [](char32_t c, const LetterRange& range) { return c < range.first; });
  return after != kChainLetters.begin() && code <= std::prev(after)->last;
}

void CheckLetters(const content::Pack& pack, content::Diagnostics& diagnostics) {
  PackTexts(pack, [&](std::string_view text, const content::Position& where, const auto& what) {
    std::set<char32_t> told;
    for (std::size_t at = 0; at < text.size();) {
      const engine::Utf8Char c = engine::DecodeUtf8(text, at);
      at += c.size;
      // Only what decodes is a letter: the pack's reader refuses the rest.
      if (c.form != engine::Utf8Form::Valid || c.code < 0x80 || ChainDraws(c.code) ||
          !told.insert(c.code).second)
        continue;
      diagnostics.Warning(where, what() + " writes " + Named(c.code) +
                                     ", which no font of the window has (" + kFontChainName +
                                     "): it would show as a box; write it another way");
    }
  });
}

}  // namespace check
