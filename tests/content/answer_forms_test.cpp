// The spellings the page builder derives from a level's written answers, and the folding the
// editorial check compares texts with.
#include <gtest/gtest.h>

#include "content/answer_forms.h"

namespace {

using content::AnswerForm;
using Forms = std::vector<AnswerForm>;
using Texts = std::vector<std::string>;

// One row of the slot-filling table: the builder gets `written` and `forms` and must return
// exactly `slots`, order included. Of the spellings that did not fit, only the number is compared,
// not their texts.
struct FillCase {
  const char* name;
  Texts written;
  Forms forms;
  Texts slots;          // what the builder puts into the slots, in order
  std::size_t leftOut;  // derived answers without a free slot
};

// A form works on the written answers and on what earlier forms added, so the order of `forms`
// decides the order of the slots. "épée" first gains "Épée", then "ÉPÉE"; WithoutDiacritics turns
// those three into "epee", "Epee" and "EPEE", six slots in the end. A spelling that is already
// there takes no second slot.
TEST(AnswerFormsTest, TheBuilderFillsFreeSlotsWithTheFormsInTheirOrder) {
  // Fifteen answers leave one of the sixteen slots free. UpperCase derives fifteen spellings: A1
  // takes that slot and fourteen are left out. TrailingSpace then derives sixteen from the filled
  // slots and finds no room, so 14 + 16 = 30 are left out, the row's 15 + 15.
  const Texts fifteen = {"a1", "a2",  "a3",  "a4",  "a5",  "a6",  "a7", "a8",
                         "a9", "a10", "a11", "a12", "a13", "a14", "a15"};
  Texts fifteenThenTwo = fifteen;
  fifteenThenTwo.push_back("A1");
  const FillCase cases[] = {
      {"no forms: the written answers only", {"Paris", "paris"}, {}, {"Paris", "paris"}, 0},
      {"letter case",
       {"Paris"},
       {AnswerForm::LowerCase, AnswerForm::Capitalised, AnswerForm::UpperCase},
       {"Paris", "paris", "PARIS"},
       0},
      {"capitalised lowers the rest",
       {"NEW delhi"},
       {AnswerForm::Capitalised},
       {"NEW delhi", "New delhi"},
       0},
      {"the leading article, then lower case of both",
       {"The Nile"},
       {AnswerForm::NoLeadingArticle, AnswerForm::LowerCase},
       {"The Nile", "Nile", "the nile", "nile"},
       0},
      {"a and an are articles, a word that starts with them is not",
       {"An apple", "Athens", "A"},
       {AnswerForm::NoLeadingArticle},
       {"An apple", "Athens", "A", "apple"},
       0},
      {"curly apostrophe to straight",
       {"Hadrian’s Wall"},
       {AnswerForm::OtherApostrophe, AnswerForm::LowerCase},
       {"Hadrian’s Wall", "Hadrian's Wall", "hadrian’s wall", "hadrian's wall"},
       0},
      {"straight apostrophe to curly",
       {"Halley's Comet"},
       {AnswerForm::OtherApostrophe},
       {"Halley's Comet", "Halley’s Comet"},
       0},
      {"diacritics of Latin letters",
       {"Brasília", "København", "București", "Skłodowska"},
       {AnswerForm::WithoutDiacritics},
       {"Brasília", "København", "București", "Skłodowska", "Brasilia", "Kobenhavn", "Bucuresti",
        "Sklodowska"},
       0},
      {"accented capitals",
       {"épée"},
       {AnswerForm::Capitalised, AnswerForm::UpperCase, AnswerForm::WithoutDiacritics},
       {"épée", "Épée", "ÉPÉE", "epee", "Epee", "EPEE"},
       0},
      {"a decomposed accent loses its mark",
       {"Gruye\xcc\x80re"},
       {AnswerForm::WithoutDiacritics},
       {"Gruye\xcc\x80re", "Gruyere"},
       0},
      {"trailing space on every spelling so far",
       {"Paris"},
       {AnswerForm::LowerCase, AnswerForm::TrailingSpace},
       {"Paris", "paris", "Paris ", "paris "},
       0},
      {"sixteen slots at most",
       fifteen,
       {AnswerForm::UpperCase, AnswerForm::TrailingSpace},
       fifteenThenTwo,
       15 + 15},
      {"a derived spelling that is written already takes no slot",
       {"Rome", "rome"},
       {AnswerForm::LowerCase},
       {"Rome", "rome"},
       0},
      {"numbers have no case",
       {"3 600"},
       {AnswerForm::LowerCase, AnswerForm::UpperCase},
       {"3 600"},
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto filled = content::FillAnswerSlots(c.written, c.forms);
    EXPECT_EQ(filled.slots, c.slots);
    EXPECT_EQ(filled.leftOut.size(), c.leftOut);
  }
}

TEST(AnswerFormsTest, FormsAreNamedAsLevelsTomlWritesThem) {
  for (auto name : content::AnswerFormNames()) {
    auto form = content::AnswerFormNamed(name);
    // A name without a form must end the test here, since the next line dereferences `form`.
    ASSERT_TRUE(form) << name;
    EXPECT_EQ(content::NameOf(*form), name);
  }
  // The round trip above would still hold if a name were respelled on both sides; this pins one
  // spelling.
  EXPECT_EQ(content::AnswerFormNamed("trailing space"), AnswerForm::TrailingSpace);
  // The case of a name counts.
  EXPECT_FALSE(content::AnswerFormNamed("Lower-case"));
}

struct FoldCase {
  const char* text;
  Texts words;
};

// An apostrophe or hyphen splits a word in two, but a comma or space between the digit groups of
// one number is dropped: "3,600" and "3 600" both give "3600". In "1969, 200" a comma and a space
// stand together, and the numbers stay apart.
TEST(AnswerFormsTest, TextsFoldToWords) {
  const FoldCase cases[] = {
      {"Halley’s Comet!", {"halley", "s", "comet"}},
      {"HALLEY'S  comet", {"halley", "s", "comet"}},
      {"Where is the épée used?", {"where", "is", "the", "epee", "used"}},
      {"3,600 or 3 600", {"3600", "or", "3600"}},
      {"1,000,000", {"1000000"}},
      {"In 1969, 200 people", {"in", "1969", "200", "people"}},
      {"twenty-four", {"twenty", "four"}},
      {"\"Rome\" (4 letters)", {"rome", "4", "letters"}},
  };
  for (const auto& c : cases) EXPECT_EQ(content::FoldedWords(c.text), c.words) << c.text;
}

}  // namespace
