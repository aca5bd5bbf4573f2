// Derived answer spellings, the fill order of the slots, and the folding of texts for comparison;
// letter case and diacritics come from the Unicode tables (engine/unicode.h).
#include "content/answer_forms.h"

#include <algorithm>
#include <set>

#include "engine/unicode.h"
#include "engine/utf8.h"

namespace content {
namespace {

// Maps every character of `text` with `f`. Bytes that spell no character are kept as they are.
template <typename F>
std::string MapChars(std::string_view text, F f) {
  std::string out;
  // Only a first guess at the size: `f` may append more or fewer bytes than it was given.
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const engine::Utf8Char c = engine::DecodeUtf8(text, i);
    if (c.form == engine::Utf8Form::Valid)
      f(out, c.code);
    else
      out.append(text.substr(i, c.size));
    i += c.size;
  }
  return out;
}

constexpr char32_t kCurly = 0x2019;  // what phone keyboards type for an apostrophe

bool IsApostrophe(char32_t cp) {
  return cp == '\'' || cp == kCurly || cp == 0x2018 || cp == 0x2BC;
}

bool IsDigit(char32_t cp) {
  return cp >= '0' && cp <= '9';
}

std::string_view LeadingArticle(std::string_view text) {
  // Four bytes are enough for the longest article, "the ". The lowered copy serves the comparison
  // alone; the result is a view of `text`, so "The Nile" gives "The " in its own letter case. Text
  // must follow the article, so "The " by itself has none.
  std::string lower = engine::ToLower(text.substr(0, std::min<std::size_t>(text.size(), 4)));
  for (std::string_view article : {"the ", "an ", "a "})
    if (lower.rfind(article, 0) == 0 && text.size() > article.size())
      return text.substr(0, article.size());
  return {};
}

// "a", "a and b", "a, b, and c".
std::string Listed(const std::vector<std::string>& parts) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // Two parts are joined by " and " alone; from three on, the last separator is ", and " and the
    // earlier ones are ", ".
    if (i > 0) out += parts.size() == 2 ? " and " : i + 1 == parts.size() ? ", and " : ", ";
    out += parts[i];
  }
  return out;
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
  // The enum value is the index, here and in AnswerFormNamed, so a new form must be added at the
  // same place in the enum and in the list of names.
  return AnswerFormNames()[static_cast<std::size_t>(form)];
}

std::optional<AnswerForm> AnswerFormNamed(std::string_view name) {
  const auto& names = AnswerFormNames();
  auto at = std::find(names.begin(), names.end(), name);
  if (at == names.end()) return std::nullopt;
  return static_cast<AnswerForm>(at - names.begin());
}

std::vector<std::string> Derive(AnswerForm form, std::string_view answer) {
  switch (form) {
    case AnswerForm::LowerCase:
      return {engine::ToLower(answer)};
    case AnswerForm::Capitalised:
      return {engine::Capitalise(answer)};
    case AnswerForm::UpperCase:
      return {engine::ToUpper(answer)};
    case AnswerForm::NoLeadingArticle: {
      std::string_view article = LeadingArticle(answer);
      return {std::string(answer.substr(article.size()))};
    }
    case AnswerForm::OtherApostrophe: {
      // Both spellings are built whichever one the answer uses, so an answer with mixed
      // apostrophes becomes uniform in each. Without any apostrophe the two are equal, and
      // FillAnswerSlots drops the repeat.
      std::string straight = MapChars(answer, [](std::string& out, char32_t cp) {
        engine::AppendUtf8(out, IsApostrophe(cp) ? char32_t('\'') : cp);
      });
      std::string curly = MapChars(answer, [](std::string& out, char32_t cp) {
        engine::AppendUtf8(out, IsApostrophe(cp) ? kCurly : cp);
      });
      return {straight, curly};
    }
    case AnswerForm::WithoutDiacritics:
      return {engine::WithoutDiacritics(answer)};
    case AnswerForm::TrailingSpace:
      return {std::string(answer) + " "};
  }
  // Reached only by a value that is none of the enumerators.
  return {std::string(answer)};
}

