// `tovi pack import` as a table of spreadsheet files: what spreadsheet programs write (quoted
// cells with commas and line breaks, a byte-order mark, CRLF, tabs) reads right, and each bad
// file is refused at the row and column of its first problem, with nothing written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/pack.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Written beside each good case's file and compared byte for byte with the picture in the pack, so
// a copy that changed the bytes would fail.
constexpr const char* kSun =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
    "<circle cx=\"5\" cy=\"5\" r=\"4\" fill=\"#fb0\"/></svg>";
// The order fixes the columns the bad cases expect: answers are column 3 and picture is column 7
// of eight. The line break at the end lets the cases append their rows directly.
constexpr const char* kHeader = "category,question,answers,hint1,hint2,hint3,picture,alt\n";

// What one run of the import leaves behind: its exit status and all it wrote to standard error.
struct Imported {
  int status = -1;
  std::string errors;
};

// Standard error goes to a file in a temporary directory of its own, so it never mixes with what
// the case looks for beside `file` or in `pack`. Standard output is thrown away.
Imported Import(const std::string& file, const std::string& pack) {
  testing_support::TempDir out;
  const std::string errors = out.path() + "/errors.txt";
  testing_support::ChildProcess import(
      {TOVI_BINARY, "pack", "import", file, pack},
      {.output = testing_support::Stream::Null(), .errors = testing_support::Stream::File(errors)});
  Imported result;
  // The error file is complete only once the child has ended, so the wait comes before the read.
  result.status = import.Wait();
  result.errors = testing_support::ReadFile(errors);
  return result;
}

// One file that must import, with what the pack must then hold. Only the first level is compared
// in full; later rows show in the level count.
struct GoodCase {
  const char* name;
  const char* fileName;
  std::string text;
  // The first level of the first category, as the pack then holds it.
  std::string question;
  // One cell can hold several answers parted by a bar: "Nile|The Nile" becomes two entries.
  std::vector<std::string> answers;
  // Empty hint cells leave no entry: the tabs case fills one of three and expects a single hint.
  std::vector<std::string> hints;
  std::size_t levels;
  std::string picture = "";  // the level's picture in the pack, copied from beside the file
};

TEST(PackImport, WhatSpreadsheetsWriteReadsRight) {
  // The header may vary: the byte-order mark case leaves out picture and alt, and the tabs case
  // writes "Hint 1" where the others write "hint1". A line break inside quotes stays in its cell,
  // so the first case is still one level.
  const GoodCase cases[] = {
      {"quoted cells with commas and line breaks",
       "quiz.csv",
       std::string(kHeader) +
           "Capitals,\"Paris, Lyon or Nice: which is the capital?\",\"Paris\",\"On the Seine\","
           "\"Its tower is\nof iron\",P _ _ _ _ (5 letters),,\n",
       "Paris, Lyon or Nice: which is the capital?",
       {"Paris"},
       {"On the Seine", "Its tower is\nof iron", "P _ _ _ _ (5 letters)"},
       1},
      {"a byte-order mark and CRLF",
       "quiz.csv",
       "\xEF\xBB\xBF"
       "category,question,answers,hint1,hint2,hint3\r\n"
       "Rivers,Which river flows through Cairo?,Nile|The Nile,,,\r\n"
       "Rivers,Which river flows through Paris?,Seine,,,\r\n",
       "Which river flows through Cairo?",
       {"Nile", "The Nile"},
       {},
       2},
      {"tabs",
       "quiz.tsv",
       "Category\tQuestion\tAnswers\tHint 1\tHint 2\tHint 3\n"
       "Level\tWhich sea is the saltiest?\tDead Sea\tIt lies low.\t\t\n",
       "Which sea is the saltiest?",
       {"Dead Sea"},
       {"It lies low."},
       1},
      {"a picture beside the file",
       "quiz.csv",
       std::string(kHeader) + "Stars,Which star is this?,Sun,,,,sun.svg,A yellow disc\n",
       "Which star is this?",
       {"Sun"},
       {},
       1,
       "pictures/sun.svg"},
  };
  for (const GoodCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir dir;
    // The import itself has to create `pack`; only its parent directory exists at this point.
    const std::string file = dir.path() + "/" + c.fileName, pack = dir.path() + "/pack";
    testing_support::WriteFile(file, c.text);
    // Every case gets the picture, though only the last one names it.
    testing_support::WriteFile(dir.path() + "/sun.svg", kSun);
    const Imported imported = Import(file, pack);
    ASSERT_EQ(imported.status, 0) << imported.errors;
    content::DirectoryPackSource source(pack);
    content::Diagnostics found;
    auto read = content::ReadPack(source, found);
    // Stops the test before `read` is used, since a pack with errors may give nothing to look at.
    ASSERT_FALSE(found.HasErrors()) << found.FirstError();
    const content::AuthoredCategory& first = read->categories.front();
    ASSERT_EQ(first.levels.size(), c.levels);
    EXPECT_EQ(first.levels[0].question, c.question);
    EXPECT_EQ(first.levels[0].answers, c.answers);
    EXPECT_EQ(first.levels[0].hints, c.hints);
    EXPECT_EQ(first.levels[0].picture, c.picture);
    if (!c.picture.empty()) {
      EXPECT_EQ(testing_support::ReadFile(pack + "/" + c.picture), kSun);
    }
  }
}

