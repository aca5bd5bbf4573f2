// Derived answer spellings and the folding of texts for comparison. The case and diacritic
// tables are written here by hand for the Latin letters the packs use: no library the program
// already links maps letter case outside ASCII without a process-wide locale.
#include "content/answer_forms.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/utf8.h"

namespace content {
namespace {

// Maps every character of `text` with `f`. Bytes that spell no code are kept as they are; a
// sequence that spells one is mapped, also one that strict UTF-8 refuses (an overlong form).
template <typename F>
std::string MapChars(std::string_view text, F f) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const engine::Utf8Char c = engine::DecodeUtf8(text, i);
    if (c.form == engine::Utf8Form::Broken)
      out.append(text.substr(i, c.size));
    else
      f(out, c.code);
    i += c.size;
  }
  return out;
}

// U+00C0 to U+017F without their marks; "" where the letter has no plainer spelling.
constexpr std::array<const char*, 0x180 - 0xC0> kPlain = {
    "A", "A", "A",  "A",  "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",   // C0
    "D", "N", "O",  "O",  "O", "O", "O",  "",  "O", "U", "U", "U", "U", "Y", "",  "ss",  // D0
    "a", "a", "a",  "a",  "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",   // E0
    "d", "n", "o",  "o",  "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "",  "y",   // F0
    "A", "a", "A",  "a",  "A", "a", "C",  "c", "C", "c", "C", "c", "C", "c", "D", "d",   // 100
    "D", "d", "E",  "e",  "E", "e", "E",  "e", "E", "e", "E", "e", "G", "g", "G", "g",   // 110
    "G", "g", "G",  "g",  "H", "h", "H",  "h", "I", "i", "I", "i", "I", "i", "I", "i",   // 120
    "I", "i", "",   "",   "J", "j", "K",  "k", "",  "L", "l", "L", "l", "L", "l", "L",   // 130
    "l", "L", "l",  "N",  "n", "N", "n",  "N", "n", "",  "",  "",  "O", "o", "O", "o",   // 140
    "O", "o", "OE", "oe", "R", "r", "R",  "r", "R", "r", "S", "s", "S", "s", "S", "s",   // 150
    "S", "s", "T",  "t",  "T", "t", "T",  "t", "U", "u", "U", "u", "U", "u", "U", "u",   // 160
    "U", "u", "U",  "u",  "W", "w", "Y",  "y", "Y", "Z", "z", "Z", "z", "Z", "z", "",    // 170
};

bool IsCombiningMark(char32_t cp) {
  return cp >= 0x300 && cp <= 0x36F;
}

char32_t Lower(char32_t cp) {
  if (cp >= 'A' && cp <= 'Z') return cp + 32;
  if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 32;
  if (cp == 0x130) return 'i';
  if (cp == 0x178) return 0xFF;
  bool evenUpper =
      (cp >= 0x100 && cp <= 0x137) || (cp >= 0x14A && cp <= 0x177) || (cp >= 0x218 && cp <= 0x21B);
  bool oddUpper = (cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E);
  if ((evenUpper && cp % 2 == 0) || (oddUpper && cp % 2 == 1)) return cp + 1;
  return cp;
}

char32_t Upper(char32_t cp) {
  if (cp >= 'a' && cp <= 'z') return cp - 32;
  if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) return cp - 32;
  if (cp == 0x131) return 'I';
  if (cp == 0xFF) return 0x178;
  if (cp == 0x17F) return 'S';
  bool evenUpper =
      (cp >= 0x100 && cp <= 0x137) || (cp >= 0x14A && cp <= 0x177) || (cp >= 0x218 && cp <= 0x21B);
  bool oddUpper = (cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E);
  if ((evenUpper && cp % 2 == 1) || (oddUpper && cp % 2 == 0 && cp != 0x138 && cp != 0x17F))
    return cp - 1;
  return cp;
}

constexpr char32_t kCurly = 0x2019;  // what phone keyboards type for an apostrophe

bool IsApostrophe(char32_t cp) {
  return cp == '\'' || cp == kCurly || cp == 0x2018 || cp == 0x2BC;
}

bool IsDigit(char32_t cp) {
  return cp >= '0' && cp <= '9';
}

std::string_view LeadingArticle(std::string_view text) {
  std::string lower = ToLower(text.substr(0, std::min<std::size_t>(text.size(), 4)));
  for (std::string_view article : {"the ", "an ", "a "})
    if (lower.rfind(article, 0) == 0 && text.size() > article.size())
      return text.substr(0, article.size());
  return {};
}

}  // namespace

const std::vector<std::string_view>& AnswerFormNames() {
  static const std::vector<std::string_view> names = {"lower-case",
                                                      "capitalised",
                                                      "upper-case",
                                                      "no leading article",
                                                      "straight/curly apostrophe",
                                                      "without diacritics",
                                                      "trailing space"};
  return names;
}

std::string_view NameOf(AnswerForm form) {
  return AnswerFormNames()[static_cast<std::size_t>(form)];
}

