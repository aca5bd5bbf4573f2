/*
 * Starts a program with posix_spawnp, wires its standard streams, then reads its piped outputs and
 * collects its end. The constructor leaves the caller's pipe ends in input_, output_ and errors_,
 * where a descriptor of -1 means no pipe or one already closed. The reading calls and WaitFor go
 * through Pump, which moves bytes from the pipes into the two buffers, so output read while
 * waiting for the end can still be taken afterwards. Reap alone collects the exit status, and its
 * ended_ flag keeps later calls from waiting on or signalling that process id again.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <string_view>
#include <thread>
#include <utility>

extern char** environ;

namespace testing_support {
namespace {

using Clock = std::chrono::steady_clock;

// A time limit given in seconds, where ChildProcess::kForever (any negative) is none.
class Deadline {
 public:
  explicit Deadline(double seconds)
      : forever_(seconds < 0),
        end_(Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                std::chrono::duration<double>(forever_ ? 0 : seconds))) {}
  bool Passed() const { return !forever_ && Clock::now() >= end_; }
  // What is left, in whole milliseconds rounded up, at most `cap`; -1 for no limit and no cap.
  int Milliseconds(int cap = -1) const {
    if (forever_) return cap;
    double left = std::chrono::duration<double, std::milli>(end_ - Clock::now()).count();
    // Rounding up keeps a remainder such as 0.3 ms from becoming a zero timeout, which would make
    // the callers' loops spin until the deadline.
    int ms = static_cast<int>(std::ceil(std::max(left, 0.0)));
    return cap < 0 ? ms : std::min(ms, cap);
  }

 private:
  // Declared before end_ because end_'s initializer reads it, and members are initialized in
  // declaration order.
  bool forever_;
  Clock::time_point end_;
};

// The caller's environment with each of `replacements` in place of the entry of its name.
std::vector<std::string> Environment(const std::vector<std::string>& replacements) {
  auto name = [](std::string_view entry) { return entry.substr(0, entry.find('=')); };
  std::vector<std::string> entries = replacements;
  for (char** e = environ; *e; ++e) {
    // Whole names are compared, so "PATH=/bin" replaces the PATH entry but leaves one named PATHS.
    bool replaced = std::any_of(replacements.begin(), replacements.end(),
                                [&](const std::string& mine) { return name(mine) == name(*e); });
    if (!replaced) entries.emplace_back(*e);
  }
  return entries;
}

// The null-ended array that argv and envp need. It points into `strings`, which must stay alive
// and unchanged until the spawn is done.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (auto& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Takes the first whole line out of `buffered`; false when it holds none.
bool TakeLine(std::string& buffered, std::string& line) {
  std::size_t end = buffered.find('\n');
  if (end == std::string::npos) return false;
  line = buffered.substr(0, end);
  buffered.erase(0, end + 1);
  return true;
}

// Resetting to -1 makes a second close harmless and tells the other methods that this end is gone.
void Close(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

ChildProcess::ChildProcess(std::vector<std::string> argv, SpawnOptions options)
    : ownGroup_(options.ownProcessGroup), stopSignal_(options.stopSignal) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // If the caller kept the write end of an output pipe, reading that pipe would never reach its
  // end.
  std::vector<int> childEnds;  // the caller's copies go once the child has its own
  auto place = [&](const Stream& stream, int target, int& callerEnd) {
    const bool reads = target == STDIN_FILENO;
    switch (stream.kind) {
      case Stream::Kind::kInherited:
        return true;
      case Stream::Kind::kNull:
        posix_spawn_file_actions_addopen(&actions, target, "/dev/null", reads ? O_RDONLY : O_WRONLY,
                                         0);
        return true;
      case Stream::Kind::kFile:
        posix_spawn_file_actions_addopen(&actions, target, stream.path.c_str(),
                                         reads ? O_RDONLY : O_WRONLY | O_CREAT | O_TRUNC, 0644);
        return true;
      case Stream::Kind::kPipe: {
        // Close-on-exec, so that no other child holds an end open; dup2 clears it in this one.
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return false;
        callerEnd = reads ? fds[1] : fds[0];
        childEnds.push_back(reads ? fds[0] : fds[1]);
        posix_spawn_file_actions_adddup2(&actions, childEnds.back(), target);
        return true;
      }
    }
    return false;
  };
  // The first pipe that fails stops the rest, and its errno then keeps the spawn below from
  // running.
  if (!place(options.input, STDIN_FILENO, input_) ||
      !place(options.output, STDOUT_FILENO, output_.fd) ||
      !place(options.errors, STDERR_FILENO, errors_.fd))
    spawnError_ = errno;
  // File actions run in the order they were added, so relative stream paths are opened from the
  // caller's directory, before this change.
  if (!options.directory.empty())
    posix_spawn_file_actions_addchdir_np(&actions, options.directory.c_str());

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // A caller that ignores SIGPIPE (so that a child's end cannot end it) does not pass that on.
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  short flags = POSIX_SPAWN_SETSIGDEF;
  if (ownGroup_) {
    flags |= POSIX_SPAWN_SETPGROUP;
    // Group 0 makes the child's own process id the group id, which is why Kill can address the
    // group as -pid_.
    posix_spawnattr_setpgroup(&attributes, 0);
  }
  posix_spawnattr_setflags(&attributes, flags);

  std::vector<std::string> environment = Environment(options.env);
  std::vector<char*> args = Pointers(argv), envp = Pointers(environment);
  if (spawnError_ == 0)
    spawnError_ = ::posix_spawnp(&pid_, args[0], &actions, &attributes, args.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  for (int& fd : childEnds) Close(fd);
  if (spawnError_ != 0) {
    // With no process id, Kill does nothing and Reap reports the child as ended, so waiting
    // returns at once.
    pid_ = -1;
    Close(input_);
    Close(output_.fd);
    Close(errors_.fd);
  }
}

ChildProcess::~ChildProcess() {
  CloseInput();
  if (!Exited()) {
    Kill(stopSignal_);
    // When WaitFor sees the end in time, no second signal is sent; otherwise SIGKILL ensures that
    // the Wait below can finish.
    if (stopSignal_ == SIGKILL || !WaitFor(5)) Kill(SIGKILL);
    Wait();
  }
  Close(output_.fd);
  Close(errors_.fd);
}

void ChildProcess::Send(const std::string& text) {
  // A write may take only part of the text, so the loop goes on from `at`; an error other than an
  // interruption drops the rest silently.
  for (std::size_t at = 0; input_ >= 0 && at < text.size();) {
    ssize_t n = ::write(input_, text.data() + at, text.size() - at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    at += static_cast<std::size_t>(n);
  }
}

void ChildProcess::CloseInput() {
  Close(input_);
}

bool ChildProcess::Pump(int milliseconds) {
  pollfd polled[2];
  Pipe* pipes[2];
  nfds_t open = 0;
  for (Pipe* pipe : {&output_, &errors_}) {
    if (pipe->fd < 0) continue;
    polled[open] = {pipe->fd, POLLIN, 0};
    pipes[open++] = pipe;
  }
  if (open == 0) return false;
  // A timeout or an interrupted poll also returns true: false is kept for no open pipe, and
  // callers check their own deadlines.
  if (::poll(polled, open, milliseconds) <= 0) return true;
  for (nfds_t i = 0; i < open; ++i) {
    if (!(polled[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    char chunk[4096];
    // One read per ready pipe, since a second could block once the pipe is empty.
    ssize_t n = ::read(polled[i].fd, chunk, sizeof chunk);
    if (n > 0)
      pipes[i]->buffered.append(chunk, static_cast<std::size_t>(n));
    else if (n == 0 || errno != EINTR)
      Close(pipes[i]->fd);
  }
  return true;
}

bool ChildProcess::ReadLine(std::string& line) {
  for (;;) {
    if (TakeLine(output_.buffered, line)) return true;
    if (output_.fd < 0) return false;
    Pump(-1);
  }
}

std::string ChildProcess::ReadUntil(const std::string& marker) {
  std::size_t from = 0;  // where the marker may start in what has not been searched yet
  for (;;) {
    std::string& buffered = output_.buffered;
    if (std::size_t at = buffered.find(marker, from); at != std::string::npos) {
      std::string text = buffered.substr(0, at + marker.size());
      buffered.erase(0, at + marker.size());
      return text;
    }
    if (output_.fd < 0) return std::exchange(buffered, {});
    // The marker may be split between two reads, so its length less one is searched again: with 10
    // bytes held and a marker of 4, the search resumes at 7.
    from = buffered.size() < marker.size() ? 0 : buffered.size() - marker.size() + 1;
    Pump(-1);
  }
}

std::string ChildProcess::ReadAll(double seconds) {
  Deadline deadline(seconds);
  while (output_.fd >= 0 && !deadline.Passed()) Pump(deadline.Milliseconds());
  return std::exchange(output_.buffered, {});
}

bool ChildProcess::ReadLines(double seconds,
                             const std::function<bool(From, const std::string&)>& wanted) {
  Deadline deadline(seconds);
  std::string line;
  for (;;) {
    while (TakeLine(output_.buffered, line))
      if (wanted(From::kOutput, line)) return true;
    while (TakeLine(errors_.buffered, line))
      if (wanted(From::kErrors, line)) return true;
    // The Pump that meets the end of a pipe still returns true, so lines already buffered are
    // handed over before the next one returns false.
    if (deadline.Passed() || !Pump(deadline.Milliseconds())) return false;
  }
}

void ChildProcess::Kill(int signal) {
  // Once it is waited for, its process id may be another program's.
  if (pid_ > 0 && !ended_) ::kill(ownGroup_ ? -pid_ : pid_, signal);
}

bool ChildProcess::Reap(bool block) {
  if (pid_ <= 0 || ended_) return true;
  int status = 0;
  pid_t got;
  do {
    got = ::wait4(pid_, &status, block ? 0 : WNOHANG, &usage_);
  } while (got < 0 && errno == EINTR);
  // Zero comes only from WNOHANG while the child runs. A failed wait4 counts as ended too, leaving
  // exitCode_ at -1.
  if (got == 0) return false;
  ended_ = true;
  if (got == pid_ && WIFEXITED(status)) exitCode_ = WEXITSTATUS(status);
  if (got == pid_ && WIFSIGNALED(status)) killedBy_ = WTERMSIG(status);
  return true;
}

bool ChildProcess::Exited() {
  return Reap(false);
}

bool ChildProcess::WaitFor(double seconds) {
  Deadline deadline(seconds);
  for (;;) {
    if (Exited()) return true;
    // Even without time to wait, what the outputs hold now is read.
    const int step = deadline.Milliseconds(10);
    // With no pipe open Pump returns at once, so the sleep keeps the loop from spinning; otherwise
    // poll does the waiting, in steps of at most 10 ms between checks for the end.
    if (!Pump(step) && step > 0) std::this_thread::sleep_for(std::chrono::milliseconds(step));
    if (deadline.Passed()) return Exited();
  }
}

int ChildProcess::Wait() {
  // With no output to read meanwhile, wait4 itself can wait.
  if (output_.fd < 0 && errors_.fd < 0)
    Reap(true);
  else
    WaitFor(kForever);
  return exitCode_;
}

}  // namespace testing_support
