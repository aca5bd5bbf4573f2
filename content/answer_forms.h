// Derived spellings of a level's written answers. The answer check compares the slots as they
// are, so a pack that wants "paris" and "Paris " to clear the level has them put into the
// level's free answer slots: `[matching] forms = [...]` in levels.toml names the forms, and the
// page builder fills the slots with them in the order of kFillOrder, the order in which players
// produce the spellings. Also what the game tells the player it accepts, and the folding the
// editorial check compares texts with.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/quiz/answer_check.h"

namespace content {

enum class AnswerForm {
  LowerCase,          // "paris"
  Capitalised,        // "Paris" (first letter in title case, the rest lower case)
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

// Which written answers a step of the fill order derives from.
enum class FillOf {
  Main,      // the first written answer
  Variants,  // each other written answer in turn ("Tokio" beside "Tokyo")
};

// What a step applies its form to, of each answer it derives from.
enum class FillFrom {
  Written,       // the answer as written
  SpellingsYet,  // every spelling of that answer that an earlier step made
};

struct FillStep {
  std::optional<AnswerForm> form;  // none: the answer as written
  FillOf of;
  FillFrom from;
};

// The order in which the page builder fills a level's slots, first what players type most:
// each answer as written, capitalised, in lower and in upper case, each of these with a
// phone keyboard's space, then without diacritics, without a leading article and with the
// other apostrophe. The variants as written follow the main answer's first four, and the
// variants' forms follow all of the main answer's, so that the main answer's spellings find a
// slot however many variants a level writes. A step whose form the pack does not ask for is
// passed over; each new spelling takes the next free slot. docs/level-packs.md has the same
// table.
inline constexpr FillStep kFillOrder[] = {
    {std::nullopt, FillOf::Main, FillFrom::Written},
    {AnswerForm::Capitalised, FillOf::Main, FillFrom::Written},
    {AnswerForm::LowerCase, FillOf::Main, FillFrom::Written},
    {AnswerForm::UpperCase, FillOf::Main, FillFrom::Written},
    {std::nullopt, FillOf::Variants, FillFrom::Written},
    {AnswerForm::TrailingSpace, FillOf::Main, FillFrom::SpellingsYet},
    {AnswerForm::WithoutDiacritics, FillOf::Main, FillFrom::SpellingsYet},
    {AnswerForm::NoLeadingArticle, FillOf::Main, FillFrom::SpellingsYet},
    {AnswerForm::OtherApostrophe, FillOf::Main, FillFrom::SpellingsYet},
    {AnswerForm::Capitalised, FillOf::Variants, FillFrom::Written},
    {AnswerForm::LowerCase, FillOf::Variants, FillFrom::Written},
    {AnswerForm::UpperCase, FillOf::Variants, FillFrom::Written},
    {AnswerForm::TrailingSpace, FillOf::Variants, FillFrom::SpellingsYet},
    {AnswerForm::WithoutDiacritics, FillOf::Variants, FillFrom::SpellingsYet},
    {AnswerForm::NoLeadingArticle, FillOf::Variants, FillFrom::SpellingsYet},
    {AnswerForm::OtherApostrophe, FillOf::Variants, FillFrom::SpellingsYet},
};

struct LeftOut {
  std::string answer;
  std::optional<AnswerForm> form;  // the step's form; none: a written answer
  std::size_t of;                  // the written answer it comes from (0: the main one)
};

struct AnswerSlots {
  std::vector<std::string> slots;  // in the order of kFillOrder
  std::vector<LeftOut> leftOut;    // new spellings that found no free slot
};

// The written answers and the spellings `forms` derive from them, in the order of kFillOrder,
// each once while slots are free. With the folded compare a spelling that folds as one before
// it is not new (and takes no slot).
AnswerSlots FillAnswerSlots(const std::vector<std::string>& written,
                            const std::vector<AnswerForm>& forms, game::AnswerCompare compare,
                            std::size_t slots = 16);

// What the game tells the player it accepts, in one sentence: "Spell the answer; a capital at
// the start, all capitals or none, and a space at the end are fine."
std::string AcceptedSpellings(const std::vector<AnswerForm>& forms, game::AnswerCompare compare);

// The words of `text` as an editor compares them: lower case, without diacritics, apostrophes
// and other punctuation as word breaks, digit groups joined ("3,600" and "3 600" are "3600").
std::vector<std::string> FoldedWords(std::string_view text);

}  // namespace content
