// A private X display for tests of the real window: Xvfb on a display number it picks itself,
// xdotool to move the pointer, click and type, and child processes started on that display.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace window_testing {

// The first of `names` found on PATH, or "".
inline std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  for (std::size_t start = 0; start <= dirs.size();) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::filesystem::path candidate = std::filesystem::path(dirs.substr(start, end - start)) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    start = end + 1;
  }
  return "";
}

class Child {
 public:
  // `env` entries ("NAME=value") replace those of the test's own environment. The input is
  // empty; the error output is dropped when `quiet` (the program keeps a log of its own).
  Child(std::vector<std::string> args, const std::vector<std::string>& env, int stdoutFd = -1,
        bool quiet = false) {
    std::vector<std::string> entries = env;
    for (char** e = environ; *e; ++e) {
      std::string entry = *e;
      std::string name = entry.substr(0, entry.find('='));
      bool replaced = false;
      for (const auto& mine : env) replaced |= mine.substr(0, mine.find('=')) == name;
      if (!replaced) entries.push_back(entry);
    }
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : entries) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (quiet) posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (stdoutFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
    if (::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Child() {
    if (pid_ <= 0 || Exited()) return;
    ::kill(pid_, SIGTERM);
    if (WaitFor(5)) return;
    ::kill(pid_, SIGKILL);
    int status;
    ::waitpid(pid_, &status, 0);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool started() const { return pid_ > 0; }
  // Whether it has ended; its exit status then in `status()`.
  bool Exited() {
    if (pid_ <= 0) return true;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    pid_ = -1;
    return true;
  }
  // Waits for the end, up to `seconds`; false when it runs on.
  bool WaitFor(double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!Exited()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }
  int status() const { return status_; }

 private:
  pid_t pid_ = -1;
  int status_ = -1;
};

class XSession {
 public:
  // Empty when Xvfb or xdotool is missing; `missing` then names it.
  static std::unique_ptr<XSession> Start(std::string& missing) {
    std::string xvfb = FindProgram("Xvfb"), xdotool = FindProgram("xdotool");
    if (xvfb.empty() || xdotool.empty()) {
      missing = xvfb.empty() ? "Xvfb (Debian package xvfb)" : "xdotool (Debian package xdotool)";
      return nullptr;
    }
    int fds[2];
    if (::pipe(fds) != 0) return nullptr;
    std::unique_ptr<XSession> x(new XSession(xdotool));
    // Xvfb writes the display number it took to the descriptor given by -displayfd.
    x->server_ = std::make_unique<Child>(
        std::vector<std::string>{xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                 "1280x1100x24", "-nolisten", "tcp", "-noreset"},
        std::vector<std::string>{}, -1, true);
    ::close(fds[1]);
    std::string number;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (number.empty()) {
      missing = "a working Xvfb (it reported no display)";
      return nullptr;
    }
    x->display_ = ":" + number;
    return x;
  }

  const std::string& display() const { return display_; }

  // Runs xdotool with `args` and returns what it printed; one that takes longer than ten
  // seconds (a search for a window that never comes) is stopped.
  std::string Xdotool(std::vector<std::string> args) { return Run(xdotool_, std::move(args)); }
  // Any X client, the same way (xprop).
  std::string Run(const std::string& program, std::vector<std::string> args) {
    args.insert(args.begin(), program);
    int fds[2];
    if (::pipe(fds) != 0) return "";
    std::string output;
    Child tool(args, {"DISPLAY=" + display_}, fds[1]);
    ::close(fds[1]);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    pollfd readable{fds[0], POLLIN, 0};
    while (std::chrono::steady_clock::now() < deadline) {
      if (::poll(&readable, 1, 100) <= 0) continue;
      char buffer[256];
      ssize_t n = ::read(fds[0], buffer, sizeof buffer);
      if (n <= 0) break;
      output.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    tool.WaitFor(1);
    return output;
  }

 private:
  explicit XSession(std::string xdotool) : xdotool_(std::move(xdotool)) {}
  std::string xdotool_;
  std::unique_ptr<Child> server_;
  std::string display_;
};

}  // namespace window_testing
