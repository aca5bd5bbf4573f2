// The spellings the page builder derives from a level's written answers, and the folding the
// editorial check compares texts with.
#include <gtest/gtest.h>

#include "content/answer_forms.h"

namespace {

using content::AnswerForm;
using Forms = std::vector<AnswerForm>;
using Texts = std::vector<std::string>;

// One row of the table that drives the first test: the written answers and the forms go in, and
// the slots must come back equal in content and in order. Only the number of left-out spellings is
// checked here; what each of them says is tested further down. The rows are initialised by
// position, so a new field or a changed order touches each row.
struct FillCase {
  const char* name;
  Texts written;
  Forms forms;
  Texts slots;          // what the builder puts into the slots, in order
  std::size_t leftOut;  // derived answers without a free slot
};

// Shared by the slot table and the sentence table, so a change here alters expected results in
// both tests.
const Forms kCommon = {AnswerForm::Capitalised, AnswerForm::LowerCase, AnswerForm::UpperCase,
                       AnswerForm::TrailingSpace};

TEST(AnswerFormsTest, TheBuilderFillsFreeSlotsInTheOrderPlayersTypeSpellings) {
  // Named outside the table because one row needs it twice, as its input and to build its expected
  // slots. Fifteen written answers leave exactly one of the sixteen slots free.
  const Texts fifteen = {"a1", "a2",  "a3",  "a4",  "a5",  "a6",  "a7", "a8",
                         "a9", "a10", "a11", "a12", "a13", "a14", "a15"};
  // The exact compare keeps spellings apart that differ in case or a space, but equal ones are
  // dropped: "Paris" capitalised is "Paris" again, so four common forms give six slots, not more.
  // Forms also combine, which is how "PARIS " arises from upper case plus the trailing space.
  const FillCase cases[] = {
      {"no forms: the written answers only", {"Paris", "paris"}, {}, {"Paris", "paris"}, 0},
      {"as written, capitalised, lower, upper, then each with a space",
       {"Paris"},
       kCommon,
       {"Paris", "paris", "PARIS", "Paris ", "paris ", "PARIS "},
       0},
      {"the order of the table, whatever the order of the list",
       {"Paris"},
       {AnswerForm::TrailingSpace, AnswerForm::UpperCase, AnswerForm::LowerCase},
       {"Paris", "paris", "PARIS", "Paris ", "paris ", "PARIS "},
       0},
      {"a variant as written after the main answer's first four, its forms after all the main "
       "answer's",
       {"Tokyo", "Tokio"},
       kCommon,
       {"Tokyo", "tokyo", "TOKYO", "Tokio", "Tokyo ", "tokyo ", "TOKYO ", "tokio", "TOKIO",
        "Tokio ", "tokio ", "TOKIO "},
       0},
      {"the main answer's later forms before the variants' forms",
       {"Brasília", "Brasilia DF"},
       {AnswerForm::LowerCase, AnswerForm::WithoutDiacritics, AnswerForm::TrailingSpace},
       {"Brasília", "brasília", "Brasilia DF", "Brasília ", "brasília ", "Brasilia", "brasilia",
        "Brasilia ", "brasilia ", "brasilia df", "Brasilia DF ", "brasilia df "},
       0},
      {"capitalised lowers the rest",
       {"NEW delhi"},
       {AnswerForm::Capitalised},
       {"NEW delhi", "New delhi"},
       0},
      {"the leading article, of every spelling so far",
       {"The Nile"},
       {AnswerForm::NoLeadingArticle, AnswerForm::LowerCase},
       {"The Nile", "the nile", "Nile", "nile"},
       0},
      {"a and an are articles, a word that starts with them is not",
       {"An apple", "Athens", "A"},
       {AnswerForm::NoLeadingArticle},
       {"An apple", "Athens", "A", "apple"},
       0},
      {"curly apostrophe to straight",
       {"Hadrian’s Wall"},
       {AnswerForm::OtherApostrophe, AnswerForm::LowerCase},
       {"Hadrian’s Wall", "hadrian’s wall", "Hadrian's Wall", "hadrian's wall"},
       0},
      {"straight apostrophe to curly",
       {"Halley's Comet"},
       {AnswerForm::OtherApostrophe},
       {"Halley's Comet", "Halley’s Comet"},
       0},
      // Letters that Unicode does not decompose keep their look: no form makes "o" of "ø".
      {"diacritics by decomposition",
       {"Brasília", "København", "București", "Skłodowska"},
       {AnswerForm::WithoutDiacritics},
       {"Brasília", "København", "București", "Skłodowska", "Brasilia", "Bucuresti"},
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
      {"sharp s and the dotted capital I in upper and lower case",
       {"Straße", "İzmir"},
       {AnswerForm::LowerCase, AnswerForm::UpperCase},
       {"Straße", "straße", "STRASSE", "İzmir", "i\xcc\x87zmir", "İZMIR"},
       0},
      {"sixteen slots at most: the written answers first",
       fifteen,
       {AnswerForm::UpperCase, AnswerForm::TrailingSpace},
       [&] {
         // The one free slot goes to the main answer's upper case, and it stands second, ahead of
         // the other written answers: a1, A1, then a2 to a15 make sixteen.
         Texts t = {"a1", "A1"};
         // Starts at the second element because a1 is already in place.
         t.insert(t.end(), fifteen.begin() + 1, fifteen.end());
         return t;
       }(),
       // Upper case of 14 variants, then a space after the main answer's 2 and 14 variants' 2.
       14 + 2 + 14 * 2},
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
    // Names the row in each failure below; the checks are EXPECTs, so one bad row does not hide
    // the later ones.
    SCOPED_TRACE(c.name);
    auto filled = content::FillAnswerSlots(c.written, c.forms, game::AnswerCompare::Exact);
    EXPECT_EQ(filled.slots, c.slots);
    EXPECT_EQ(filled.leftOut.size(), c.leftOut);
  }
}

// The slots hold only what the folded compare reads as new: the article's form, not case.
TEST(AnswerFormsTest, WithTheFoldedCompareOnlyNewSpellingsTakeASlot) {
  // The second and fourth written answers differ from the first and third only in case, so the
  // folded compare drops even written answers that repeat an earlier one.
  const auto filled = content::FillAnswerSlots(
      {"The Nile", "the nile", "Nile", "NILE"},
      {AnswerForm::Capitalised, AnswerForm::LowerCase, AnswerForm::UpperCase,
       AnswerForm::TrailingSpace, AnswerForm::NoLeadingArticle, AnswerForm::WithoutDiacritics},
      game::AnswerCompare::Folded);
  // The first spelling of each folded text is the one that stays, with its own capitals. "Nile"
  // survives because the missing article makes it a different text.
  EXPECT_EQ(filled.slots, (Texts{"The Nile", "Nile"}));
  // A spelling dropped as a repeat is not reported as left out; that list is for spellings that
  // found no free slot.
  EXPECT_TRUE(filled.leftOut.empty());
}

// What a left-out spelling says: its form, or none for a written answer, and whose it is.
TEST(AnswerFormsTest, LeftOutSpellingsTellTheirFormAndAnswer) {
  // Seventeen written answers in all: "Main" at index 0, v1 to v15 at the indexes of their
  // numbers, and "late" at 16. That is one more than the slots hold even before a form is derived.
  Texts written = {"Main"};
  for (int i = 1; i < 16; ++i) written.push_back("v" + std::to_string(i));
  written.push_back("late");
  auto filled =
      content::FillAnswerSlots(written, {AnswerForm::UpperCase}, game::AnswerCompare::Exact);
  // Stops the test here on a mismatch, since the next line indexes into the slots.
  ASSERT_EQ(filled.slots.size(), 16u);
  // The main answer's form comes before the variants even when written answers then go without:
  // Main, MAIN and v1 to v14 fill the sixteen slots, which pushes out v15.
  EXPECT_EQ(filled.slots[1], "MAIN");
  // Guards the front() and back() calls below, which need at least one element.
  ASSERT_FALSE(filled.leftOut.empty());
  EXPECT_EQ(filled.leftOut.front().answer, "v15");
  EXPECT_EQ(filled.leftOut.front().form, std::nullopt);
  // The index counts from zero in the written list, so v15 is 15 and "late" is 16.
  EXPECT_EQ(filled.leftOut.front().of, 15u);
  // A written answer that got no slot still has its forms derived, and they are listed after it.
  EXPECT_EQ(filled.leftOut.back().answer, "LATE");
  EXPECT_EQ(filled.leftOut.back().form, AnswerForm::UpperCase);
  EXPECT_EQ(filled.leftOut.back().of, 16u);
}

// One row of the sentence table: the forms and the compare go in, and the whole sentence must
// match to the letter.
struct SaysCase {
  const char* name;
  Forms forms;
  game::AnswerCompare compare;
  const char* says;
};

TEST(AnswerFormsTest, TheGameSaysWhatTheFormsAccept) {
  // The phrases keep a fixed order whatever the order of the forms, as the row with every form
  // shows. The three case forms merge into one phrase, while lower case alone reads "no capitals".
  // Under the folded compare the common forms add nothing, and just the article gets words of its
  // own.
  const SaysCase cases[] = {
      {"no forms",
       {},
       game::AnswerCompare::Exact,
       "Type the answer exactly as it is written: letter case and spaces count."},
      {"the common forms", kCommon, game::AnswerCompare::Exact,
       "Spell the answer; a capital at the start, all capitals or none, and a space at the end "
       "are fine."},
      {"one form",
       {AnswerForm::TrailingSpace},
       game::AnswerCompare::Exact,
       "Spell the answer; a space at the end is fine."},
      {"lower case alone",
       {AnswerForm::LowerCase, AnswerForm::OtherApostrophe},
       game::AnswerCompare::Exact,
       "Spell the answer; no capitals and either apostrophe are fine."},
      {"every form",
       {AnswerForm::LowerCase, AnswerForm::Capitalised, AnswerForm::NoLeadingArticle,
        AnswerForm::OtherApostrophe, AnswerForm::WithoutDiacritics, AnswerForm::TrailingSpace,
        AnswerForm::UpperCase},
       game::AnswerCompare::Exact,
       "Spell the answer; a capital at the start, all capitals or none, a space at the end, no "
       "accents, no \"the\" or \"a\" in front, and either apostrophe are fine."},
      {"the folded compare", kCommon, game::AnswerCompare::Folded,
       "Spell the answer; letter case, accents, the kind of apostrophe or dash, and extra spaces "
       "do not matter."},
      {"the folded compare and the article",
       {AnswerForm::NoLeadingArticle},
       game::AnswerCompare::Folded,
       "Spell the answer; letter case, accents, the kind of apostrophe or dash, and extra spaces "
       "do not matter, nor \"the\" or \"a\" in front."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(content::AcceptedSpellings(c.forms, c.compare), c.says) << c.name;
}

TEST(AnswerFormsTest, FormsAreNamedAsLevelsTomlWritesThem) {
  // Goes through the names the code itself lists, so a newly listed form is covered without a
  // change here: each name must lead to a form and that form back to the same name.
  for (auto name : content::AnswerFormNames()) {
    auto form = content::AnswerFormNamed(name);
    // Must stop on failure, because the next line dereferences the result.
    ASSERT_TRUE(form) << name;
    EXPECT_EQ(content::NameOf(*form), name);
  }
  EXPECT_EQ(content::AnswerFormNamed("trailing space"), AnswerForm::TrailingSpace);
  // A near miss gives no form instead of the closest one.
  EXPECT_FALSE(content::AnswerFormNamed("Lower-case"));
}

// One text and the words it must fold to, in order.
struct FoldCase {
  const char* text;
  Texts words;
};

TEST(AnswerFormsTest, TextsFoldToWords) {
  // Both kinds of apostrophe split a word, so "Halley’s" and "HALLEY'S" give the same three words.
  // A comma or a space inside a number joins its digits, 3,600 becoming 3600, but a comma followed
  // by a space does not: 1969 and 200 stay two words.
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