AnswerSlots FillAnswerSlots(const std::vector<std::string>& written,
                            const std::vector<AnswerForm>& forms, game::AnswerCompare compare,
                            std::size_t slots) {
  AnswerSlots out;
  if (written.empty()) return out;
  std::set<std::string> known;  // every spelling offered so far, as the compare reads it
  // Each written answer's spellings so far, whether they found a slot or not.
  std::vector<std::vector<std::string>> spellings(written.size());
  auto offer = [&](std::string text, std::optional<AnswerForm> form, std::size_t of) {
    // Recorded before the test for newness, so that later steps with SpellingsYet can build on a
    // spelling that got no slot or that another written answer had offered already.
    std::vector<std::string>& own = spellings[of];
    if (std::find(own.begin(), own.end(), text) == own.end()) own.push_back(text);
    std::string key = compare == game::AnswerCompare::Folded ? engine::FoldForCompare(text) : text;
    // A text with an empty key is neither given a slot nor reported as left out. With the folded
    // compare "Paris" and "paris" share one key, so the first to be offered stands for both; with
    // the exact compare they are two spellings.
    if (key.empty() || !known.insert(std::move(key)).second) return;
    if (out.slots.size() < slots)
      out.slots.push_back(std::move(text));
    else
      out.leftOut.push_back({std::move(text), form, of});
  };
  for (const FillStep& step : kFillOrder) {
    if (step.form && std::find(forms.begin(), forms.end(), *step.form) == forms.end()) continue;
    auto derive = [&](std::size_t of) {
      // `sources` is a copy because `offer` appends to spellings[of] during the loop; iterating
      // over the original would be undefined once it reallocates, and would apply the form to its
      // own results. For "Paris" with capitalised, lower-case, upper-case and trailing space, the
      // copy holds "Paris", "paris" and "PARIS", and the step adds those three with one space
      // each: six slots in all.
      const std::vector<std::string> sources =
          step.from == FillFrom::Written ? std::vector<std::string>{written[of]} : spellings[of];
      for (const std::string& source : sources)
        for (std::string& text : step.form ? Derive(*step.form, source) : std::vector{source})
          offer(std::move(text), step.form, of);
    };
    // One step runs over all variants before the next step begins, so when slots run short the
    // variants share them form by form.
    if (step.of == FillOf::Main)
      derive(0);
    else
      for (std::size_t of = 1; of < written.size(); ++of) derive(of);
  }
  return out;
}

std::string AcceptedSpellings(const std::vector<AnswerForm>& forms, game::AnswerCompare compare) {
  auto asks = [&](AnswerForm form) {
    return std::find(forms.begin(), forms.end(), form) != forms.end();
  };
  // The folded compare already ignores what the other forms would add, so a leading article is the
  // one form still worth telling the player about.
  if (compare == game::AnswerCompare::Folded)
    return std::string(
               "Spell the answer; letter case, accents, the kind of apostrophe or dash, "
               "and extra spaces do not matter") +
           (asks(AnswerForm::NoLeadingArticle) ? ", nor \"the\" or \"a\" in front." : ".");
  std::vector<std::string> fine;
  if (asks(AnswerForm::Capitalised)) fine.push_back("a capital at the start");
  // Upper and lower case together become one phrase, which keeps the sentence from listing
  // capitals twice.
  if (asks(AnswerForm::UpperCase))
    fine.push_back(asks(AnswerForm::LowerCase) ? "all capitals or none" : "all capitals");
  else if (asks(AnswerForm::LowerCase))
    fine.push_back("no capitals");
  if (asks(AnswerForm::TrailingSpace)) fine.push_back("a space at the end");
  if (asks(AnswerForm::WithoutDiacritics)) fine.push_back("no accents");
  if (asks(AnswerForm::NoLeadingArticle)) fine.push_back("no \"the\" or \"a\" in front");
  if (asks(AnswerForm::OtherApostrophe)) fine.push_back("either apostrophe");
  if (fine.empty())
    return "Type the answer exactly as it is written: letter case and spaces count.";
  return "Spell the answer; " + Listed(fine) + (fine.size() == 1 ? " is fine." : " are fine.");
}

std::vector<std::string> FoldedWords(std::string_view text) {
  std::string folded = engine::ToLower(engine::WithoutDiacritics(text));
  std::vector<std::string> words;
  std::string word, gap;     // the word being read and what came before it
  bool lastIsGroup = false;  // the last word is a group of digits that may go on
  // Closes the word being read. With no word open it returns at once and leaves `gap` alone, so a
  // run of separators collects into one gap: the gap in "3, 600" is a comma and a space, which
  // joins no digits.
  auto finish = [&] {
    if (word.empty()) return;
    bool digits =
        std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
    bool groupGap = gap == "," || gap == " " || gap == "\u00a0" || gap == "\u202f";
    // A group of three digits is joined to a number that began with one to three digits. For
    // "1,234,567" the word "1" opens a group, "234" and "567" are appended in turn, and the result
    // is "1234567". "1234,567" stays two words, because four digits do not open a group.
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
    // Besides ASCII letters and digits, characters from U+00C0 count as letters, except the
    // multiplication and division signs, the block from U+2000 up to U+3000 with its dashes and
    // curly quotes, and the ideographic space. So "Halley’s" becomes "halley" and "s", just as it
    // does with a straight apostrophe.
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
  // A text that ends in a letter or digit still has its last word open.
  finish();
  return words;
}

}  // namespace content
