// A program run as a child process, for the tests and for bench's process probe: started with
// posix_spawn from its arguments, environment and working directory, each standard stream the
// caller's, /dev/null, a file or a pipe to the caller; its output read by lines, and its end
// waited for with the exit status and the resources it used.
#pragma once

#include <signal.h>
#include <sys/resource.h>  // Required for: rusage
#include <sys/types.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// Where one standard stream of a child goes.
struct Stream {
  enum class Kind { kInherited, kNull, kFile, kPipe };
  static Stream Inherited() { return {Kind::kInherited, {}}; }
  static Stream Null() { return {Kind::kNull, {}}; }
  // Input is read from the file; output replaces what the file held.
  static Stream File(std::string path) { return {Kind::kFile, std::move(path)}; }
  static Stream Pipe() { return {Kind::kPipe, {}}; }

  Kind kind;
  std::string path;
};

struct SpawnOptions {
  // "NAME=value" entries that replace those of the caller's environment ("NAME=" sets it empty).
  std::vector<std::string> env = {};
  std::string directory = {};  // the working directory; empty: the caller's
  // By default the caller talks to the child over its input and output.
  Stream input = Stream::Pipe();
  Stream output = Stream::Pipe();
  Stream errors = Stream::Inherited();
  // What the child gets when its ChildProcess goes while it runs: a program that cleans up
  // after itself (a display server) gets SIGTERM, and SIGKILL if it runs five seconds on.
  int stopSignal = SIGKILL;
  // In a process group of its own, Kill reaches whatever the child started too.
  bool ownProcessGroup = false;
};

// Which piped output a line came from.
enum class From { kOutput, kErrors };

class ChildProcess {
 public:
  // `argv[0]` is looked up on PATH unless it holds a '/'.
  explicit ChildProcess(std::vector<std::string> argv, SpawnOptions options = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return spawnError_ == 0; }
  // Why it did not start (an errno value); 0 when it did.
  int spawnError() const { return spawnError_; }
  pid_t pid() const { return pid_; }

  // To its piped input. A child that has ended raises SIGPIPE unless the caller ignores it.
  void Send(const std::string& text);
  // Its input ends: a program that reads to the end goes on to finish.
  void CloseInput();

  // The next line of its piped output, without the line break; false once the output has ended
  // with no whole line left.
  bool ReadLine(std::string& line);
  // Its output up to and including `marker`; what came when the output ended before it.
  std::string ReadUntil(const std::string& marker);
  // The rest of its output, up to its end or at most `seconds`.
  std::string ReadAll(double seconds = kForever);
  // Hands the lines of both piped outputs to `wanted` as they come, for at most `seconds`; true
  // as soon as it holds for one, false when the time is up or both outputs have ended.
  bool ReadLines(double seconds, const std::function<bool(From, const std::string&)>& wanted);

  // To the child, or to its whole group when it has one of its own.
  void Kill(int signal);
  // Whether it has ended (or never started), without waiting.
  bool Exited();
  // Waits at most `seconds` for its end, meanwhile reading its piped outputs so that a full
  // pipe cannot hold it up; false when it runs on.
  bool WaitFor(double seconds);
  // Waits for its end; its exit code as `exitCode` gives it.
  int Wait();

  // After its end: its exit code, or -1 when a signal ended it (or it never started).
  int exitCode() const { return exitCode_; }
  // The signal that ended it; 0 when it exited.
  int killedBy() const { return killedBy_; }
  // What it used, as wait4 gives it (ru_maxrss: its peak resident set in KiB).
  const rusage& usage() const { return usage_; }

  static constexpr double kForever = -1;

 private:
  struct Pipe {
    int fd = -1;
    std::string buffered;
  };
  // Reads what the open piped outputs hold, waiting at most `milliseconds` (-1: as long as it
  // takes) for something to come; false when none is open.
  bool Pump(int milliseconds);
  // Takes its end into exitCode_, killedBy_ and usage_; false while it runs on.
  bool Reap(bool block);

  pid_t pid_ = -1;
  bool ownGroup_ = false;
  int stopSignal_ = SIGKILL;
  int spawnError_ = 0;
  bool ended_ = false;
  int exitCode_ = -1;
  int killedBy_ = 0;
  rusage usage_{};
  int input_ = -1;
  Pipe output_, errors_;
};

}  // namespace testing_support