// One file that must be refused, with the place and part of the message the import must print.
struct BadCase {
  const char* name;
  std::string text;
  // Both count from 1, the header is row 1, and columns are cells, not characters. A row of five
  // cells that ends too early is reported at column 6, the first cell it lacks; a row of nine
  // under eight headings is reported at column 9, the first cell too many.
  int row, column;
  const char* says;
};

// A header and `count` valid rows of one category, each with its own question and answer, so that
// the number of levels is the only thing that can be wrong. Star n stands on row n + 1: with 261
// stars the one past the limit of 260 is on row 262.
std::string Rows(int count) {
  std::string rows = kHeader;
  for (int i = 1; i <= count; ++i)
    rows += "Stars,Star number " + std::to_string(i) + "?,Star " + std::to_string(i) + ",,,,,\n";
  return rows;
}

TEST(PackImport, EachBadFileIsToldAtItsRowAndColumnAndNothingIsWritten) {
  const BadCase cases[] = {
      {"a missing column", "category,question,hint1,hint2,hint3\nA,B?,,,\n", 1, 6,
       "no column \"answers\""},
      {"a row without its last cells", std::string(kHeader) + "Stars,Which star is ours?,Sun,,\n",
       2, 6, "ends after 5 cells"},
      {"an empty answer", std::string(kHeader) + "Stars,Which star is ours?,Sun||Sol,,,,,\n", 2, 3,
       "an empty answer"},
      {"no answer", std::string(kHeader) + "Stars,Which star is ours?,\"\",,,,,\n", 2, 3,
       "no answer"},
      {"a picture that does not exist",
       std::string(kHeader) + "Stars,Which star is ours?,Sun,,,,sun.svg,A yellow disc\n", 2, 7,
       "no picture \"sun.svg\""},
      {"a row with too many cells",
       std::string(kHeader) +
           "Stars,Which star is ours?,Sun,,,,,\nStars,Paris, France?,Paris,,,,,\n",
       3, 9, "this row has 9 cells"},
      {"a quote left open", std::string(kHeader) + "Stars,\"Which star is ours?,Sun,,,,,\n", 2, 2,
       "quote"},
      {"more levels than the pages hold", Rows(261), 262, 1, "already has 260 levels"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // No sun.svg is put here, unlike in the good cases; the case of the picture that does not
    // exist depends on that.
    testing_support::TempDir dir;
    const std::string file = dir.path() + "/quiz.csv", pack = dir.path() + "/pack";
    testing_support::WriteFile(file, c.text);
    const Imported imported = Import(file, pack);
    EXPECT_EQ(imported.status, 1);
    const std::string place =
        file + ":" + std::to_string(c.row) + ":" + std::to_string(c.column) + ": ";
    // Compares the very start of the output, so a different problem reported first fails the case
    // even if the expected one follows.
    EXPECT_EQ(imported.errors.substr(0, place.size()), place) << imported.errors;
    EXPECT_NE(imported.errors.find(c.says), std::string::npos) << imported.errors;
    // Nothing made this path before the import, so even an empty directory here was left by the
    // refused run.
    EXPECT_FALSE(fs::exists(pack)) << "a refused file wrote the pack";
  }
}

}  // namespace
