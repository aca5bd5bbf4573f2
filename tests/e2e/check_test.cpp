// `tovi check` draws every picture of a pack: the bundled pack passes with each one verified,
// and a damaged picture is refused at the line of the level that shows it. It asks the window's
// fonts for every letter a pack writes, and warns of one that no font has where it is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>

#include "content/pack.h"
#include "support/child_process.h"
#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;

std::string Check(const std::string& pack, int& status) {
  testing_support::ChildProcess check({TOVI_BINARY, "check", pack});
  std::string out = check.ReadAll();
  status = check.Wait();
  return out;
}

// The category and number (from 1) of the pack's first level that shows a picture of its own.
std::pair<const content::AuthoredCategory*, std::size_t> FirstPackPicture(
    const content::Pack& pack) {
  for (const auto& category : pack.categories)
    for (std::size_t i = 0; i < category.levels.size(); ++i)
      if (category.levels[i].picture.starts_with("pictures/")) return {&category, i + 1};
  ADD_FAILURE() << "no level shows a picture of the pack's own";
  return {&pack.categories.front(), 1};
}

// Where the check names that level's picture, on the first page of its category: the page's
// scene and the level's object there.
std::string PictureObject(const content::AuthoredCategory& category, std::size_t number) {
  EXPECT_LE(number, 20u) << "the level is on the category's first page";
  return category.prefix + ": Levels/L" + std::to_string(number) + "/Picture";
}

TEST(CheckPictures, TheBundledPackPassesWithEveryPictureDrawn) {
  int status = -1;
  std::string out = Check(TOVI_DEFAULT_PACK, status);
  EXPECT_EQ(status, 0) << out;
  // The pack's own pictures, and the program's flags that its levels show.
  std::size_t files = 0;
  for (auto& entry : fs::directory_iterator(std::string(TOVI_DEFAULT_PACK) + "/pictures"))
    files += entry.path().extension() == ".svg" || entry.path().extension() == ".png";
  content::DirectoryPackSource source(TOVI_DEFAULT_PACK);
  content::Diagnostics d;
  std::set<std::string> flags;
  const std::unique_ptr<content::Pack> pack = content::ReadPack(source, d);
  ASSERT_NE(pack, nullptr);
  for (const auto& category : pack->categories)
    for (const auto& level : category.levels)
      if (!level.flag.empty()) flags.insert(level.picture);
  files += flags.size();
  EXPECT_NE(out.find(", " + std::to_string(files) + " pictures; 0 error(s)"), std::string::npos)
      << out;
}

