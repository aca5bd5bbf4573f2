// tovi check's rules for pictures that ask and for repeats, each on a small pack of its own and
// told at its file:line:column: a flag that shows another country than its level names, an alt
// text that says the answer, two levels about the same work, a hint weaker than the one before.
// And the fact check against Debian's iso-codes: every level that shows a country's flag names
// that country by ISO's short or common name.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "check/editorial.h"
#include "check/flag_check.h"
#include "content/pack.h"
#include "support/one_file_pack.h"

namespace {

using testing_support::OneFilePack;

// Lines 1 to 14; the first level starts on line 15.
constexpr const char* kHead =
    "[pack]\nname = \"P\"\nad_unit_id = \"u\"\n"
    "sibling_apps = [\"https://a\", \"https://b\", \"https://c\"]\n"
    "[prices]\nhint_item = 1\nhint_item_sell = 1\nhint_bar_unlock = 1\n"
    "[matching]\nforms = [\"lower-case\", \"capitalised\", \"no leading article\", "
    "\"straight/curly apostrophe\", \"without diacritics\"]\n"
    "[[category]]\nprefix = \"Nevel\"\ncode = 9\ntitle = \"T\"\n";

// Six lines: a level that shows `flag` (or no picture when it is empty).
std::string Level(const std::string& question, const std::string& answers, const std::string& hints,
                  const std::string& flag = "", const std::string& alt = "") {
  return "[[category.level]]\nquestion = \"" + question + "\"\nanswers = [" + answers +
         "]\nhints = [" + hints + "]\n" +
         (flag.empty() ? "\n\n" : "flag = \"" + flag + "\"\nalt = \"" + alt + "\"\n");
}

// Reading must give no errors, though warnings are allowed and stay in `d`. The faults these tests
// write are thus ones that the reader accepts and a later check has to find.
std::unique_ptr<content::Pack> Read(const std::string& body, content::Diagnostics& d) {
  OneFilePack source(std::string(kHead) + body);
  auto pack = content::ReadPack(source, d);
  EXPECT_FALSE(d.HasErrors()) << d.FirstError();
  return pack;
}

// Both checks report into the same Diagnostics, so a body meant for one of them also has to
// satisfy the other. Entries that are not warnings are left out.
std::vector<std::string> Warnings(const std::string& body) {
  content::Diagnostics d;
  auto pack = Read(body, d);
  check::CheckEditorial(*pack, d);
  check::CheckFlags(*pack, d);
  std::vector<std::string> out;
  for (const auto& w : d.all())
    if (w.warning) out.push_back(w.ToString());
  return out;
}

const std::string kFrance = Level("Which country flies this flag?", "\"France\"",
                                  "\"It is in western Europe.\", \"F _ _ _ _ _ (6 letters)\"", "FR",
                                  "Three upright bands of blue, white and red");

// The whole text is compared, not just its beginning, so the advice at the end of each message is
// fixed here too. `warning` must not be null, because a std::string is built from it.
struct Rule {
  const char* name;
  std::string body;
  const char* warning;  // the whole first warning; "" for none
};

// Columns point at the value, not at the key: `flag = ` has 7 characters, so the flag's value is
// at column 8, and a question's at 12. In the hint case the list opens with 9 characters, the
// first hint takes 32 with its quotes and the separator 2, which puts the second hint at column
// 44. That hint gives no letters, while the first already gave the two of "Ka".
TEST(PictureRulesTest, EachRuleWarnsAtItsFileLineAndColumn) {
  const Rule rules[] = {
      {"a flag of the country its level names", kFrance, ""},
      {"the same question beside two flags is two questions",
       kFrance + Level("Which country flies this flag?", "\"Germany\"",
                       "\"It is in central Europe.\", \"G _ _ _ _ _ _ (7 letters)\"", "DE",
                       "Three bands of black, red and gold"),
       ""},
      {"a swapped flag",
       Level("Which country flies this flag?", "\"France\"",
             "\"It is in western Europe.\", \"F _ _ _ _ _ (6 letters)\"", "DE",
             "Three bands of black, red and gold"),
       "levels.toml:19:8: warning: level 1 of \"T\" shows the flag of \"Germany\" (DE), but its "
       "answers name \"France\" (FR); show flag = \"FR\", or answer for the flag"},
      {"a swapped flag beside a question about the country",
       Level("What is the capital of this country?", "\"Paris\"",
             "\"It is the capital of France.\", \"P _ _ _ _ (5 letters)\"", "DE",
             "Three bands of black, red and gold"),
       "levels.toml:19:8: warning: level 1 of \"T\" shows the flag of \"Germany\" (DE), but its "
       "texts name \"France\" (FR); show flag = \"FR\", or answer for the flag"},
      {"a flag whose level names no country",
       Level("Which country flies this flag?", "\"Gaul\"", "\"G _ _ _ (4 letters)\"", "FR",
             "Three upright bands of blue, white and red"),
       "levels.toml:17:11: warning: level 1 of \"T\" shows the flag of \"France\" (FR), but none "
       "of its answers is ISO's name \"France\"; add it to answers"},
      {"an alt text that says the answer",
       Level("Which country flies this flag?", "\"France\", \"French Republic\"",
             "\"It is in western Europe.\", \"F _ _ _ _ _ (6 letters)\"", "FR",
             "The tricolour of the French Republic"),
       "levels.toml:20:7: warning: the alt text of level 1 of \"T\" says \"French Republic\", "
       "which the level accepts; describe what the picture shows without naming it"},
      {"an alt text with a word made from the answer",
       Level("Which country flies this flag?", "\"Italy\"",
             "\"It is in southern Europe.\", \"I _ _ _ _ (5 letters)\"", "IT",
             "The Italian tricolour"),
       "levels.toml:20:7: warning: the alt text of level 1 of \"T\" says \"italian\", a word made "
       "from its answer \"Italy\"; describe what the picture shows without naming it"},
      {"two levels about the same work",
       Level("Who wrote \\\"Moby-Dick\\\"?", "\"Herman Melville\"",
             "\"H _ _ _ _ _ / M _ _ _ _ _ _ _ (6 + 8 letters)\"") +
           Level("In \\\"Moby-Dick\\\", who hunts the white whale?", "\"Captain Ahab\", \"Ahab\"",
                 "\"C _ _ _ _ _ _ / A _ _ _ (7 + 4 letters)\""),
       "levels.toml:22:12: warning: the question of level 2 of \"T\" names \"moby dick\", as level "
       "1 of \"T\" does (levels.toml:16); a pack asks about each work, person or place once, so "
       "write about something else here"},
      {"two levels about the same place",
       Level("Which monster lived in the Labyrinth on Crete?", "\"The Minotaur\"",
             "\"M _ _ _ _ _ _ _ (8 letters)\"") +
           Level("Which hero escaped the Labyrinth on Crete?", "\"Theseus\"",
                 "\"T _ _ _ _ _ _ (7 letters)\""),
       "levels.toml:22:12: warning: the question of level 2 of \"T\" names \"labyrinth on crete\", "
       "as level 1 of \"T\" does (levels.toml:16); a pack asks about each work, person or place "
       "once, so write about something else here"},
      {"a level that answers with what another asks about",
       Level("Who wrote \\\"Moby-Dick\\\"?", "\"Herman Melville\"",
             "\"H _ _ _ _ _ / M _ _ _ _ _ _ _ (6 + 8 letters)\"") +
           Level("Which novel begins with the words Call me Ishmael?", "\"Moby-Dick\"",
                 "\"M _ _ _ / D _ _ _ (4 + 4 letters)\""),
       "levels.toml:23:11: warning: the answer of level 2 of \"T\" names \"moby dick\", as level "
       "1 of \"T\" does (levels.toml:16); a pack asks about each work, person or place once, so "
       "write about something else here"},
      {"a country is not a subject",
       Level("What is the capital of New Zealand?", "\"Wellington\"",
             "\"W _ _ _ _ _ _ _ _ _ (10 letters)\"") +
           Level("Which country flies this flag?", "\"New Zealand\"",
                 "\"It is in the Pacific.\", \"N _ _ / Z _ _ _ _ _ _ (3 + 7 letters)\"", "NZ",
                 "Four red stars on dark blue, with a small flag in the corner"),
       ""},
      {"a hint that names letters before one that names fewer",
       Level("What is the capital of Nepal?", "\"Kathmandu\"",
             "\"It begins with the letters Ka.\", \"It is in the Himalayas.\", \"K a _ _ _ _ _ _ "
             "_ (9 letters)\""),
       "levels.toml:18:44: warning: hint 2 of level 1 of \"T\" gives 0 character(s) of the "
       "answer, but hint 1 before it already gives 2; each hint must be stronger than the one "
       "before, so swap them"},
  };
  for (const auto& rule : rules) {
    SCOPED_TRACE(rule.name);
    auto warnings = Warnings(rule.body);
    if (std::string(rule.warning).empty()) {
      EXPECT_TRUE(warnings.empty()) << warnings.front();
      continue;
    }
    // Reading front() needs at least one warning. A failed ASSERT ends the test, so the rules
    // after this one are not run.
    ASSERT_FALSE(warnings.empty());
    EXPECT_EQ(warnings.front(), rule.warning);
    // A warning beyond the first is a failure as well, and its text is printed, which shows what
    // other check the body has set off.
    for (std::size_t i = 1; i < warnings.size(); ++i) ADD_FAILURE() << "also: " << warnings[i];
  }
}

// ISO 3166-1 as Debian's iso-codes has it: each code's short name and, where it has one, its
// common name. Read here, apart from the program's own table, so that the pack is checked
// against the data set itself.
std::map<std::string, std::vector<std::string>> IsoNames() {
  std::ifstream file("/usr/share/iso-codes/json/iso_3166-1.json");
  EXPECT_TRUE(file) << "iso-codes is not installed";
  std::map<std::string, std::vector<std::string>> names;
  // The failed EXPECT has already marked the test. With the empty map returned here,
  // LevelsWithoutIsoNames lists each level that has a flag, as no code is found.
  if (!file) return names;
  const nlohmann::json parsed = nlohmann::json::parse(file);
  for (const auto& country : parsed.at("3166-1")) {
    // Indexing creates the empty list for a new code, and the names are then added through the
    // reference. The two-letter code is the key because that is what a level's flag holds.
    auto& of = names[country.at("alpha_2").get<std::string>()];
    of.push_back(country.at("name").get<std::string>());
    // The common name is optional in the data set, so its presence is tested first; at() on a
    // missing key would throw.
    if (country.contains("common_name")) of.push_back(country.at("common_name").get<std::string>());
  }
  return names;
}

// Each level that names a country by its code and names it neither by ISO's short nor by its
// common name, as "level N of T: CODE": among its answers, where the level asks which country
// flies the flag, or in its question or hints, where it asks about that country (its capital).
std::vector<std::string> LevelsWithoutIsoNames(const content::Pack& pack) {
  const auto iso = IsoNames();
  std::vector<std::string> wrong;
  for (const auto& category : pack.categories)
    for (std::size_t i = 0; i < category.levels.size(); ++i) {
      const content::AuthoredLevel& level = category.levels[i];
      // A level without a flag claims no country, so there is nothing to compare.
      if (level.flag.empty()) continue;
      auto names = iso.find(level.flag);
      bool named = false;
      // A code that ISO does not have gives an empty list, so no name can match and the level is
      // reported. The two branches differ in value category, so the expression yields a temporary
      // list, which the loop keeps alive until it ends.
      for (const std::string& name :
           names == iso.end() ? std::vector<std::string>() : names->second) {
        // An answer has to equal the name in full, including case: "Austria" does not pass for AU.
        // In hints and question the name may stand inside a longer sentence, as in "It is the
        // capital of France." A match in one of the three places is enough.
        named = named ||
                std::find(level.answers.begin(), level.answers.end(), name) != level.answers.end();
        for (const std::string& text : level.hints)
          named = named || text.find(name) != std::string::npos;
        named = named || level.question.find(name) != std::string::npos;
      }
      if (!named)
        wrong.push_back("level " + std::to_string(i + 1) + " of " + category.title + ": " +
                        level.flag);
    }
  return wrong;
}

// Six levels alternate between right and wrong. Levels 1 and 3 have an answer that is an ISO name,
// and level 5 names France in a hint although its answer is Paris. Levels 2 and 6 say "Russia",
// which is not one of ISO's names for RU, and level 4 gives Austria for Australia's code.
TEST(IsoFactCheckTest, AWrongNameForACodeFails) {
  content::Diagnostics d;
  auto pack = Read(kFrance +
                       Level("Which country flies this flag?", "\"Russia\"",
                             "\"It is huge.\", \"R _ _ _ _ _ (6 letters)\"", "RU",
                             "Three bands of white, blue and red") +
                       Level("Which country flies this flag?", "\"South Korea\", \"Korea\"",
                             "\"It is in Asia.\", \"S _ _ _ _ / K _ _ _ _ (5 + 5 letters)\"", "KR",
                             "A red and blue circle on white, with black bars") +
                       Level("Which country flies this flag?", "\"Austria\"",
                             "\"It is in Europe.\", \"A _ _ _ _ _ _ (7 letters)\"", "AU",
                             "Stars on dark blue, with a small flag in the corner") +
                       Level("What is the capital of the country with this flag?", "\"Paris\"",
                             "\"It is the capital of France.\", \"P _ _ _ _ (5 letters)\"", "FR",
                             "Three upright bands of blue, white and red") +
                       Level("What is the capital of the country with this flag?", "\"Moscow\"",
                             "\"It is the capital of Russia.\", \"M _ _ _ _ _ (6 letters)\"", "RU",
                             "Three bands of white, blue and red"),
                   d);
  EXPECT_EQ(LevelsWithoutIsoNames(*pack),
            (std::vector<std::string>{"level 2 of T: RU", "level 4 of T: AU", "level 6 of T: RU"}));
}

TEST(IsoFactCheckTest, EveryFlagOfTheBundledPackIsNamedAsIsoNamesIt) {
  content::Diagnostics d;
  content::DirectoryPackSource source(TOVI_DEFAULT_PACK);
  auto pack = content::ReadPack(source, d);
  ASSERT_FALSE(d.HasErrors()) << d.FirstError();
  // At least 200 levels ask which country flies the flag they show.
  std::size_t asking = 0;
  // Adds 1 for a level that has both a flag and a question ending in these words; questions about
  // a flag's capital are not counted.
  for (const auto& category : pack->categories)
    for (const auto& level : category.levels)
      asking += !level.flag.empty() && level.question.ends_with("flies this flag?");
  // Guards against an empty success: if the flag levels were missing or their question were
  // reworded, the list below could be empty without much having been compared.
  EXPECT_GE(asking, 200u);
  EXPECT_EQ(LevelsWithoutIsoNames(*pack), std::vector<std::string>());
}

}  // namespace
