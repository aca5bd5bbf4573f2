// The engine log: one line per message into whichever sink was set last.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/log.h"
#include "support/temp_dir.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Checks the engine log by giving it a sink, writing lines and reading back what that sink kept.
// Two tests read a capturing sink held in memory, and the last reads a real file in a temporary
// directory.
TEST(LogTest, ACapturingSinkGetsOneLinePerWrite) {
  engine::Log log;
  auto capture = std::make_shared<engine::CaptureLogSink>();
  log.SetSink(capture);
  log.Write("저장");
  // An empty message still counts as a line, so the sink holds three entries.
  log.Write("");
  log.Write("로드");
  // Lines leaves the entries in place, while Take hands them over and empties the sink, so the
  // order of these checks matters.
  EXPECT_THAT(capture->Lines(), ElementsAre("저장", "", "로드"));
  EXPECT_THAT(capture->Take(), ElementsAre("저장", "", "로드"));
  EXPECT_THAT(capture->Lines(), IsEmpty());
}

TEST(LogTest, SetSinkReplacesTheSinkForEveryLaterLine) {
  engine::Log log;
  auto first = std::make_shared<engine::CaptureLogSink>();
  auto second = std::make_shared<engine::CaptureLogSink>();
  log.SetSink(first);
  log.Write("one");
  log.SetSink(second);
  log.Write("two");
  EXPECT_THAT(first->Lines(), ElementsAre("one"));
  EXPECT_THAT(second->Lines(), ElementsAre("two"));
}

TEST(LogTest, TheProgramsLogFileGrowsAcrossRuns) {
  testing_support::TempDir dir;
  const std::string path = dir.path() + "/log.txt";
  for (const char* line : {"first run", "second run"}) {
    // The log and its sink die at the end of each pass, so the second pass opens a file that
    // already has content. Truncating on open would leave only "second run".
    engine::Log log;
    log.SetSink(std::make_shared<engine::StreamLogSink>(path));
    log.Write(line);
  }
  EXPECT_EQ(testing_support::ReadFile(path), "first run\nsecond run\n");
}

}  // namespace