TEST(CheckPictures, ADamagedPictureIsRefusedAtItsLevelsLine) {
  content::DirectoryPackSource source(TOVI_DEFAULT_PACK);
  content::Diagnostics d;
  auto pack = content::ReadPack(source, d);
  // The first level that shows a picture of the pack's own (a flag is the program's).
  const auto [category, number] = FirstPackPicture(*pack);
  const content::AuthoredLevel& level = category->levels.at(number - 1);
  const std::string at = "levels.toml:" + std::to_string(level.pictureWhere.line) + ":" +
                         std::to_string(level.pictureWhere.column) + ": the picture \"" +
                         level.picture + "\" (" + PictureObject(*category, number) + ") ";
  struct Case {
    const char* what;
    std::string bytes;
    std::string error;
  };
  const Case cases[] = {
      {"cut short", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"3\" height=\"2\"><rect",
       at + "cannot be drawn at 172 x 172 pixels: not well-formed SVG at line 1, column 62: "
            "unclosed token"},
      {"drawing nothing", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"3\" height=\"2\"/>",
       at + "cannot be drawn at 172 x 172 pixels: draws nothing (every pixel is transparent)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TempDir copy;
    fs::copy(TOVI_DEFAULT_PACK, copy.path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    testing_support::WriteFile(copy.path() + "/" + level.picture, c.bytes);
    int status = -1;
    std::string out = Check(copy.path(), status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.find(c.error + "\n"), std::string::npos) << out;
    EXPECT_NE(out.find(": refused: "), std::string::npos) << out;
  }
}

// The check draws each picture and judges it against what its scene draws behind it: an icon's
// colour must stand out from its tile, and a picture whose edge meets a background of nearly its
// colour needs an outline.
TEST(CheckPictures, AnIconOrAPictureEdgeThatMeltsIntoWhatIsBehindItIsWarned) {
  content::DirectoryPackSource source(TOVI_DEFAULT_PACK);
  content::Diagnostics d;
  auto pack = content::ReadPack(source, d);
  const auto [category, number] = FirstPackPicture(*pack);
  const std::string picture = category->levels.at(number - 1).picture;
  const std::string level = testing_support::ReadFile(TOVI_DEFAULT_PACK "/prefabs/level.json");
  const std::string outline = ",\n      \"outline\": \"#a8b3c7\"";
  std::string bare = level;
  ASSERT_NE(bare.find(outline), std::string::npos) << "the level's picture has an outline";
  bare.erase(bare.find(outline), outline.size());
  // A picture of the level's own background colour to its edges, a white disc in the middle.
  const std::string night =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"30\" viewBox=\"0 0 4 3\">"
      "<rect width=\"4\" height=\"3\" fill=\"#1e2a44\"/><circle cx=\"2\" cy=\"1.5\" r=\"1\" "
      "fill=\"#ffffff\"/></svg>";
  const std::string amberStar =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\"><polygon "
      "points=\"50,7 62,38 94,39 68,59 77,90 50,72 23,90 32,59 6,39 38,38\" "
      "fill=\"#FFB703\"/></svg>";
  const std::string iconWarning =
      ": warning: \"Tiles/T1/Solved/Icon\" (page \"" + pack->categories.front().prefix +
      "\"): the icon \"pictures/icon_star.svg\" has a contrast of 1.00:1 (#ffb703 on #ffb703), "
      "under 3.0:1";
  const std::string edgeWarning = ": the picture \"" + picture +
                                  "\" meets a background of nearly its colour along 100 % of its "
                                  "edge (#1e2a44 on #1e2a44, 1.00:1); give its Image an outline";
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // written over the bundled pack's
    std::string warning;                                     // "" for none of either
  };
  const Case cases[] = {
      {"an icon of its tile's colour", {{"pictures/icon_star.svg", amberStar}}, iconWarning},
      {"a picture with no edge on a like background, without an outline",
       {{picture, night}, {"prefabs/level.json", bare}},
       edgeWarning},
      {"the same picture with the level's outline", {{picture, night}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir copy;
    fs::copy(TOVI_DEFAULT_PACK, copy.path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    for (const auto& [name, bytes] : c.files)
      testing_support::WriteFile(copy.path() + "/" + name, bytes);
    int status = -1;
    std::string out = Check(copy.path(), status);
    EXPECT_EQ(status, 0) << out;
    if (c.warning.empty()) {
      EXPECT_NE(out.find(" 0 warning(s)"), std::string::npos) << out;
      continue;
    }
    std::size_t at = out.find(c.warning);
    ASSERT_NE(at, std::string::npos) << out;
    const std::string line = out.substr(out.rfind('\n', at) + 1, at - out.rfind('\n', at) - 1);
    const std::string file =
        c.files.back().first.starts_with("prefabs/") ? "prefabs/level.json:" : "prefabs/tile.json:";
    EXPECT_TRUE(line.starts_with(file)) << "at the object's file:line:col: " << line;
  }
}

TEST(CheckPictures, ASoundThatIsNotThereIsRefusedAtTheFileThatNamesIt) {
  testing_support::TempDir copy;
  fs::copy(TOVI_DEFAULT_PACK, copy.path(),
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  // A file the pack leaves out comes from the built-in pack: the scene names one that is in
  // neither.
  const std::string start = copy.path() + "/scenes/Start.json";
  std::string text = testing_support::ReadFile(start);
  ASSERT_NE(text.find("\"sounds/theme.wav\""), std::string::npos);
  text.replace(text.find("\"sounds/theme.wav\""), 18, "\"sounds/themes.wav\"");
  testing_support::WriteFile(start, text);
  int status = -1;
  std::string out = Check(copy.path(), status);
  EXPECT_EQ(status, 1);
  EXPECT_NE(out.find("scenes/Start.json: the sound \"sounds/themes.wav\" (Start: Music): no file "
                     "\"sounds/themes.wav\" in " +
                     copy.path() + "\n"),
            std::string::npos)
      << out;
}

TEST(CheckPictures, ADamagedPngIsRefusedAtItsLevelsLine) {
  testing_support::TempDir copy;
  fs::copy(TOVI_DEFAULT_PACK, copy.path(),
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  // The first level with a picture of the pack's own shows a PNG whose header is whole and
  // whose data is not.
  content::DirectoryPackSource source(TOVI_DEFAULT_PACK);
  content::Diagnostics d;
  auto pack = content::ReadPack(source, d);
  const auto [category, number] = FirstPackPicture(*pack);
  std::string toml = testing_support::ReadFile(copy.path() + "/levels.toml");
  const std::string from = "picture = \"" + category->levels.at(number - 1).picture + "\"";
  auto at = toml.find(from);
  ASSERT_NE(at, std::string::npos);
  toml.replace(at, from.size(), "picture = \"pictures/broken.png\"");
  testing_support::WriteFile(copy.path() + "/levels.toml", toml);
  const char header[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x0a\0\0\0\x0a\x08\x06\0\0\0";
  testing_support::WriteFile(copy.path() + "/pictures/broken.png",
                             std::string(header, sizeof header - 1) + "not the rest of a PNG");
  int status = -1;
  std::string out = Check(copy.path(), status);
  EXPECT_EQ(status, 1);
  const auto lineNumber =
      std::count(toml.begin(), toml.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1;
  const std::string line = "levels.toml:" + std::to_string(lineNumber) +
                           ":11: the picture \"pictures/broken.png\" (" +
                           PictureObject(*category, number) +
                           ") cannot be drawn at 172 x 172 pixels: cannot be decoded: ";
  EXPECT_NE(out.find(line), std::string::npos) << out;
}

// Each case writes a text into a copy of the bundled pack; a letter no font of the window has is
// warned of at the text that writes it, the others pass.
TEST(CheckLetters, ALetterNoFontHasIsWarnedOfWhereItIsWritten) {
  struct Case {
    const char* name;
    const char* file;
    std::string from, to;
    int warnings;
    std::string warning;  // after the place
  };
  const std::string parrot = "\U0001F99C";
  const Case cases[] = {
      {"letters the fonts behind NanumGothic have", "levels.toml",
       "question = \"What is the capital of the country with this flag?\"",
       "question = \"São Tomé, Ærøskøbing or Đà Nẵng: which is a capital?\"", 0, ""},
      {"an emoji in a hint", "levels.toml", "\"It stands on the river Seine.\"",
       "\"It stands on the river Seine " + parrot + ".\"", 1,
       "hint 1 of level 1 of \"World Capitals\" writes \"" + parrot +
           "\" (U+1F99C), which no font of the window has (NanumGothic, then Noto Sans and its "
           "scripts): it would show as a box; write it another way"},
      {"an emoji in a scene's text", "scenes/Start.json", "\"text\": \"Play\"",
       "\"text\": \"Play " + parrot + "\"", 1,
       "the text writes \"" + parrot + "\" (U+1F99C), which no font of the window has"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir copy;
    fs::copy(TOVI_DEFAULT_PACK, copy.path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const std::string path = copy.path() + "/" + c.file;
    std::string text = testing_support::ReadFile(path);
    const std::size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, c.from.size(), c.to);
    testing_support::WriteFile(path, text);
    int status = -1;
    std::string out = Check(copy.path(), status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("0 error(s), " + std::to_string(c.warnings) + " warning(s)"),
              std::string::npos)
        << out;
    if (c.warnings == 0) continue;
    // At the line that writes it.
    const std::string line = std::to_string(std::count(text.begin(), text.begin() + at, '\n') + 1);
    EXPECT_NE(out.find(std::string(c.file) + ":" + line + ":"), std::string::npos) << out;
    EXPECT_NE(out.find(": warning: " + c.warning), std::string::npos) << out;
  }
}

}  // namespace
