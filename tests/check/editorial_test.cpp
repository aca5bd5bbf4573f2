// The editorial warnings of `tovi check`, each on a small pack of its own, and levels that
// must not warn.
#include <gtest/gtest.h>

#include <cstring>

#include "check/editorial.h"
#include "content/pack.h"
#include "support/one_file_pack.h"

namespace {

using testing_support::OneFilePack;

constexpr const char* kHead =
    "[pack]\nname = \"P\"\nad_unit_id = \"u\"\n"
    "sibling_apps = [\"https://a\", \"https://b\", \"https://c\"]\n"
    "[prices]\nhint_item = 1\nhint_item_sell = 1\nhint_bar_unlock = 1\n";  // 8 lines
constexpr int kHeadLines = 8;
constexpr const char* kForms =
    "[matching]\nforms = [\"lower-case\", \"capitalised\", \"no leading article\", "
    "\"straight/curly apostrophe\", \"without diacritics\"]\n";  // 2 lines

// The warnings of the editorial check on levels.toml = kHead + `body`, with line numbers
// counted in `body`; the notes are told apart (FormsWithoutAFreeSlotAreANoteAtTheFormsList).
std::vector<std::string> Warnings(const std::string& body) {
  OneFilePack source(std::string(kHead) + body);
  content::Diagnostics d;
  auto pack = content::ReadPack(source, d);
  EXPECT_FALSE(d.HasErrors()) << d.FirstError();
  // The check adds to the diagnostics that reading filled, so a warning from ReadPack would be
  // listed here too.
  check::CheckEditorial(*pack, d);
  std::vector<std::string> out;
  for (const auto& w : d.all()) {
    if (!w.warning || w.note) continue;
    out.push_back(std::to_string(w.where.line - kHeadLines) + ": " + w.message);
  }
  return out;
}

// Quotes the question only: answers and hints are pasted as the inside of a TOML list, so callers
// quote each item, and an empty string makes an empty list. Counted from the level's first line,
// the question is 1 below, the answers 2 and the hints 3.
std::string Level(const std::string& question, const std::string& answers,
                  const std::string& hints) {
  return "[[category.level]]\nquestion = \"" + question + "\"\nanswers = [" + answers +
         "]\nhints = [" + hints + "]\n";  // 4 lines
}

// Four lines. TOML attaches each [[category.level]] to the last [[category]] before it, so the
// levels that follow belong to this one, and messages call them level 1, 2 and so on of "T".
const std::string kCategory = "[[category]]\nprefix = \"Level\"\ncode = 1\ntitle = \"T\"\n";

struct Rule {
  const char* name;
  std::string body;
  const char* warning;  // "line: start of the message", line within body; "" for no warning
};

// Each pack must set off exactly the one warning its row lists, or none, so its other questions,
// answers and hints have to satisfy the remaining rules.
TEST(EditorialTest, EachRuleWarnsAtThePlaceToChange) {
  // Serves alone as the level that passes, and again as level 1 of the repeated question, whose
  // second spelling differs in case, spacing and end marks.
  const std::string capital = Level("What is the capital of Australia?", "\"Canberra\"",
                                    "\"It is neither Sydney nor Melbourne.\", \"It was planned "
                                    "as a compromise.\", \"C _ _ _ _ _ _ _ (8 letters)\"");
  const Rule rules[] = {
      {"a good level does not warn", kForms + kCategory + capital, ""},
      {"the same question twice, after folding",
       kForms + kCategory + capital +
           Level("what is the CAPITAL of  Australia ?!", "\"Canberra\"",
                 "\"C _ _ _ _ _ _ _ (8 letters)\""),
       "12: the question of level 2 of \"T\" is the question of level 1 of \"T\""},
      {"a question that says its answer",
       kForms + kCategory +
           Level("Which instrument is the cello?", "\"Cello\"", "\"C _ _ _ _ (5 letters)\""),
       "8: the question of level 1 of \"T\" says its answer \"Cello\""},
      {"a question with a word made from its answer",
       kForms + kCategory +
           Level("Which instrument is the cellist Yo-Yo Ma famous for playing?", "\"Cello\"",
                 "\"C _ _ _ _ (5 letters)\""),
       "8: the question of level 1 of \"T\" says \"cellist\", a word made from its answer"},
      {"a hint with a word made from its answer",
       kForms + kCategory +
           Level("From which country does tiramisu come?", "\"Italy\"",
                 "\"It is an Italian dessert.\", \"I _ _ _ _ (5 letters)\""),
       "10: the hint 1 of level 1 of \"T\" says \"italian\""},
      {"a hint that says a number answer in words",
       kForms + kCategory +
           Level("How many eggs are in a box?", "\"12\"",
                 "\"There are a dozen.\", \"A clock face has as many.\", \"1 _ (2 digits)\""),
       "10: the hint 1 of level 1 of \"T\" says its answer \"12\""},
      {"a hint that answers another level",
       kForms + kCategory +
           Level("What is the capital of Peru?", "\"Lima\"", "\"L _ _ _ (4 letters)\"") +
           Level("In which country is Machu Picchu?", "\"Peru\"",
                 "\"Its capital is Lima.\", \"P _ _ _ (4 letters)\""),
       "14: the hint 1 of level 2 of \"T\" names \"Lima\", the answer of level 1 of \"T\""},
      // Of the words both share ("eiffel", "tower"), the message names the last alphabetically.
      {"a hint that tells what another level with the same answer asks",
       kForms + kCategory +
           Level("What is the capital of France?", "\"Paris\"",
                 "\"The Eiffel Tower is there.\", \"P _ _ _ _ (5 letters)\"") +
           Level("In which city is the Eiffel Tower?", "\"Paris\"", "\"P _ _ _ _ (5 letters)\""),
       "10: the hint 1 of level 1 of \"T\" tells \"tower\", which level 2 of \"T\" asks about"},
      {"a third hint weaker than the first",
       kForms + kCategory +
           Level("In which year did Columbus first reach the Americas?", "\"1492\"",
                 "\"He sailed for Spain.\", \"It was in the 15th century.\", \"1 _ _ _ (4 "
                 "digits)\""),
       "10: hint 3 of level 1 of \"T\" shows 1 character(s) of the answer, but hint 2 already "
       "gives 2"},
      {"a third hint that is no letter pattern",
       kForms + kCategory +
           Level("What is the capital of Mongolia?", "\"Ulaanbaatar\"",
                 "\"It is cold.\", \"Its name means red hero.\", \"Starts with U, 11 letters\""),
       "10: hint 3 of level 1 of \"T\" is not a letter pattern"},
      {"a letter pattern that does not fit the answer",
       kForms + kCategory +
           Level("What is the capital of France?", "\"Paris\"",
                 "\"It is big.\", \"It is old.\", \"P _ _ _ (4 letters)\""),
       "10: hint 3 of level 1 of \"T\" does not fit the answer \"Paris\""},
      {"a letter pattern that counts wrong",
       kForms + kCategory +
           Level("What is the capital of India?", "\"New Delhi\"",
                 "\"It is big.\", \"It is old.\", \"N _ _ / D _ _ _ _ (4 + 4 letters)\""),
       "10: hint 3 of level 1 of \"T\" counts its letters wrong"},
      {"forms missing for a later accepted answer",
       kCategory + Level("Which river flows through Cairo?", "\"Nile\", \"nile\", \"The Nile\"",
                         "\"N _ _ _ (4 letters)\""),
       "7: level 1 of \"T\" does not accept \"the nile\" (lower-case), \"The nile\" "
       "(capitalised)"},
      {"forms missing: apostrophes and diacritics",
       kCategory + Level("Which wall crossed northern England?",
                         "\"Hadrian’s Wall\", \"hadrian’s wall\", \"Hadrian’s wall\"",
                         "\"H _ _ _ _ _ _ ' _ / W _ _ _ (8 + 4 letters)\""),
       "7: level 1 of \"T\" does not accept \"Hadrian's Wall\" (straight/curly apostrophe)"},
      {"forms that find no free slot",
       kForms + kCategory +
           Level("Name a Q.",
                 "\"Q1\", \"Q2\", \"Q3\", \"Q4\", \"Q5\", \"Q6\", \"Q7\", \"Q8\", "
                 "\"Q9\", \"Q10\", \"Q11\", \"Q12\", \"Q13\", \"Q14\", \"Q15\", \"Q16\"",
                 "\"Q _ (2 characters)\""),
       "9: level 1 of \"T\" has no free answer slot for \"Q16\" (written)"},
      {"the main answer with a keyboard's space finds no slot",
       std::string("[matching]\nforms = [\"lower-case\", \"trailing space\"]\n") + kCategory +
           Level("Name a Q.",
                 "\"Q1\", \"Q2\", \"Q3\", \"Q4\", \"Q5\", \"Q6\", \"Q7\", \"Q8\", "
                 "\"Q9\", \"Q10\", \"Q11\", \"Q12\", \"Q13\", \"Q14\", \"Q15\"",
                 "\"Q _ (2 characters)\""),
       "9: level 1 of \"T\" has no free answer slot for \"Q1 \" (trailing space), \"q1 \" "
       "(trailing space)"},
      {"a written answer that the forms make of another",
       kForms + kCategory +
           Level("What is the capital of France?", "\"Paris\", \"Lutetia\", \"paris\"",
                 "\"P _ _ _ _ (5 letters)\""),
       "9: level 1 of \"T\" writes \"Paris\" and \"paris\", the same answer after the pack's "
       "forms; drop \"paris\" from answers"},
      {"a written answer that folds as another",
       std::string("[matching]\ncompare = \"folded\"\n") + kCategory +
           Level("What is the capital of Iceland?", "\"Reykjavík\", \"REYKJAVIK\"",
                 "\"R _ _ _ _ _ _ _ _ (9 letters)\""),
       "9: level 1 of \"T\" writes \"Reykjavík\" and \"REYKJAVIK\", the same answer after "
       "folding; drop \"REYKJAVIK\" from answers"},
      {"a written answer that the forms and the fold make of another",
       std::string("[matching]\ncompare = \"folded\"\nforms = [\"no leading article\"]\n") +
           kCategory +
           Level("Which river flows through Cairo?", "\"The Nile\", \"NILE\"",
                 "\"N _ _ _ (4 letters)\""),
       "10: level 1 of \"T\" writes \"The Nile\" and \"NILE\", the same answer after the pack's "
       "forms and folding; drop \"NILE\" from answers"},
      {"a question that says another accepted answer",
       kForms + kCategory +
           Level("Which ancient wonder stood on the island of Pharos in Egypt?",
                 "\"Lighthouse of Alexandria\", \"Pharos\"",
                 "\"L _ _ _ _ _ _ _ _ _ / o _ / A _ _ _ _ _ _ _ _ _ (10 + 2 + 10 letters)\""),
       "8: the question of level 1 of \"T\" says \"Pharos\", an answer the level accepts"},
      {"a hint that says another accepted answer",
       kForms + kCategory +
           Level(
               "Which mountain is the highest on Earth?", "\"Mount Everest\", \"Chomolungma\"",
               "\"Tibetans call it Chomolungma.\", \"M _ _ _ _ / E _ _ _ _ _ _ (5 + 7 letters)\""),
       "10: the hint 1 of level 1 of \"T\" says \"Chomolungma\", an answer the level accepts"},
      {"the continent in a hint about another country does not give it away",
       kForms + kCategory +
           Level("What is the largest continent?", "\"Asia\"", "\"A _ _ _ (4 letters)\"") +
           Level("In which country is Angkor Wat?", "\"Cambodia\"",
                 "\"It is in South-East Asia.\", \"C _ _ _ _ _ _ _ (8 letters)\""),
       ""},
  };
  // Some rows depend on counts. Sixteen written answers and "q1" make seventeen for sixteen slots,
  // so "Q16" is left out; fifteen and "q1" fill every slot, so neither spelling of the main answer
  // with a trailing space fits. "P _ _ _" has four places for the five letters of Paris, while "N
  // _ _ / D _ _ _ _" fits New Delhi but says 4 + 4 where the words have 3 and 5.
  for (const auto& rule : rules) {
    SCOPED_TRACE(rule.name);
    auto warnings = Warnings(rule.body);
    // Besides the good level, this covers a limit of the rules: a hint may say "South-East Asia"
    // though Asia answers level 1, while "Lima" in the hint about Peru does warn.
    if (std::string(rule.warning).empty()) {
      EXPECT_TRUE(warnings.empty()) << warnings.front();
      continue;
    }
    // An ASSERT, because front() needs an element; its failure ends the test, and the rows after
    // it do not run.
    ASSERT_FALSE(warnings.empty());
    EXPECT_EQ(warnings.front().substr(0, std::strlen(rule.warning)), rule.warning)
        << warnings.front();
    for (std::size_t i = 1; i < warnings.size(); ++i) ADD_FAILURE() << "also: " << warnings[i];
  }
}

struct Gives {
  const char* hint;
  const char* answer;
  int gives;
};

TEST(EditorialTest, HowMuchAHintInWordsGives) {
  // A time hint gives the leading digits it settles: "1960s" gives 196 of 1969, so 3, and the 15th
  // century gives 14 of 1492, so 2. For 1515 it gives 0, although both begin with 1, as that year
  // lies outside the century. Numbers in words are worked out first: half a dozen is 6, and sixty
  // times sixty is 3600, all 4 digits. Two right angles are not read as 180 and give 0. A letter
  // pattern gives 0 here too, since PatternShows counts those.
  const Gives cases[] = {
      {"It happened in the 1960s.", "1969", 3},
      {"It happened in the 15th century.", "1492", 2},
      {"It happened in the 5th century.", "476", 1},
      {"It happened in the 15th century.", "1515", 0},
      {"It starts with T.", "Tokyo", 1},
      {"It begins with the letters Ka.", "Kathmandu", 2},
      {"It is half a dozen.", "6", 1},
      {"Twenty-four of them make a day.", "24", 2},
      {"It is a gross.", "144", 3},
      {"It is twice nine.", "18", 2},
      {"It is sixty times sixty.", "3600", 4},
      {"It is half of a hundred.", "50", 2},
      {"It is 12 squared.", "144", 3},
      {"It is two right angles.", "180", 0},
      // Runs of number words that no hint means end before they overflow.
      {"A hundred hundred hundred hundred hundred hundred hundred hundred hundred.", "100", 0},
      {"Nine billion billion billion billion billion.", "9", 0},
      {"One hundred and one dalmatians.", "101", 3},
      {"The Eiffel Tower is there.", "Paris", 0},
      {"It is the city of Paris.", "Paris", 5},
      {"It is paris’s river.", "The Seine", 0},
      {"P _ _ _ _ (5 letters)", "Paris", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(check::HintGives(c.hint, c.answer), c.gives) << c.hint << " / " << c.answer;
  // Counts the characters a pattern leaves visible, without blanks, slashes, full stops or the
  // count in brackets: B and A make 2. In the row about 1492, "1 _ _ _" shows 1, fewer than the 2
  // that the century hint gives, hence its warning.
  EXPECT_EQ(check::PatternShows("B _ _ _ _ _ / A _ _ _ _ (6 + 5 letters)"), 2);
  EXPECT_EQ(check::PatternShows("1 9 _ _ (4 digits)"), 2);
  EXPECT_EQ(check::PatternShows("W _ _ _ _ _ _ _ _ _ / D. C. (10 + 1 + 1 letters)"), 3);
  // -1 tells that the text is no pattern. A letter and a count without blanks are not enough, nor
  // is a count in brackets alone.
  EXPECT_EQ(check::PatternShows("Starts with U, 11 letters"), -1);
  EXPECT_EQ(check::PatternShows("It has (5 letters)"), -1);
}

TEST(EditorialTest, FormsWithoutAFreeSlotAreANoteAtTheFormsList) {
  // Six answers with a capital and a small q are 12 spellings, and a trailing space on each makes
  // 24, more than the sixteen slots. The main answer "Q1" still gets its spaced spellings, unlike
  // in the row with fifteen answers, so the rest is told as one note and not as a warning.
  OneFilePack source(std::string(kHead) +
                     "[matching]\nforms = [\"lower-case\", \"capitalised\", \"trailing space\"]\n" +
                     kCategory +
                     Level("Name a Q.", "\"Q1\", \"Q2\", \"Q3\", \"Q4\", \"Q5\", \"Q6\"",
                           "\"Q _ (2 characters)\""));
  content::Diagnostics d;
  auto pack = content::ReadPack(source, d);
  check::CheckEditorial(*pack, d);
  EXPECT_EQ(d.warnings(), 0) << d.all().front().ToString();
  ASSERT_EQ(d.notes(), 1);
  EXPECT_EQ(d.all().back().ToString(),
            "levels.toml:10:9: note: the form \"trailing space\" left spellings of other written "
            "answers out of the sixteen answer slots of 1 level(s): level 1 of \"T\"");
}

TEST(EditorialTest, AnUnknownCompareIsAnErrorAtItsPlace) {
  // Reading alone refuses the value, before any editorial check. Column 11 is the opening quote of
  // "caseless".
  OneFilePack source(std::string(kHead) + "[matching]\ncompare = \"caseless\"\n");
  content::Diagnostics d;
  content::ReadPack(source, d);
  EXPECT_EQ(d.FirstError(),
            "levels.toml:10:11: unknown answer compare \"caseless\"; expected \"exact\" or "
            "\"folded\"");
}

// The folded compare reads an answer of spaces and marks as nothing, which no typing matches.
TEST(EditorialTest, AnAnswerThatFoldsToNothingIsRefusedWithTheFoldedCompare) {
  // The second answer is a combining acute accent between two spaces. Folding drops all three and
  // leaves nothing, while "Paris" beside it stays usable: one such answer is enough to refuse the
  // pack.
  const std::string level = kCategory + Level("Name it.", "\"Paris\", \" \u0301 \"", "");
  for (const char* compare : {"exact", "folded"}) {
    OneFilePack source(std::string(kHead) + "[matching]\ncompare = \"" + compare + "\"\n" + level);
    content::Diagnostics d;
    content::ReadPack(source, d);
    if (std::string(compare) == "exact") {
      EXPECT_FALSE(d.HasErrors()) << d.FirstError();
    } else {
      EXPECT_EQ(d.FirstError(),
                "levels.toml:17:11: level 1 of \"T\" has the answer \" \u0301 \", which the "
                "folded compare reads as nothing (spaces and marks only), so no typing could "
                "match it; write letters or digits");
    }
  }
}

TEST(EditorialTest, AnUnknownAnswerFormIsAnErrorAtItsPlace) {
  OneFilePack source(std::string(kHead) + "[matching]\nforms = [\"lower-case\", \"lowercase\"]\n");
  content::Diagnostics d;
  content::ReadPack(source, d);
  // Unlike an unknown compare, an unknown form is reported at the list's opening bracket, although
  // it is the second item. The message spells out the accepted forms, so a new form changes this
  // text.
  EXPECT_EQ(d.FirstError(),
            "levels.toml:10:9: unknown answer form \"lowercase\"; expected one of \"lower-case\", "
            "\"capitalised\", \"upper-case\", \"no leading article\", \"straight/curly "
            "apostrophe\", \"without diacritics\", \"trailing space\"");
}

}  // namespace
