// `tovi check` draws every picture of a pack: the bundled pack passes with each one verified,
// and a damaged picture is refused at the line of the level that shows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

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

TEST(CheckPictures, TheBundledPackPassesWithEveryPictureDrawn) {
  int status = -1;
  std::string out = Check(TOVI_DEFAULT_PACK, status);
  EXPECT_EQ(status, 0) << out;
  std::size_t files = 0;
  for (auto& entry : fs::directory_iterator(std::string(TOVI_DEFAULT_PACK) + "/pictures"))
    files += entry.path().extension() == ".svg" || entry.path().extension() == ".png";
  EXPECT_NE(out.find(", " + std::to_string(files) + " pictures; 0 error(s)"), std::string::npos)
      << out;
}

TEST(CheckPictures, ADamagedPictureIsRefusedAtItsLevelsLine) {
  content::DirectoryPackSource source(TOVI_DEFAULT_PACK);
  content::Diagnostics d;
  auto pack = content::ReadPack(source, d);
  const content::AuthoredLevel& level = pack->CategoryByPrefix("Level")->levels.at(0);
  const std::string at = "levels.toml:" + std::to_string(level.pictureWhere.line) + ":" +
                         std::to_string(level.pictureWhere.column) + ": the picture \"" +
                         level.picture + "\" (Level: Levels/L1/Picture) ";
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

TEST(CheckPictures, ASoundThatIsNotThereIsRefusedAtTheFileThatNamesIt) {
  testing_support::TempDir copy;
  fs::copy(TOVI_DEFAULT_PACK, copy.path(),
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  fs::remove(copy.path() + "/sounds/theme.wav");
  int status = -1;
  std::string out = Check(copy.path(), status);
  EXPECT_EQ(status, 1);
  EXPECT_NE(out.find("scenes/Start.json: the sound \"sounds/theme.wav\" (Start: Music): no file "
                     "\"sounds/theme.wav\" in " +
                     copy.path() + "\n"),
            std::string::npos)
      << out;
}

TEST(CheckPictures, ADamagedPngIsRefusedAtItsLevelsLine) {
  testing_support::TempDir copy;
  fs::copy(TOVI_DEFAULT_PACK, copy.path(),
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  // The first level shows a PNG whose header is whole and whose data is not.
  std::string toml = testing_support::ReadFile(copy.path() + "/levels.toml");
  const std::string from = "picture = \"pictures/flag_france.svg\"";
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
  const auto number =
      std::count(toml.begin(), toml.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1;
  const std::string line = "levels.toml:" + std::to_string(number) +
                           ":11: the picture \"pictures/broken.png\" (Level: Levels/L1/Picture) "
                           "cannot be drawn at 172 x 172 pixels: cannot be decoded: ";
  EXPECT_NE(out.find(line), std::string::npos) << out;
}

}  // namespace
