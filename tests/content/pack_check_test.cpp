// The bundled pack is good, and broken packs are refused whole with the place of the mistake.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "check/editorial.h"
#include "check/flag_check.h"
#include "check/level_reach.h"
#include "content/game_content.h"
#include "engine/engine.h"
#include "engine/unicode.h"
#include "engine/widgets.h"
#include "game/components.h"
#include "game/quiz/input_button.h"
#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::WriteFile;

// The pack's folder on disk. Tests that break something do so in the fixture's copy, and this one
// is only read.
std::string DefaultPack() {
  return TOVI_DEFAULT_PACK;
}

// Counts line breaks, not lines. For the text in front of some position, the count plus one is the
// line that the position is on.
int LineCount(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

class PackCheckTest : public ::testing::Test {
 protected:
  // The components have to be registered before a pack loads, because loading looks up the types
  // that scenes name in this registry. The copy gives each test a whole, good pack to change.
  PackCheckTest() {
    game::RegisterGameComponents(engine_.registry());
    fs::copy(DefaultPack(), pack_.path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  std::string File(const std::string& name) const { return pack_.path() + "/" + name; }
  // The first error of loading the copied pack, or "" when it loads.
  std::string Load(content::Diagnostics& d) {
    content::DirectoryPackSource source(pack_.path());
    auto loaded = content::GameContent::Load(source, engine_.registry(), d);
    // Ties the two results together: a load that returns nothing must have reported an error, and
    // one that reported an error must return nothing.
    EXPECT_EQ(loaded == nullptr, d.HasErrors());
    return d.FirstError();
  }
  // For tests that want only the first error and not the warnings or notes beside it.
  std::string Load() {
    content::Diagnostics d;
    return Load(d);
  }

  engine::Engine engine_;
  testing_support::TempDir pack_;
};

TEST_F(PackCheckTest, TheBundledPackBuildsEveryScene) {
  content::Diagnostics d;
  content::DirectoryPackSource source(DefaultPack());
  auto loaded = content::GameContent::Load(source, engine_.registry(), d);
  ASSERT_TRUE(loaded) << d.FirstError();
  auto names = loaded->SceneNames();
  // An exact count, so a scene added to the pack or lost from it fails here and this number has to
  // be changed along with it.
  EXPECT_EQ(names.size(), 245u);
  for (const auto& name : names) {
    // A new root for each scene, gone at the end of the round, so no scene is built among the
    // objects of the one before.
    engine::Object root(engine_, "", nullptr);
    ASSERT_TRUE(loaded->BuildScene(name, root, d)) << name << ": " << d.FirstError();
  }
  // Categories whose prefix starts with "0" need at least 20 levels, the others 41: "0Level"
  // passes with 20, "Level" does not.
  for (const auto& category : loaded->pack().categories)
    EXPECT_GE(category.levels.size(), category.prefix[0] == '0' ? 20u : 41u) << category.prefix;
}

// With [matching] forms the page builder puts the derived spellings into the free slots; the
// slots it does not fill keep their placeholders.
TEST_F(PackCheckTest, ThePageBuilderFillsFreeAnswerSlotsWithTheForms) {
  // The pattern stops at the end of the forms line, so the rest of levels.toml stays as bundled.
  // With just two forms, the expected slots can be worked out by hand below.
  WriteFile(File("levels.toml"),
            std::regex_replace(ReadFile(File("levels.toml")),
                               std::regex("\\[matching\\]\nforms = [^\n]*"),
                               "[matching]\nforms = [\"lower-case\", \"trailing space\"]"));
  content::Diagnostics d;
  content::DirectoryPackSource source(pack_.path());
  auto loaded = content::GameContent::Load(source, engine_.registry(), d);
  ASSERT_TRUE(loaded) << d.FirstError();
  engine::Object root(engine_, "", nullptr);
  ASSERT_TRUE(loaded->BuildScene("Level", root, d)) << d.FirstError();
  auto* input =
      dynamic_cast<game::InputButton*>(root.Find("Levels/L1")->GetByTypeName("InputButton"));
  ASSERT_TRUE(input);
  // The main answer as written and in lower case, the other answers so, then each with a space.
  const auto& written = loaded->pack().CategoryByPrefix("Level")->levels.front().answers;
  // The expected slots are built here step by step instead of asking the content code, which would
  // only compare it with itself.
  std::vector<std::string> expected;
  // Keeps the first of equal spellings, so an answer already in lower case takes one slot and not
  // two. "Paris" alone would give "Paris", "paris", "Paris " and "paris ", in that order.
  auto add = [&](const std::string& text) {
    if (std::find(expected.begin(), expected.end(), text) == expected.end())
      expected.push_back(text);
  };
  add(written[0]);
  add(engine::ToLower(written[0]));
  // The order matters because the slots are compared by index. The other answers all come as
  // written before any of them comes in lower case, whereas the spaced spellings further down go
  // answer by answer.
  for (std::size_t a = 1; a < written.size(); ++a) add(written[a]);
  for (std::size_t a = 1; a < written.size(); ++a) add(engine::ToLower(written[a]));
  add(written[0] + " ");
  add(engine::ToLower(written[0]) + " ");
  for (std::size_t a = 1; a < written.size(); ++a) {
    add(written[a] + " ");
    add(engine::ToLower(written[a]) + " ");
  }
  // There are 16 slots. Were more spellings expected, the loop below would leave the surplus
  // unchecked, so the test stops here instead.
  ASSERT_LE(expected.size(), 16u);
  for (std::size_t i = 0; i < 16; ++i) {
    if (i < expected.size())
      EXPECT_EQ(input->answers[i], expected[i]) << "slot " << i;
    else
      EXPECT_EQ(input->answers[i], game::kAnswerPlaceholderRest) << "slot " << i;
  }
}

// The bundled pack is edited to the rules `tovi check` reads for (check/editorial.h), and each
// of its flags is the country its level names (check/flag_check.h).
TEST_F(PackCheckTest, TheBundledPackHasNoEditorialWarnings) {
  content::Diagnostics d;
  content::DirectoryPackSource source(DefaultPack());
  auto pack = content::ReadPack(source, d);
  // Both checks add to the diagnostics that reading the pack has already used, so a warning from
  // reading counts as well.
  check::CheckEditorial(*pack, d);
  check::CheckFlags(*pack, d);
  // Notes are let through. Each remaining entry becomes a failure of its own, so one run lists
  // them all.
  for (const auto& w : d.all())
    if (!w.note) ADD_FAILURE() << w.ToString();
}

// A phone keyboard's autocomplete adds a space: every level of the bundled pack accepts its
// main answer with one.
TEST_F(PackCheckTest, TheBundledPackAcceptsEachMainAnswerWithATrailingSpace) {
  content::Diagnostics d;
  content::DirectoryPackSource source(DefaultPack());
  auto pack = content::ReadPack(source, d);
  for (const auto& category : pack->categories) {
    for (std::size_t i = 0; i < category.levels.size(); ++i) {
      // Asks for the level's accepted spellings directly, derived forms included, so no page has
      // to be built for each level.
      const auto slots = content::SlotsOf(*pack, category.levels[i]).slots;
      // The first answer is the main one; the others are not tried here.
      const std::string spaced = category.levels[i].answers.front() + " ";
      EXPECT_NE(std::find(slots.begin(), slots.end(), spaced), slots.end())
          << "level " << i + 1 << " of " << category.title << ": \"" << spaced << "\"";
    }
  }
}

// What keyboards make of every main answer of the bundled pack clears its level: as written,
// capitalised (a phone capitalises the first letter), in lower and in upper case, and each of
// these with the space a phone keyboard adds.
TEST_F(PackCheckTest, TheBundledPackAcceptsEachMainAnswerAsKeyboardsMakeIt) {
  content::Diagnostics d;
  content::DirectoryPackSource source(DefaultPack());
  auto pack = content::ReadPack(source, d);
  // Searching the slots is a full test only while the compare is exact, where a typed answer must
  // equal a slot. Under a folded compare, a spelling could be accepted without being in the list.
  ASSERT_EQ(pack->matching.compare, game::AnswerCompare::Exact) << "the bundled rule is exact";
  for (const auto& category : pack->categories) {
    for (std::size_t i = 0; i < category.levels.size(); ++i) {
      const auto slots = content::SlotsOf(*pack, category.levels[i]).slots;
      const std::string& main = category.levels[i].answers.front();
      // Four spellings, each then tried with and without a space, make eight lookups per level.
      // For "Big Ben" they are "Big Ben" twice, "big ben" and "BIG BEN"; such repeats do no harm.
      for (const std::string& typed :
           {main, engine::Capitalise(main), engine::ToLower(main), engine::ToUpper(main)}) {
        for (const std::string& spelling : {typed, typed + " "})
          EXPECT_NE(std::find(slots.begin(), slots.end(), spelling), slots.end())
              << "level " << i + 1 << " of " << category.title << ": \"" << spelling << "\"";
      }
    }
  }
}

// The Guide and About say what the pack's matching accepts, and change with it.
TEST_F(PackCheckTest, TheGuideAndAboutSayWhatThePackAccepts) {
  struct Case {
    const char* name;
    const char* matching;
    const char* says;
  };
  // A null matching keeps the bundled file as it is, while "[matching]\n" writes the table without
  // any forms, which is a different rule with a different sentence.
  const Case cases[] = {
      {"the bundled forms", nullptr,
       "Spell the answer; a capital at the start, all capitals or none, a space at the end, no "
       "accents, no \"the\" or \"a\" in front, and either apostrophe are fine."},
      {"no forms", "[matching]\n",
       "Type the answer exactly as it is written: letter case and spaces count."},
      {"the folded compare", "[matching]\ncompare = \"folded\"\n",
       "Spell the answer; letter case, accents, the kind of apostrophe or dash, and extra spaces "
       "do not matter."},
  };
  // Read once before the loop, because each round overwrites the file and the next one must start
  // from the bundled text again.
  const std::string bundled = ReadFile(File("levels.toml"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // This pattern takes in the line break after the forms, so each replacement brings its own.
    WriteFile(File("levels.toml"),
              c.matching ? std::regex_replace(
                               bundled, std::regex("\\[matching\\]\nforms = [^\n]*\n"), c.matching)
                         : bundled);
    content::Diagnostics d;
    content::DirectoryPackSource source(pack_.path());
    // The scene check is skipped at loading since only two pages matter here, and both are built
    // below.
    auto loaded =
        content::GameContent::Load(source, engine_.registry(), d, content::SceneCheck::Skip);
    ASSERT_TRUE(loaded) << d.FirstError();
    engine::Object sword(engine_, "", nullptr);
    ASSERT_TRUE(loaded->BuildScene("Sword", sword, d)) << d.FirstError();
    const std::string about = sword.Find("Text")->Get<engine::Label>()->text();
    // The sentence must close the text as a paragraph of its own, after an empty line.
    EXPECT_TRUE(about.ends_with("\n\n" + std::string(c.says))) << about;
    engine::Object page(engine_, "", nullptr);
    ASSERT_TRUE(loaded->BuildScene("Level", page, d)) << d.FirstError();
    const std::string guide =
        page.Find("Levels/L1/GuidePopup/Box/Text")->Get<engine::Label>()->text();
    // Both searches must stop at the same place, the guide's first line break. That makes the
    // sentence the guide's second line, with an empty line after it.
    EXPECT_EQ(guide.find("\n" + std::string(c.says) + "\n\n"), guide.find('\n')) << guide;
  }
}

TEST_F(PackCheckTest, TheEmbeddedPackIsTheBundledPackByteForByte) {
  content::EmbeddedPackSource embedded;
  content::DirectoryPackSource directory(DefaultPack());
  // The lists are compared whole, so the order of the names has to agree as well as the names.
  EXPECT_EQ(embedded.Files(), directory.Files());
  bool binary = false;
  for (const auto& file : directory.Files()) {
    std::string bytes = ReadFile(DefaultPack() + "/" + file);
    EXPECT_EQ(embedded.Read(file), bytes) << file;
    EXPECT_EQ(embedded.SizeOf(file), bytes.size()) << file;
    // Gathers over all files whether one holds a NUL byte. Without such a file, the comparison
    // would say nothing about how binary data survives embedding.
    binary |= bytes.find('\0') != std::string::npos;
  }
  EXPECT_TRUE(binary) << "the pack's sounds hold NUL bytes: some file should";
}

struct Breakage {
  const char* name;
  const char* file;
  const char* append;  // added at the end of the file
  const char* error;   // expected first error; {LINE} stands for the first added line
};

TEST_F(PackCheckTest, BrokenPacksAreRefusedWithThePlaceOfTheMistake) {
  // Appended levels fall into the last category of the file, whose 27 levels make the new one
  // number 28; adding a level there changes these messages. A mistake in a value is placed at the
  // value: in flag = "fr" the quote is at column 8, in picture = "..." at column 11. Something
  // left out is placed at the level's header, column 1.
  const Breakage cases[] = {
      {"toml syntax", "levels.toml", "\n[[category]\n",
       "levels.toml:{LINE}:12: not valid TOML: Error while parsing table header: expected ']', saw "
       "'\\n'"},
      {"no answers", "levels.toml", "\n[[category.level]]\nquestion = \"Why?\"\n",
       "levels.toml:{LINE}:1: level 28 of \"Famous Landmarks\" has no accepted answer; add answers "
       "= [\"...\"]"},
      {"unknown key", "levels.toml", "\n[[category.level]]\nquestion = \"Q\"\nanswer = [\"a\"]\n",
       "levels.toml:{LINE+2}:1: unknown key \"answer\" in level 28 of \"Famous Landmarks\"; "
       "expected one of question, answers, hints, picture, flag, alt"},
      {"a flag of no country", "levels.toml",
       "\n[[category.level]]\nquestion = \"Q\"\nanswers = [\"a\"]\nflag = \"fr\"\nalt = \"A\"\n",
       "levels.toml:{LINE+3}:8: level 28 of \"Famous Landmarks\" has the flag \"fr\", which is no "
       "country's code; write the ISO 3166-1 code in capitals, as flag = \"FR\" for France"},
      {"a flag and a picture", "levels.toml",
       "\n[[category.level]]\nquestion = \"Q\"\nanswers = [\"a\"]\nflag = \"FR\"\npicture = "
       "\"pictures/animal_cat.svg\"\nalt = \"A\"\n",
       "levels.toml:{LINE+3}:8: level 28 of \"Famous Landmarks\" has both a picture and a flag; a "
       "level shows one picture, so remove one of them"},
      {"a picture without alt", "levels.toml",
       "\n[[category.level]]\nquestion = \"Q\"\nanswers = [\"a\"]\npicture = "
       "\"pictures/animal_cat.svg\"\n",
       "levels.toml:{LINE}:1: level 28 of \"Famous Landmarks\" has a picture but no \"alt\"; add "
       "alt = \"...\" saying what it shows, for the terminal and screen readers"},
      {"a picture that leaves the pack", "levels.toml",
       "\n[[category.level]]\nquestion = \"Q\"\nanswers = [\"a\"]\npicture = "
       "\"pictures/../levels.toml\"\nalt = \"A\"\n",
       "levels.toml:{LINE+3}:11: level 28 of \"Famous Landmarks\" has the picture "
       "\"pictures/../levels.toml\" that cannot be used: the name leads out of its folder "
       "(\"..\"); name a file inside the pack"},
      {"a picture of another kind", "levels.toml",
       "\n[[category.level]]\nquestion = \"Q\"\nanswers = [\"a\"]\npicture = "
       "\"pictures/a.gif\"\nalt = \"A\"\n",
       "levels.toml:{LINE+3}:11: level 28 of \"Famous Landmarks\" has the picture "
       "\"pictures/a.gif\" that cannot be used: expected \"pictures/NAME.svg\" or "
       "\"pictures/NAME.png\""},
      {"a picture that is not there", "levels.toml",
       "\n[[category.level]]\nquestion = \"Q\"\nanswers = [\"a\"]\npicture = "
       "\"pictures/none.svg\"\nalt = \"A\"\n",
       "levels.toml:{LINE+3}:11: level 28 of \"Famous Landmarks\": no file "
       "\"pictures/none.svg\" in {PACK}"},
      {"seventeen answers", "levels.toml",
       "\n[[category.level]]\nquestion = \"Q\"\nanswers = "
       "[\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\",\"9\",\"10\",\"11\",\"12\",\"13\",\"14\","
       "\"15\",\"16\",\"17\"]\n",
       "levels.toml:{LINE+2}:11: \"answers\" has 17 entries; at most 16 fit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Undoes the previous case by copying the good files over the changed ones, so each case has a
    // single mistake.
    fs::copy(DefaultPack(), pack_.path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::string original = ReadFile(File(c.file));
    int line = LineCount(original) + 2;  // the appended text starts with a line break
    WriteFile(File(c.file), original + c.append);
    // The braces and the plus are escaped because they have meanings of their own in a regular
    // expression. The header is at {LINE}, the question one line below, so {LINE+2} is the third
    // line added and {LINE+3} the fourth.
    std::string expected =
        std::regex_replace(c.error, std::regex("\\{LINE\\+2\\}"), std::to_string(line + 2));
    expected = std::regex_replace(expected, std::regex("\\{LINE\\+3\\}"), std::to_string(line + 3));
    expected = std::regex_replace(expected, std::regex("\\{LINE\\}"), std::to_string(line));
    // The pack lies in a temporary folder, so its path is known only when the test runs.
    expected = std::regex_replace(expected, std::regex("\\{PACK\\}"), pack_.path());
    // The whole message must match, position included.
    EXPECT_EQ(Load(), expected);
  }
}

// One replacement that breaks a good file. The text in `from` has to occur in the bundled file,
// and its first occurrence is the one replaced.
struct Edit {
  const char* name;
  const char* file;
  const char* from;  // replaced once
  const char* to;
  const char* error;  // expected first error, without its position
};

TEST_F(PackCheckTest, BrokenScenesAreRefusedWithThePlaceOfTheMistake) {
  // Several of these files are still valid JSON with known keys. A name with no object behind it
  // or a reference to the wrong component shows only when the scene's links are resolved, so
  // loading has to go that far.
  const Edit cases[] = {
      {"unknown component", "scenes/Shop.json", "\"type\": \"ShopBuy\"", "\"type\": \"ShopBuyer\"",
       "unknown component type \"ShopBuyer\""},
      {"unknown field", "scenes/Loading.json", "\"progressBar\"", "\"progress\"",
       "component LoadingScene has no field \"progress\"; expected one of progressBar"},
      {"missing object", "scenes/Start.json", "\"show\": \"SettingsPopup\"",
       "\"show\": \"Settings Popup\"", "show: no object at \"Settings Popup\""},
      {"wrong component reference", "scenes/Start.json", "\"theSaveNLoad\": \"Shell:SaveNLoad\"",
       "\"theSaveNLoad\": \"Shell:SaveLoad\"",
       "field \"theSaveNLoad\" takes a SaveNLoad, not a SaveLoad"},
      {"unknown operation", "scenes/Select.json", "StartScene.LevelSceneMove", "StartScene.Go",
       "call: StartScene has no operation \"Go\"; expected one of LevelSceneMove"},
      {"wrong kind in a prefab", "prefabs/level.json", "\"fontSize\": 30", "\"fontSize\": \"big\"",
       "field \"fontSize\" of Label takes a number, not a string"},
      {"wrong code", "levels.toml", "code = 8\n", "code = 9\n",
       "category \"Oevel\" has code 8, not 9"},
      {"unknown prefix", "levels.toml", "prefix = \"Oevel\"", "prefix = \"Zevel\"",
       "unknown page prefix \"Zevel\"; expected one of \"Level\", \"Oevel\", \"Nevel\", \"Aevel\", "
       "\"Tevel\", \"Fevel\", \"Gevel\", \"0Level\", \"0Oevel\", \"0Nevel\", \"0Aevel\", "
       "\"0Tevel\", "
       "\"0Fevel\", \"0Gevel\", \"evel\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::copy(DefaultPack(), pack_.path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::string text = ReadFile(File(c.file));
    auto at = text.find(c.from);
    // If the bundled file no longer has this text, the test stops here; otherwise it would go on
    // with a pack that was never broken.
    ASSERT_NE(at, std::string::npos) << c.from;
    std::string before = text.substr(0, at);
    int line = LineCount(before) + 1;
    WriteFile(File(c.file), text.replace(at, std::strlen(c.from), c.to));
    std::string error = Load();
    // File and line are checked but not the column, which the cases do not give. No edit adds or
    // removes a line break, so the line counted before the edit still holds after it.
    std::string place = std::string(c.file) + ":" + std::to_string(line) + ":";
    EXPECT_EQ(error.substr(0, place.size()), place) << error;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST_F(PackCheckTest, MissingFilesAndEscapingLinksAreRefused) {
  fs::remove(File("scenes/Sword.json"));
  // A missing file has no line to point at, so the message starts with the pack's folder and names
  // the file to add.
  EXPECT_EQ(Load(), pack_.path() + ": scene \"Sword\" is missing; add scenes/Sword.json");

  // Brings back the removed scene, so that the link is the only thing wrong in the second half.
  fs::copy(DefaultPack(), pack_.path(),
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  testing_support::TempDir outside;
  // The target is well-formed JSON, so the refusal has to come from where the link leads and not
  // from what the file says.
  WriteFile(outside.path() + "/evil.json", "{\"prefab\": {\"name\": \"X\"}}");
  fs::create_symlink(outside.path() + "/evil.json", File("prefabs/evil.json"));
  std::string error = Load();
  EXPECT_NE(error.find("prefabs/evil.json leads outside the pack directory"), std::string::npos)
      << error;
}

TEST_F(PackCheckTest, MissingAnswerVariantsAreWarningsOnly) {
  // Without derived forms, a level accepts only what it writes.
  std::string toml = std::regex_replace(ReadFile(File("levels.toml")),
                                        std::regex("\\[matching\\]\nforms = [^\n]*"), "");
  // The new level writes one spelling with a capital and an article, which gives the editorial
  // check two variants to miss.
  WriteFile(File("levels.toml"),
            toml + "\n[[category.level]]\nquestion = \"Q\"\nanswers = [\"The Nile\"]\n");
  content::Diagnostics d;
  content::DirectoryPackSource source(pack_.path());
  auto loaded = content::GameContent::Load(source, engine_.registry(), d);
  ASSERT_TRUE(loaded) << d.FirstError();
  // Adds to the diagnostics of the load. That there are still no errors afterwards shows that
  // missing variants do not make a pack unusable.
  check::CheckEditorial(loaded->pack(), d);
  EXPECT_FALSE(d.HasErrors()) << d.FirstError();
  std::vector<std::string> warnings;
  for (auto& w : d.all()) warnings.push_back(w.message);
  // Looks for part of a message, since the full text also says which level is meant.
  auto has = [&](const std::string& text) {
    return std::any_of(warnings.begin(), warnings.end(),
                       [&](auto& w) { return w.find(text) != std::string::npos; });
  };
  // From "The Nile" the check derives "the nile" by lower case and "Nile" by dropping the article,
  // and the level accepts neither.
  EXPECT_TRUE(has("does not accept \"the nile\" (lower-case)"));
  EXPECT_TRUE(has("\"Nile\" (no leading article)"));
}

// levels.toml with the levels of the category of `prefix` alone; the others keep no level.
std::string WithLevelsOf(const std::string& toml, const std::string& prefix) {
  std::istringstream lines(toml);
  std::string out, category;
  // True at the start, so whatever stands before the first category, such as the pack's own
  // tables, is copied.
  bool keep = true;
  for (std::string line; std::getline(lines, line);) {
    // A category's header and its own keys are kept for each category; only its levels may go. The
    // category's name is remembered from its prefix line, which must therefore come before its
    // levels. Cutting the 9 characters of "prefix = " leaves the value in its quotes, so "evel" is
    // compared as a whole and does not match "Level".
    if (line == "[[category]]")
      keep = true;
    else if (line.starts_with("prefix = "))
      category = line.substr(9);
    else if (line == "[[category.level]]")
      keep = category == "\"" + prefix + "\"";
    // The choice made at a header holds for the lines after it, so a dropped level loses its
    // question and answers along with its header.
    if (keep) out += line + "\n";
  }
  return out;
}

// A solved level's clear panel must cover what acts on the level: the bundled layout does; a
// panel shrunk back to the answer field leaves "Answer it" and the hint bars in reach. Levels
// of the category that no code selects have an answer component of their own (InputButton2),
// which the check knows as well as the first.
// A change of the level prefab's text: every `from` becomes `to`.
struct PrefabEdit {
  // Must match the prefab's text exactly, line breaks and indentation included.
  const char* from;
  const char* to;
};
// The layer that a solved level shows over the whole level, as the prefab writes it, made a
// panel over the answer field alone; its Next buttons then no longer stick to its foot.
const std::vector<PrefabEdit> kClearOverTheFieldOnly = {
    {"\"name\": \"Clear\",\n    \"active\": false,\n    \"rect\": [\n     0,\n     0,\n     540,\n"
     "     960\n",
     "\"name\": \"Clear\",\n    \"active\": false,\n    \"rect\": [\n     30,\n     512,\n     "
     "480,\n     170\n"},
    {"      \"anchor\": {\n       \"y\": \"end\"\n      },\n", ""},
};

TEST_F(PackCheckTest, ASolvedLevelLeavesNothingThatActsOnItInReach) {
  struct Case {
    const char* name;
    std::vector<PrefabEdit> edits;
    const char* onlyLevelsOf;         // "": every category keeps its levels
    std::vector<std::string> warned;  // paths in the level prefab
    const char* answerType;           // the answer component the warnings name
  };
  // The dot in "InputButton." matters: without it the text would also be found in "InputButton2."
  // and the two answer components could not be told apart. The last two cases leave levels to
  // "evel" alone, so that the second component is the one the warnings name.
  const Case cases[] = {
      {"the bundled layout", {}, "", {}, ""},
      {"a panel over the answer field only",
       kClearOverTheFieldOnly,
       "",
       {"HintBar1/Cover", "HintButton", "AdButton", "GuideButton"},
       "InputButton."},
      {"the bundled layout, levels of the category without a code alone", {}, "evel", {}, ""},
      {"a panel over the answer field only, levels of the category without a code alone",
       kClearOverTheFieldOnly,
       "evel",
       {"HintBar1/Cover", "HintButton", "AdButton", "GuideButton"},
       "InputButton2."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::copy(DefaultPack(), pack_.path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // Tests the first character: for "" that is the ending NUL, so the file keeps all its levels.
    if (*c.onlyLevelsOf)
      WriteFile(File("levels.toml"), WithLevelsOf(ReadFile(File("levels.toml")), c.onlyLevelsOf));
    std::string prefab = ReadFile(File("prefabs/level.json"));
    for (const PrefabEdit& edit : c.edits) {
      // The first search must succeed, or the prefab has changed and the edit would silently do
      // nothing.
      auto at = prefab.find(edit.from);
      ASSERT_NE(at, std::string::npos) << edit.from;
      // Goes on behind the text just put in, so a replacement is not searched again. Where `to` is
      // empty, the search resumes at the same index, which now holds the text that followed.
      for (; at != std::string::npos; at = prefab.find(edit.from, at + std::strlen(edit.to)))
        prefab.replace(at, std::strlen(edit.from), edit.to);
    }
    WriteFile(File("prefabs/level.json"), prefab);
    content::Diagnostics d;
    content::DirectoryPackSource source(pack_.path());
    auto loaded = content::GameContent::Load(source, engine_.registry(), d);
    ASSERT_TRUE(loaded) << d.FirstError();
    // Kept apart from the diagnostics of the load, so the list below holds what this check reports
    // and nothing else.
    content::Diagnostics warnings;
    check::CheckClearedLevels(*loaded, engine_, warnings);
    std::vector<std::string> warned;
    for (const auto& w : warnings.all()) {
      EXPECT_TRUE(w.warning);
      // The place must be in the prefab, with line and column, since that is the file a pack's
      // author would have to edit.
      EXPECT_TRUE(std::regex_search(w.ToString(), std::regex("^prefabs/level\\.json:\\d+:\\d+: ")))
          << w.ToString();
      EXPECT_NE(w.message.find(c.answerType), std::string::npos) << w.message;
      // The message starts with the object's path in quotes. For "HintButton" the closing quote is
      // at index 11, so 11 - 1 = 10 characters are taken from index 1.
      warned.push_back(w.message.substr(1, w.message.find('"', 1) - 1));
    }
    // Compares order and number too, so an object must be reported once, however many levels share
    // the prefab.
    EXPECT_EQ(warned, c.warned);
  }
}

}  // namespace