std::optional<AnswerForm> AnswerFormNamed(std::string_view name) {
  const auto& names = AnswerFormNames();
  auto at = std::find(names.begin(), names.end(), name);
  if (at == names.end()) return std::nullopt;
  return static_cast<AnswerForm>(at - names.begin());
}

std::string ToLower(std::string_view text) {
  return MapChars(text, [](std::string& out, char32_t cp) { engine::AppendUtf8(out, Lower(cp)); });
}

std::string ToUpper(std::string_view text) {
  return MapChars(text, [](std::string& out, char32_t cp) { engine::AppendUtf8(out, Upper(cp)); });
}

std::string Capitalise(std::string_view text) {
  bool first = true;
  return MapChars(text, [&](std::string& out, char32_t cp) {
    engine::AppendUtf8(out, first ? Upper(cp) : Lower(cp));
    first = false;
  });
}

std::string WithoutDiacritics(std::string_view text) {
  return MapChars(text, [](std::string& out, char32_t cp) {
    if (IsCombiningMark(cp)) return;
    if (cp >= 0x218 && cp <= 0x21B) cp = cp < 0x21A ? 'S' + (cp & 1) * 32 : 'T' + (cp & 1) * 32;
    if (cp >= 0xC0 && cp < 0x180 && *kPlain[cp - 0xC0] != '\0') {
      out += kPlain[cp - 0xC0];
      return;
    }
    engine::AppendUtf8(out, cp);
  });
}

std::vector<std::string> Derive(AnswerForm form, std::string_view answer) {
  switch (form) {
    case AnswerForm::LowerCase:
      return {ToLower(answer)};
    case AnswerForm::Capitalised:
      return {Capitalise(answer)};
    case AnswerForm::UpperCase:
      return {ToUpper(answer)};
    case AnswerForm::NoLeadingArticle: {
      std::string_view article = LeadingArticle(answer);
      return {std::string(answer.substr(article.size()))};
    }
    case AnswerForm::OtherApostrophe: {
      std::string straight = MapChars(answer, [](std::string& out, char32_t cp) {
        engine::AppendUtf8(out, IsApostrophe(cp) ? char32_t('\'') : cp);
      });
      std::string curly = MapChars(answer, [](std::string& out, char32_t cp) {
        engine::AppendUtf8(out, IsApostrophe(cp) ? kCurly : cp);
      });
      return {straight, curly};
    }
    case AnswerForm::WithoutDiacritics:
      return {WithoutDiacritics(answer)};
    case AnswerForm::TrailingSpace:
      return {std::string(answer) + " "};
  }
  return {std::string(answer)};
}

AnswerSlots FillAnswerSlots(const std::vector<std::string>& written,
                            const std::vector<AnswerForm>& forms, std::size_t slots) {
  AnswerSlots out;
  auto known = [&](const std::string& text) {
    return std::find(out.slots.begin(), out.slots.end(), text) != out.slots.end() ||
           std::any_of(out.leftOut.begin(), out.leftOut.end(),
                       [&](const LeftOut& l) { return l.answer == text; });
  };
  for (const auto& answer : written)
    if (!known(answer)) out.slots.push_back(answer);
  for (AnswerForm form : forms) {
    const std::size_t sources = out.slots.size();  // this form's own results are not its input
    for (std::size_t i = 0; i < sources; ++i) {
      for (std::string& derived : Derive(form, out.slots[i])) {
        if (derived.empty() || known(derived)) continue;
        if (out.slots.size() < slots)
          out.slots.push_back(std::move(derived));
        else
          out.leftOut.push_back({std::move(derived), form});
      }
    }
  }
  return out;
}

std::vector<std::string> FoldedWords(std::string_view text) {
  std::string folded = ToLower(WithoutDiacritics(text));
  std::vector<std::string> words;
  std::string word, gap;     // the word being read and what came before it
  bool lastIsGroup = false;  // the last word is a group of digits that may go on
  auto finish = [&] {
    if (word.empty()) return;
    bool digits =
        std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
    bool groupGap = gap == "," || gap == " " || gap == "\u00a0" || gap == "\u202f";
    if (digits && word.size() == 3 && lastIsGroup && groupGap) {
      words.back() += word;
    } else {
      words.push_back(word);
      lastIsGroup = digits && word.size() <= 3;
    }
    if (!digits) lastIsGroup = false;
    word.clear();
    gap.clear();
  };
  for (std::size_t i = 0; i < folded.size();) {
    const engine::Utf8Char c = engine::DecodeUtf8(folded, i);
    const char32_t cp = c.code;
    const std::string_view bytes = std::string_view(folded).substr(i, c.size);
    i += c.size;
    bool letter =
        c.form != engine::Utf8Form::Broken &&
        ((cp >= 'a' && cp <= 'z') || IsDigit(cp) ||
         (cp >= 0xC0 && cp != 0xD7 && cp != 0xF7 && cp < 0x2000) || (cp >= 0x3000 && cp != 0x3000));
    if (letter) {
      if (word.empty() && words.empty()) gap.clear();
      word.append(bytes);
      continue;
    }
    finish();
    gap.append(bytes);
  }
  finish();
  return words;
}

}  // namespace content
