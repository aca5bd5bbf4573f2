// Derived spellings of a level's written answers. The answer check compares exactly, so a pack
// that wants "paris" and "Paris " to clear the level has them put into the level's free answer
// slots: `[matching] forms = [...]` in levels.toml names the forms, and the page builder fills
// the slots with them. Also the folding the editorial check compares texts with.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace content {

enum class AnswerForm {
  LowerCase,          // "paris"
  Capitalised,        // "Paris" (first letter upper case, the rest lower case)
  UpperCase,          // "PARIS"
  NoLeadingArticle,   // "Nile" for "The Nile"
  OtherApostrophe,    // "Hadrian's Wall" for "Hadrian’s Wall", and the other way
  WithoutDiacritics,  // "Brasilia" for "Brasília"
  TrailingSpace,      // "Paris " (a phone keyboard's autocomplete adds the space)
};

// The names levels.toml uses, in the order of the enum.
const std::vector<std::string_view>& AnswerFormNames();
std::string_view NameOf(AnswerForm form);
std::optional<AnswerForm> AnswerFormNamed(std::string_view name);

// `answer` in `form`; the same text where the form changes nothing. OtherApostrophe gives the
// all-straight and the all-curly spelling, so it may give two.
std::vector<std::string> Derive(AnswerForm form, std::string_view answer);

struct LeftOut {
  std::string answer;
  AnswerForm form;
};

struct AnswerSlots {
  std::vector<std::string> slots;  // the written answers first, then the derived ones
  std::vector<LeftOut> leftOut;    // derived answers that found no free slot
};

// The written answers, then each form in the order given applied to every answer so far
// (written or derived by an earlier form), each new text once, while slots are free.
AnswerSlots FillAnswerSlots(const std::vector<std::string>& written,
                            const std::vector<AnswerForm>& forms, std::size_t slots = 16);

// Letter case and diacritics of the Latin letters (Basic Latin, Latin-1 Supplement, Latin
// Extended-A and the Romanian comma letters); other characters pass unchanged.
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
std::string Capitalise(std::string_view text);
std::string WithoutDiacritics(std::string_view text);

// The words of `text` as an editor compares them: lower case, without diacritics, apostrophes
// and other punctuation as word breaks, digit groups joined ("3,600" and "3 600" are "3600").
std::vector<std::string> FoldedWords(std::string_view text);

}  // namespace content
