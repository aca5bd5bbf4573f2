// App services on disk: the preference store's file and the atomic replace that writes it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/files.h"
#include "engine/prefs.h"
#include "support/temp_dir.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing_support::ReadFile;
using testing_support::WriteFile;

// Runs the atomic file replace and the preference store against a real temporary directory, so the
// checks look at what is left on disk. The fixture opens that directory as the data root and sends
// log lines to a capture sink, which the tests read to count messages. Failed replaces come from a
// file system subclass that breaks one chosen step and leaves the others real. Tests of saved
// preferences write through one store or engine and read through a second on the same file, so a
// value held only in memory would not pass.
enum class FailAt { Open, Write, Sync, Close, Rename };

// The real file system with one step of the atomic replace made to fail.
class FailingFileSystem : public engine::PosixFileSystem {
 public:
  explicit FailingFileSystem(FailAt step) : step_(step) {}

  engine::Status OpenForWrite(const engine::Directory& directory, const std::string& name,
                              int& fd) override {
    // Returns before the real open, so no descriptor exists and fd keeps the caller's value.
    if (step_ == FailAt::Open) return engine::Status::Fail("no space left");
    return PosixFileSystem::OpenForWrite(directory, name, fd);
  }
  engine::Status WriteAll(int fd, std::string_view data) override {
    // For "new content", 11 bytes, the failing path writes 11 / 2 = 5 bytes, "new c", and then
    // reports failure whatever the real write returned.
    if (step_ != FailAt::Write) return PosixFileSystem::WriteAll(fd, data);
    // A write that stops halfway leaves a partial temporary file behind.
    PosixFileSystem::WriteAll(fd, data.substr(0, data.size() / 2));
    return engine::Status::Fail("write failed");
  }
  engine::Status Sync(int fd) override {
    if (step_ == FailAt::Sync) return engine::Status::Fail("fsync failed");
    return PosixFileSystem::Sync(fd);
  }
  engine::Status Close(int fd) override {
    // The real close runs even when a failure is to be reported; otherwise the descriptor would
    // leak.
    engine::Status closed = PosixFileSystem::Close(fd);
    if (step_ == FailAt::Close) return engine::Status::Fail("close failed");
    return closed;
  }
  engine::Status Rename(const engine::Directory& directory, const std::string& from,
                        const std::string& to) override {
    // The real rename is skipped, so the target keeps its old content and the source name is still
    // there for the caller to remove.
    if (step_ == FailAt::Rename) return engine::Status::Fail("rename failed");
    return PosixFileSystem::Rename(directory, from, to);
  }

 private:
  FailAt step_;
};

// Directory iteration has no specified order, so an ordered match on the result is reliable only
// while at most one entry is expected.
std::vector<std::string> Names(const std::string& directory) {
  std::vector<std::string> names;
  for (auto& entry : std::filesystem::directory_iterator(directory))
    names.push_back(entry.path().filename().string());
  return names;
}

class ServicesTest : public ::testing::Test {
 protected:
  // Member initialisers run before this body, so capture_ is set although it is declared last. A
  // constructor cannot use ASSERT_TRUE, which returns from the function, hence EXPECT_TRUE.
  ServicesTest() {
    log_.SetSink(capture_);
    EXPECT_TRUE(fs_.OpenDataDirectory(dir_.path()));
  }
  std::string PrefsPath() const { return dir_.path() + "/prefs.json"; }
  static constexpr const char* kPrefs = "prefs.json";

  // Declared first and so destroyed last, after the file system that opened it.
  testing_support::TempDir dir_;
  engine::PosixFileSystem fs_;
  engine::Log log_;
  std::shared_ptr<engine::CaptureLogSink> capture_ = std::make_shared<engine::CaptureLogSink>();
};

TEST_F(ServicesTest, ReplaceFileAtomicallyWritesTheNewContentAndLeavesNoTemporaryFile) {
  const std::string path = dir_.path() + "/save.txt";
  WriteFile(path, "old");
  ASSERT_TRUE(engine::ReplaceFileAtomically(fs_, fs_.Root(), "save.txt", "new content"));
  EXPECT_EQ(ReadFile(path), "new content");
  // Matching the whole listing catches a leftover temporary file under any name.
  EXPECT_THAT(Names(dir_.path()), ElementsAre("save.txt"));
}

struct FailCase {
  const char* name;
  FailAt step;
};

TEST_F(ServicesTest, AFailedReplaceKeepsTheOldContentAndRemovesItsTemporaryFile) {
  const FailCase cases[] = {
      {"open", FailAt::Open},   {"write", FailAt::Write},   {"sync", FailAt::Sync},
      {"close", FailAt::Close}, {"rename", FailAt::Rename},
  };
  const std::string path = dir_.path() + "/save.txt";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each round starts from "old" again, so one round's result cannot affect the next.
    WriteFile(path, "old");
    FailingFileSystem failing(c.step);
    ASSERT_TRUE(failing.OpenDataDirectory(dir_.path()));
    engine::Status status =
        engine::ReplaceFileAtomically(failing, failing.Root(), "save.txt", "new content");
    EXPECT_FALSE(status.ok);
    EXPECT_THAT(status.error, Not(IsEmpty()));
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_THAT(Names(dir_.path()), ElementsAre("save.txt"));
  }
}

