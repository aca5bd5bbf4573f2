// A private X display for tests of the real window: Xvfb on a display number it picks itself,
// xdotool to move the pointer, click and type, and child processes started on that display.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/child_process.h"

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

// How the tests run a program beside the display: its input empty, its error output dropped
// (the program keeps a log of its own), and SIGTERM first when a test ends it early, so that it
// can let go of the display.
inline testing_support::SpawnOptions Quiet(
    std::vector<std::string> env,
    testing_support::Stream output = testing_support::Stream::Inherited()) {
  return {.env = std::move(env),
          .input = testing_support::Stream::Null(),
          .output = std::move(output),
          .errors = testing_support::Stream::Null(),
          .stopSignal = SIGTERM};
}

class XSession {
 public:
  // Empty when Xvfb or xdotool is missing; `missing` then names it.
  static std::unique_ptr<XSession> Start(std::string& missing) {
    std::string xvfb = FindProgram("Xvfb"), xdotool = FindProgram("xdotool");
    if (xvfb.empty() || xdotool.empty()) {
      missing = xvfb.empty() ? "Xvfb (Debian package xvfb)" : "xdotool (Debian package xdotool)";
      return nullptr;
    }
    std::unique_ptr<XSession> x(new XSession(xdotool));
    // Xvfb writes the display number it took to the descriptor given by -displayfd: its output.
    x->server_ = std::make_unique<testing_support::ChildProcess>(
        std::vector<std::string>{xvfb, "-displayfd", "1", "-screen", "0", "1920x1200x24",
                                 "-nolisten", "tcp", "-noreset"},
        Quiet({}, testing_support::Stream::Pipe()));
    std::string number;
    x->server_->ReadLine(number);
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
    testing_support::ChildProcess tool(args, {.env = {"DISPLAY=" + display_},
                                              .input = testing_support::Stream::Null(),
                                              .stopSignal = SIGTERM});
    std::string output = tool.ReadAll(10);
    tool.WaitFor(1);
    return output;
  }

 private:
  explicit XSession(std::string xdotool) : xdotool_(std::move(xdotool)) {}
  std::string xdotool_;
  std::unique_ptr<testing_support::ChildProcess> server_;
  std::string display_;
};

}  // namespace window_testing
