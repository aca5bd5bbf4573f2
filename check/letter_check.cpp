#include "check/letter_check.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <set>
#include <string_view>
#include <vector>

#include "check/font_coverage.h"
#include "engine/utf8.h"

namespace check {
namespace {

struct Text {
  std::string_view text;
  const content::Position* where;
  std::string what;  // "the question of level 3 of \"Places\"", for messages
};

// The members of a scene file whose strings the game draws.
bool Drawn(std::string_view key) {
  return key == "text" || key == "placeholder" || key == "alt";
}

void SceneTexts(const content::JsonValue& value, std::vector<Text>& texts) {
  for (const auto& member : value.members) {
    if (member.second.kind == content::JsonValue::Kind::String && Drawn(member.first))
      texts.push_back({member.second.string, &member.second.where, "the " + member.first});
    SceneTexts(member.second, texts);
  }
  for (const auto& item : value.items) SceneTexts(item, texts);
}

std::vector<Text> PackTexts(const content::Pack& pack) {
  std::vector<Text> texts;
  for (const auto& category : pack.categories) {
    const std::string of = " of \"" + category.title + "\"";
    texts.push_back({category.title, &category.where, "the title" + of});
    for (std::size_t i = 0; i < category.levels.size(); ++i) {
      const content::AuthoredLevel& level = category.levels[i];
      const std::string ofLevel = " of level " + std::to_string(i + 1) + of;
      texts.push_back({level.question, &level.questionAt, "the question" + ofLevel});
      for (const std::string& answer : level.answers)
        texts.push_back({answer, &level.answersAt, "an answer" + ofLevel});
      for (std::size_t k = 0; k < level.hints.size(); ++k)
        texts.push_back({level.hints[k],
                         k < level.hintsAt.size() ? &level.hintsAt[k] : &level.where,
                         "hint " + std::to_string(k + 1) + ofLevel});
      if (!level.alt.empty()) texts.push_back({level.alt, &level.altAt, "the alt text" + ofLevel});
    }
  }
  for (const auto& [path, file] : pack.files) SceneTexts(*file, texts);
  return texts;
}

std::u32string LettersOf(std::string_view text) {
  std::u32string letters;
  for (std::size_t at = 0; at < text.size();) {
    const engine::Utf8Char c = engine::DecodeUtf8(text, at);
    // Only what decodes is a letter: the pack's reader refuses the rest.
    if (c.form == engine::Utf8Form::Valid && c.code >= 0x80) letters += c.code;
    at += c.size;
  }
  return letters;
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
  for (const Text& text : PackTexts(pack)) {
    std::set<char32_t> told;
    for (char32_t c : LettersOf(text.text))
      if (!ChainDraws(c) && told.insert(c).second)
        diagnostics.Warning(
            *text.where, text.what + " writes " + Named(c) + ", which no font of the window has (" +
                             kFontChainName + "): it would show as a box; write it another way");
  }
}

}  // namespace check
