// `tovi check` looks at a pack's scenes and pictures on several threads; what it finds comes in
// the order of the scenes and of the pictures' names, and a fault of a prefab is told once, at
// its first level in that order, whichever thread found it first.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;

// The check's output; its exit status is `expected` (a check whose threads raced under
// ThreadSanitizer ends otherwise).
std::string Check(const std::string& pack, int expected) {
  testing_support::ChildProcess check({TOVI_BINARY, "check", pack});
  std::string out = check.ReadAll();
  EXPECT_EQ(check.Wait(), expected) << out;
  return out;
}

// The lines of `out` that hold `part`, in order.
std::vector<std::string> LinesWith(const std::string& out, const std::string& part) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < out.size()) {
    std::size_t end = out.find('\n', at);
    if (end == std::string::npos) end = out.size();
    std::string line = out.substr(at, end - at);
    if (line.find(part) != std::string::npos) lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

// Sets the question of level `number` of the category titled `title`.
void SetQuestion(std::string& toml, const std::string& title, int number,
                 const std::string& question) {
  std::size_t at = toml.find("title = \"" + title + "\"");
  ASSERT_NE(at, std::string::npos) << title;
  for (int n = 0; n < number; ++n) {
    at = toml.find("\nquestion = \"", at + 1);
    ASSERT_NE(at, std::string::npos) << title << " " << number;
  }
  std::size_t end = toml.find('\n', at + 1);
  toml.replace(at + 1, end - at - 1, "question = \"" + question + "\"");
}

class CheckOrder : public ::testing::Test {
 protected:
  CheckOrder() {
    fs::copy(TOVI_DEFAULT_PACK, copy_.path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  testing_support::TempDir copy_;
};

TEST_F(CheckOrder, APrefabsOverflowIsToldOnceAtItsFirstLevelInTheOrderOfTheScenes) {
  std::string toml = testing_support::ReadFile(copy_.path() + "/levels.toml");
  std::string tooLong;
  for (int i = 0; i < 60; ++i)
    tooLong += "Which word of this far too long question is " + std::to_string(i) + "? ";
  // The last category's first page, a page of the first category past its first, and a level of
  // a category between them: the first category's page comes first.
  SetQuestion(toml, "Famous Landmarks", 1, tooLong);
  SetQuestion(toml, "World Capitals", 22, tooLong);
  SetQuestion(toml, "History", 3, tooLong);
  testing_support::WriteFile(copy_.path() + "/levels.toml", toml);
  const std::string out = Check(copy_.path(), 0);  // warnings only
  const std::vector<std::string> overflows = LinesWith(out, "units of height and its rect has");
  ASSERT_EQ(overflows.size(), 3u) << out;  // one at each text size
  const char* sizes[] = {"(level 22 of \"World Capitals\"); ",
                         "(level 22 of \"World Capitals\" at text size 125 %); ",
                         "(level 22 of \"World Capitals\" at text size 150 %); "};
  for (std::size_t k = 0; k < overflows.size(); ++k)
    EXPECT_NE(overflows[k].find(sizes[k]), std::string::npos) << overflows[k];
}

TEST_F(CheckOrder, PicturesThatCannotBeDrawnAreToldInTheOrderOfTheirNames) {
  std::vector<std::string> names;
  for (auto& entry : fs::directory_iterator(copy_.path() + "/pictures"))
    if (entry.path().extension() == ".svg") names.push_back(entry.path().filename().string());
  ASSERT_GE(names.size(), 8u);
  for (const auto& name : names)
    testing_support::WriteFile(
        copy_.path() + "/pictures/" + name,
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"3\" height=\"2\"/>");
  const std::string out = Check(copy_.path(), 1);
  const std::vector<std::string> refused =
      LinesWith(out, "draws nothing (every pixel is transparent)");
  ASSERT_EQ(refused.size(), names.size()) << out;
  std::vector<std::string> told;
  for (const auto& line : refused) {
    std::size_t from = line.find("the picture \"pictures/") + 22;
    told.push_back(line.substr(from, line.find('"', from) - from));
  }
  std::vector<std::string> sorted = told;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(told, sorted);
}

}  // namespace
