// The save sequence as the kernel sees it: strace watches the save harness, and each case
// compares the system calls on the save directory, the log lines and the printed values with
// the one order that keeps a save whole and the save file in place: open the save directory
// (never through a link), write the temporary file, fsync it, close it, give a good save file a
// second name and rename that over its previous copy, rename the temporary file over the save
// file, fsync the directory, and only then log "저장". Every file is named relative to the
// directory's descriptor. Failures are injected by strace (EINTR, ENOSPC, EIO) or by a file size
// limit (a short write).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>

#include "support/child_process.h"
#include "support/game_fixture.h"

namespace {

using Events = std::vector<std::string>;

Events operator+(Events a, const Events& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// What a save finds at the save file's name: nothing; the good save it knows from the last load
// or save, which it looks at through an open of its own without reading; or one it reads.
enum class Found { Nothing, KnownSave, SaveToRead };

// The calls of one save of `bytes` bytes. A good save file becomes the previous copy by a second
// name made beside it and renamed over the old copy, so that it never leaves its own name.
Events Save(std::size_t bytes, Found found) {
  const std::string main = "SaveFile.txt", temporary = main + ".tmp";
  const std::string n = std::to_string(bytes);
  Events events = {"open-dir Saves"};
  if (found == Found::Nothing)
    events.push_back("open-r " + main + " -> ENOENT");
  else
    events = events + Events{"open-r " + main, "close " + main};
  events = events + Events{"open-w " + temporary, "write " + temporary + " " + n + "=" + n,
                           "fsync " + temporary, "close " + temporary};
  if (found != Found::Nothing)
    events = events + Events{"link " + main + " " + main + ".bak.tmp",
                             "rename " + main + ".bak.tmp " + main + ".bak"};
  return events + Events{"rename " + temporary + " " + main, "fsync Saves", "close Saves"};
}

// strace prints strings with C escapes (-x: \xNN for bytes outside ASCII).
std::string Unescape(std::string_view quoted) {
  std::string out;
  for (std::size_t i = 0; i < quoted.size(); ++i) {
    char c = quoted[i];
    if (c != '\\' || i + 1 == quoted.size()) {
      out += c;
      continue;
    }
    char e = quoted[++i];
    if (e == 'x' && i + 2 < quoted.size()) {
      out += static_cast<char>(std::stoi(std::string(quoted.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else if (e >= '0' && e <= '7') {
      std::size_t end = i;
      while (end < quoted.size() && end < i + 3 && quoted[end] >= '0' && quoted[end] <= '7') ++end;
      out += static_cast<char>(std::stoi(std::string(quoted.substr(i, end - i)), nullptr, 8));
      i = end - 1;
    } else {
      out += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
    }
  }
  return out;
}

std::vector<std::string> QuotedStrings(const std::string& arguments) {
  std::vector<std::string> found;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i] != '"') continue;
    std::size_t end = i + 1;
    while (end < arguments.size() && arguments[end] != '"') end += arguments[end] == '\\' ? 2 : 1;
    found.push_back(Unescape(std::string_view(arguments).substr(i + 1, end - i - 1)));
    i = end;
  }
  return found;
}

// A temporary file's name carries twelve random letters and digits; the events name it
// without them, so that one run compares with another.
std::string WithoutRandomPart(const std::string& text) {
  static const std::regex kRandom(R"(\.[A-Za-z0-9]{12}\.tmp)");
  return std::regex_replace(text, kRandom, ".tmp");
}

std::string BaseName(const std::string& path) {
  return WithoutRandomPart(path.substr(path.find_last_of('/') + 1));
}

struct Trace {
  Events events;                 // on the save directory, plus log lines and printed values
  std::vector<std::string> log;  // the whole log lines
};

// The paths a call names: each string argument, taken relative to the directory descriptor
// before it (strace -y prints it as "3</path>") unless it is absolute.
std::vector<std::string> NamedPaths(const std::string& arguments) {
  static const std::regex kFd(R"(^(\d+)<([^>]*)>)");
  std::vector<std::string> paths;
  std::string directory;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::smatch fd;
    const std::string rest = arguments.substr(i, 512);
    if ((i == 0 || arguments[i - 1] == ' ') && std::regex_search(rest, fd, kFd)) {
      directory = fd[2];
      i += fd[0].length() - 1;
      continue;
    }
    if (arguments.compare(i, 8, "AT_FDCWD") == 0) directory.clear();
    if (arguments[i] != '"') continue;
    std::size_t end = i + 1;
    while (end < arguments.size() && arguments[end] != '"') end += arguments[end] == '\\' ? 2 : 1;
    std::string name = Unescape(std::string_view(arguments).substr(i + 1, end - i - 1));
    paths.push_back(name.starts_with("/") || directory.empty() ? name : directory + "/" + name);
    directory.clear();
    i = end;
  }
  return paths;
}

// Reduces an strace log to what happened under `directory`, on the log (stderr) and on stdout.
Trace ReadTrace(const std::string& traceText, const std::string& directory) {
  static const std::regex kCall(
      R"(^(?:\d+ +)?([a-z0-9_]+)\((.*)\) += (-?\d+)(?:<[^>]*>)?(?: (E[A-Z0-9]+))?)");
  static const std::regex kFd(R"(^(\d+)<([^>]*)>)");
  Trace trace;
  std::istringstream lines(traceText);
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (!std::regex_search(line, m, kCall)) continue;
    const std::string call = m[1], arguments = m[2], error = m[4];
    const std::string failure = std::stol(m[3]) < 0 ? " -> " + error : "";
    std::smatch fd;
    const bool onFd = std::regex_search(arguments, fd, kFd);
    const std::string fdPath = onFd ? fd[2].str() : "";
    auto strings = QuotedStrings(arguments);
    auto paths = NamedPaths(arguments);
    auto under = [&](const std::string& path) { return path.rfind(directory, 0) == 0; };

    if (call == "write" && onFd && (fd[1] == "1" || fd[1] == "2")) {
      std::string text = strings.empty() ? "" : strings[0];
      if (!text.empty() && text.back() == '\n') text.pop_back();
      if (fd[1] == "1") {
        trace.events.push_back("print " + text);
      } else {
        trace.log.push_back(WithoutRandomPart(text));
        trace.events.push_back("log " + text.substr(0, text.find(':')));
      }
    } else if (call == "write" && under(fdPath)) {
      std::string requested = arguments.substr(arguments.find_last_of(' ') + 1);
      trace.events.push_back("write " + BaseName(fdPath) + " " + requested +
                             (failure.empty() ? "=" + m[3].str() : failure));
    } else if ((call == "fsync" || call == "close") && under(fdPath)) {
      trace.events.push_back(call + " " + BaseName(fdPath) + failure);
    } else if (call == "openat" && !paths.empty() && under(paths[0])) {
      const char* kind = arguments.find("O_DIRECTORY") != std::string::npos ? "open-dir "
                         : arguments.find("O_WRONLY") != std::string::npos  ? "open-w "
                                                                            : "open-r ";
      // A file is only ever created new, no name is ever followed as a link, and every name is
      // opened relative to its directory's descriptor.
      const bool exclusive = arguments.find("O_EXCL") != std::string::npos;
      const bool noFollow = arguments.find("O_NOFOLLOW") != std::string::npos;
      const bool relative = !strings.empty() && !strings[0].starts_with("/");
      std::string unsafe;
      if (std::string(kind) == "open-w " && !exclusive) unsafe += " without O_EXCL";
      if (!noFollow) unsafe += " without O_NOFOLLOW";
      if (!relative) unsafe += " by its whole path";
      trace.events.push_back(kind + BaseName(paths[0]) + unsafe + failure);
    } else if ((call.rfind("rename", 0) == 0 || call.rfind("link", 0) == 0) && paths.size() == 2 &&
               under(paths[0])) {
      trace.events.push_back((call.rfind("link", 0) == 0 ? "link " : "rename ") +
                             BaseName(paths[0]) + " " + BaseName(paths[1]) + failure);
    } else if (call.rfind("unlink", 0) == 0 && !paths.empty() && under(paths[0])) {
      trace.events.push_back("unlink " + BaseName(paths[0]) + failure);
    }
  }
  return trace;
}

// A failure strace injects into the first call of `syscall` on `file`.
struct Injection {
  std::string syscall;  // none when empty
  std::string error;
  std::string file;
};

struct SequenceCase {
  const char* name;
  bool goodFileFirst;  // a save file with 1234 coins before the run
  Injection inject;
  std::vector<std::string> harness;  // options before the data directory
  std::vector<std::int32_t> saves;   // the coin counts saved in turn
  Events expected;
  std::vector<std::string> failureMentions;  // what the "save failed" line must name
  std::int32_t savedAtEnd;                   // the coins in the save file afterwards; 0: no file
};

class SaveSequenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::TempDir scratch;
    const std::string err = scratch.path() + "/strace.err";
    testing_support::ChildProcess probe({"strace", "-qq", "-o", "/dev/null", "true"},
                                        {.errors = testing_support::Stream::File(err)});
    if (!probe.started())
      GTEST_SKIP() << "strace is not installed: " << strerror(probe.spawnError());
    if (probe.Wait() != 0)
      GTEST_SKIP() << "strace cannot trace here (is ptrace permitted?): "
                   << testing_support::ReadFile(err);
  }

  static game::SaveRecord Record(std::int32_t meso) {
    game::SaveRecord record = game::CaptureState(game::GameState());
    record.meso = meso;
    return record;
  }
  static std::size_t Size(std::int32_t meso) { return game::EncodeSave(Record(meso)).size(); }

  struct Run {
    std::unique_ptr<testing_support::TempDir> data;
    std::string trace;
    int status = -1;  // the harness's exit code
  };

  // The harness saving the case's coin counts under strace, in a data directory of its own.
  static Run RunTraced(const SequenceCase& c, const std::string& inject) {
    Run run;
    run.data = std::make_unique<testing_support::TempDir>();
    const std::string saves = run.data->path() + "/Saves";
    if (c.goodFileFirst)
      testing_support::WriteFile(saves + "/SaveFile.txt", game::EncodeSave(Record(1234)));
    else
      std::filesystem::create_directories(saves);
    const std::string traceFile = run.data->path() + "/trace";
    std::vector<std::string> argv = {
        "strace",
        "-f",
        "-qq",
        "-y",
        "-x",
        "-s",
        "512",
        "-o",
        traceFile,
        "-e",
        "trace=openat,write,fsync,close,rename,renameat,renameat2,link,linkat,unlink,unlinkat"};
    if (!inject.empty()) argv.insert(argv.end(), {"-e", inject});
    argv.push_back(TOVI_SAVE_HARNESS);
    argv.insert(argv.end(), c.harness.begin(), c.harness.end());
    argv.insert(argv.end(), {run.data->path(), "save"});
    for (auto meso : c.saves) argv.push_back(std::to_string(meso));
    // LeakSanitizer stops the process with ptrace at exit, which a traced process cannot do.
    testing_support::ChildProcess traced(
        argv, {.env = {"ASAN_OPTIONS=detect_leaks=0"}, .errors = testing_support::Stream::Null()});
    if (!traced.started()) return run;
    run.status = traced.Wait();  // the harness's output is read and dropped meanwhile
    run.trace = testing_support::ReadFile(traceFile);
    return run;
  }
};

