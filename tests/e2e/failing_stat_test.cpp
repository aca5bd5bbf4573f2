// A stat that fails on a path the player gives (--data-dir, --pack) is told in one line and the
// program ends with a status; none of them is thrown out of the program as an abort. strace
// makes the n-th stat of the one path fail with EIO.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/child_process.h"
#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;

struct TracedRun {
  int status = -1;  // -1: ended by a signal
  std::string output;
};

// `tovi --data-dir DATA --pack PACK drive` on empty input, under strace, its error output after
// its standard output.
TracedRun Traced(const std::string& path, int nth, const std::string& data,
                 const std::string& pack) {
  // LeakSanitizer stops the process with ptrace at exit, which a traced process cannot do.
  testing_support::ChildProcess traced(
      {"/bin/sh",
       "-c",
       "ASAN_OPTIONS=detect_leaks=0 exec \"$0\" \"$@\" 2>&1 </dev/null",
       "strace",
       "-f",
       "-qq",
       "-o",
       "/dev/null",
       "-P",
       path,
       "-e",
       "trace=%%stat",
       "-e",
       "inject=%%stat:error=EIO:when=" + std::to_string(nth),
       TOVI_BINARY,
       "--data-dir",
       data,
       "--pack",
       pack,
       "drive"});
  TracedRun run;
  run.output = traced.ReadAll();
  run.status = traced.Wait();
  return run;
}

TEST(FailingStat, APathFromOutsideThatCannotBeAskedAboutIsToldInOneLine) {
  {
    testing_support::ChildProcess probe(
        {"/bin/sh", "-c", "exec strace -qq -o /dev/null true 2>&1"});
    std::string out = probe.ReadAll();
    if (probe.Wait() != 0) GTEST_SKIP() << "strace cannot trace here: " << out;
  }
  testing_support::TempDir data, pack;
  fs::copy(TOVI_DEFAULT_PACK, pack.path(),
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  struct Case {
    const char* name;
    std::string path;
    int nth;
    std::string firstLine;
  };
  const Case cases[] = {
      {"the data directory's first stat", data.path(), 1,
       "tovi: cannot use the data directory " + data.path() + ": Input/output error"},
      {"the data directory's second stat", data.path(), 2,
       "tovi: cannot use the data directory " + data.path() + ": Input/output error"},
      {"the pack's stat by the option's check", pack.path(), 1,
       "--pack: Directory does not exist: " + pack.path()},
      {"the pack's stat before it is opened", pack.path(), 2,
       "tovi: --pack " + pack.path() + ": Input/output error"},
      {"the pack's stat as it is listed", pack.path(), 3,
       pack.path() + ": no levels.toml in the pack"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TracedRun run = Traced(c.path, c.nth, data.path(), pack.path());
    EXPECT_NE(run.status, -1) << "ended by a signal:\n" << run.output;
    EXPECT_NE(run.status, 0) << run.output;
    EXPECT_EQ(run.output.substr(0, run.output.find('\n')), c.firstLine) << run.output;
    EXPECT_EQ(run.output.find("terminate called"), std::string::npos) << run.output;
  }
}

}  // namespace
