// `tovi pack new DIR` writes a pack that passes `tovi check` as it is and plays at once, and
// refuses to write over a directory that holds something.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "drive_client.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Runs the program with `arguments` and returns its exit status. The output is read to its end
// before the wait, so a long report cannot fill the pipe and leave both sides waiting.
int Tovi(std::vector<std::string> arguments, std::string* output = nullptr) {
  arguments.insert(arguments.begin(), TOVI_BINARY);
  testing_support::ChildProcess run(std::move(arguments));
  const std::string out = run.ReadAll();
  if (output) *output = out;
  return run.Wait();
}

TEST(PackNew, ItsPackPassesTheCheckAndPlays) {
  testing_support::TempDir dir;
  const std::string pack = dir.path() + "/quiz";
  ASSERT_EQ(Tovi({"pack", "new", pack}), 0);
  EXPECT_TRUE(fs::is_regular_file(pack + "/levels.toml"));
  const std::string readme = testing_support::ReadFile(pack + "/README");
  // Counts line breaks, so a README with a line more or less needs this number changed too.
  EXPECT_EQ(std::count(readme.begin(), readme.end(), '\n'), 5) << readme;

  std::string report;
  EXPECT_EQ(Tovi({"check", pack}, &report), 0) << report;
  EXPECT_NE(report.find(": good: 1 categories, 3 levels, "), std::string::npos) << report;
  // Checked apart from the exit status so that a warning in the new pack fails the test as well.
  EXPECT_TRUE(report.ends_with("; 0 error(s), 0 warning(s)\n")) << report;

  // The data directory sits beside the pack, not in it, so playing adds nothing to the pack's
  // files.
  testing_support::Drive drive(dir.path() + "/data", pack);
  drive.Press("Play");
  drive.Press("Categories/C_Level");
  drive.Press("Tiles/T1/Open", 1);
  // Tied to the first level that `pack new` writes; a new sample question there needs a new answer
  // here.
  drive.Answer(1, "lion");
  EXPECT_EQ(drive.Text("Feedback"), "That's the answer!");
  EXPECT_EQ(drive.Wait(), 0);
}

TEST(PackNew, ADirectoryThatHoldsSomethingIsLeftAlone) {
  testing_support::TempDir dir;
  // Any file will do: the refusal must not depend on a levels.toml being there already.
  testing_support::WriteFile(dir.path() + "/notes.txt", "mine");
  EXPECT_EQ(Tovi({"pack", "new", dir.path()}), 1);
  EXPECT_FALSE(fs::exists(dir.path() + "/levels.toml"));
  EXPECT_EQ(testing_support::ReadFile(dir.path() + "/notes.txt"), "mine");
}

}  // namespace