TEST_F(SaveSequenceTest, EachSaveWritesSyncsRenamesSyncsThenLogs) {
  const std::string main = "SaveFile.txt";
  // Every load lists the save directory first (through a copy of its descriptor), for temporary
  // files an interrupted save left.
  const Events list = {"open-dir Saves", "close Saves"};
  const Events loadNothing = list + Events{"open-r " + main + " -> ENOENT", "close Saves"};
  const Events load = list + Events{"open-r " + main, "close " + main, "close Saves", "log 로드"};
  const std::size_t first = Size(4242), second = Size(4343);
  const std::string tmp = main + ".tmp";
  const std::string f = std::to_string(first);
  // The start of a save that stops before the previous copy: the save file read or looked at.
  const Events opening = {"open-dir Saves", "open-r " + main, "close " + main, "open-w " + tmp};

  const SequenceCase cases[] = {
      {"first save into an empty directory",
       false,
       {},
       {},
       {4242},
       loadNothing + Save(first, Found::Nothing) + Events{"log 저장", "print 4242"},
       {},
       4242},
      {"a save over a good file keeps it as the previous copy",
       true,
       {},
       {},
       {4242},
       load + Save(first, Found::KnownSave) + Events{"log 저장", "print 4242"},
       {},
       4242},
      {"an interrupted write is retried",
       false,
       {"write", "EINTR", tmp},
       {},
       {4242},
       loadNothing + Events{"open-dir Saves", "open-r " + main + " -> ENOENT", "open-w " + tmp,
                            "write " + tmp + " " + f + " -> EINTR",
                            "write " + tmp + " " + f + "=" + f, "fsync " + tmp, "close " + tmp,
                            "rename " + tmp + " " + main, "fsync Saves", "close Saves", "log 저장",
                            "print 4242"},
       {},
       4242},
      {"a short write goes on from where it stopped",
       false,
       {},
       {"--file-size-limit", "100"},
       {4242},
       loadNothing + Events{"open-dir Saves", "open-r " + main + " -> ENOENT", "open-w " + tmp,
                            "write " + tmp + " " + f + "=100",
                            "write " + tmp + " " + std::to_string(first - 100) + " -> EFBIG",
                            "close " + tmp, "unlink " + tmp, "close Saves", "log save failed"},
       {tmp, "File too large"},
       0},
      {"a failed write keeps the old file and the next save goes through",
       true,
       {"write", "ENOSPC", tmp},
       {},
       {4242, 4343},
       load + opening +
           Events{"write " + tmp + " " + f + " -> ENOSPC", "close " + tmp, "unlink " + tmp,
                  "close Saves", "log save failed"} +
           Save(second, Found::SaveToRead) + Events{"log 저장", "print 4343"},
       {tmp, "No space left on device"},
       4343},
      {"a failed fsync keeps the old file and the next save goes through",
       true,
       {"fsync", "EIO", tmp},
       {},
       {4242, 4343},
       load + opening +
           Events{"write " + tmp + " " + f + "=" + f, "fsync " + tmp + " -> EIO", "close " + tmp,
                  "unlink " + tmp, "close Saves", "log save failed"} +
           Save(second, Found::SaveToRead) + Events{"log 저장", "print 4343"},
       {tmp, "Input/output error"},
       4343},
      {"a failed directory fsync is reported and the next save goes through",
       true,
       {"fsync", "EIO", "Saves"},
       {},
       {4242, 4343},
       [&] {
         Events unsynced = Save(first, Found::KnownSave);
         unsynced[unsynced.size() - 2] += " -> EIO";
         return load + unsynced + Events{"log save failed"} + Save(second, Found::SaveToRead) +
                Events{"log 저장", "print 4343"};
       }(),
       {"Saves", "Input/output error"},
       4343},
  };

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string inject;
    if (!c.inject.syscall.empty()) {
      // strace counts every call of the syscall, and the sanitizers make calls of their own:
      // a run without the fault tells which call is the first on the file.
      Run dry = RunTraced(c, "");
      ASSERT_EQ(dry.status, 0);
      int ordinal = 0;
      bool found = false;
      std::istringstream lines(dry.trace);
      for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, std::regex(R"(^(?:\d+ +)?([a-z0-9_]+)\(\d+<([^>]*)>)")))
          continue;
        if (m[1] != c.inject.syscall) continue;
        ++ordinal;
        found = BaseName(m[2]) == c.inject.file;
        if (found) break;
      }
      ASSERT_TRUE(found) << "no " << c.inject.syscall << " on " << c.inject.file;
      inject = "inject=" + c.inject.syscall + ":error=" + c.inject.error +
               ":when=" + std::to_string(ordinal);
    }
    Run run = RunTraced(c, inject);
    ASSERT_EQ(run.status, 0);
    const std::string saves = run.data->path() + "/Saves";

    Trace trace = ReadTrace(run.trace, saves);
    EXPECT_EQ(trace.events, c.expected);
    for (const auto& mention : c.failureMentions) {
      bool named = false;
      for (const auto& line : trace.log)
        named |= line.rfind("save failed: ", 0) == 0 && line.find(mention) != std::string::npos;
      EXPECT_TRUE(named) << "no \"save failed\" line names " << mention;
    }
    for (const auto& entry : std::filesystem::directory_iterator(saves))
      EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    if (c.savedAtEnd == 0) {
      EXPECT_FALSE(std::filesystem::exists(saves + "/SaveFile.txt"));
    } else {
      game::SaveRecord saved;
      ASSERT_EQ(game::DecodeSave(testing_support::ReadFile(saves + "/SaveFile.txt"), saved), "");
      EXPECT_EQ(saved.meso, c.savedAtEnd);
    }
  }
}

}  // namespace