TEST_F(ServicesTest, AReplaceIntoAMissingDirectoryFailsAndCreatesNothing) {
  EXPECT_FALSE(engine::OpenedDirectory(fs_, "Missing").status());
  // A directory removed while it is open takes no file either.
  std::filesystem::create_directories(dir_.path() + "/Missing");
  engine::OpenedDirectory gone(fs_, "Missing");
  ASSERT_TRUE(gone.status());
  // POSIX lets an open directory be removed: the handle stays valid, but no new entry can be
  // created through it.
  std::filesystem::remove(dir_.path() + "/Missing");
  engine::Status status = engine::ReplaceFileAtomically(fs_, gone.get(), "save.txt", "new content");
  EXPECT_FALSE(status.ok);
  EXPECT_THAT(status.error, HasSubstr(dir_.path() + "/Missing/"));
  EXPECT_FALSE(std::filesystem::exists(dir_.path() + "/Missing"));
  EXPECT_THAT(Names(dir_.path()), IsEmpty());
}

TEST_F(ServicesTest, PreferencesRoundTripThroughTheirFile) {
  {
    engine::PreferenceStore prefs(fs_, log_, kPrefs);
    EXPECT_FALSE(prefs.HasKey("Level"));
    prefs.SetInt("Level", 3);
    prefs.SetInt("Level", 4);
    // The 32-bit limits show up a lossy number path: a float would turn 2147483647 into
    // 2147483648.
    prefs.SetInt("low", INT32_MIN);
    prefs.SetInt("high", INT32_MAX);
    prefs.SetInt("키", -1);
  }
  engine::PreferenceStore again(fs_, log_, kPrefs);
  EXPECT_TRUE(again.HasKey("Level"));
  EXPECT_EQ(again.GetInt("Level"), 4);
  EXPECT_EQ(again.GetInt("low"), INT32_MIN);
  EXPECT_EQ(again.GetInt("high"), INT32_MAX);
  EXPECT_EQ(again.GetInt("키"), -1);
  EXPECT_FALSE(again.HasKey("absent"));
  EXPECT_EQ(again.GetInt("absent", 9), 9);
  EXPECT_THAT(Names(dir_.path()), ElementsAre("prefs.json"));
  // Covers the first store too, which found no file: a missing file is not reported as damage.
  EXPECT_THAT(capture_->Lines(), IsEmpty());
}

TEST_F(ServicesTest, TheEnginesPreferencesLiveInItsDataDirectory) {
  {
    engine::Engine engine;
    engine.SetDataDirectory(dir_.path());
    engine.prefs().SetInt("Sound", 1);
    EXPECT_TRUE(engine.prefs().kept());
  }
  EXPECT_THAT(Names(dir_.path()), ElementsAre("prefs.json"));
  engine::Engine next;
  next.SetDataDirectory(dir_.path());
  EXPECT_EQ(next.prefs().GetInt("Sound"), 1);
}

// Nothing is read or written outside the data directory, the current directory included.
TEST_F(ServicesTest, AnEngineWithoutADataDirectoryHasNoPreferenceFile) {
  // Compared before and after, since the working directory may already hold a file of this name.
  const bool before = std::filesystem::exists("prefs.json");
  engine::Engine engine;
  engine.prefs().SetInt("Sound", 1);
  EXPECT_EQ(engine.prefs().GetInt("Sound"), 1);
  EXPECT_FALSE(engine.prefs().kept());
  EXPECT_EQ(std::filesystem::exists("prefs.json"), before);
}

struct DamagedCase {
  const char* name;
  // A std::string because one case contains a zero byte: its explicit length of 4 keeps all the
  // bytes, where a C string would end after two.
  std::string contents;
};

TEST_F(ServicesTest, ADamagedPreferencesFileLogsOneLineAndTheStoreStartsEmpty) {
  // "[3]" and "3" are valid JSON but not objects, so parsing without error is not enough for a
  // file to be accepted.
  const DamagedCase cases[] = {
      {"empty", ""},           {"cut short", R"({"Level": 3)"},
      {"not JSON", "Level=3"}, {"an array", "[3]"},
      {"a bare number", "3"},  {"bytes that are not text", std::string("\xff\xfe\x00\x01", 4)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(PrefsPath(), c.contents);
    engine::PreferenceStore prefs(fs_, log_, kPrefs);
    auto lines = capture_->Take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], HasSubstr(PrefsPath()));
    EXPECT_FALSE(prefs.HasKey("Level"));

    // The next change writes a sound file in its place.
    prefs.SetInt("Level", 5);
    // The first store is still alive here, so the value must have reached the file during SetInt,
    // not on destruction.
    engine::PreferenceStore again(fs_, log_, kPrefs);
    EXPECT_EQ(again.GetInt("Level"), 5);
    EXPECT_THAT(capture_->Take(), IsEmpty());
  }
}

TEST_F(ServicesTest, APreferenceThatCannotBeWrittenLogsOneLineAndStaysInMemory) {
  // A directory in the file's place: no file can be renamed over it.
  std::filesystem::create_directories(PrefsPath() + "/in the way");
  engine::PreferenceStore prefs(fs_, log_, kPrefs);
  // Drops whatever opening the store logged, so the single line counted below comes from SetInt
  // alone.
  capture_->Take();
  prefs.SetInt("Level", 5);
  auto lines = capture_->Take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_THAT(lines[0], HasSubstr(PrefsPath()));
  EXPECT_EQ(prefs.GetInt("Level"), 5);
}

}  // namespace
