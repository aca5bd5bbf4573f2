// tovi play and tovi drive: a session on the pack, in the window, in the terminal or behind
// JSON Lines. Only the window loads SDL: it is a module (frontend/sdl/window_module.h) opened
// here when a display is named, while the game starts on another thread.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <vector>

#include "app/commands.h"
#include "app/modules.h"
#include "frontend/drive/drive.h"
#include "frontend/sdl/window_module.h"
#include "frontend/text/text_play.h"

namespace app {
namespace {

// The window's log lines on stderr, held back until the window is open: when no display
// answers, the terminal plays instead and keeps its screen free of them (tovi.log has them
// either way).
class StderrOnceOpen : public engine::LogSink {
 public:
  void Line(std::string_view line) override {
    std::lock_guard lock(mutex_);
    if (!open_)
      held_.emplace_back(line);
    else
      Print(line);
  }
  void Open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    for (const std::string& line : held_) Print(line);
    held_.clear();
  }

 private:
  static void Print(std::string_view line) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  }
  std::mutex mutex_;
  bool open_ = false;
  std::vector<std::string> held_;
};

}  // namespace

int Play(const SessionOptions& options, const PlayOptions& play) {
  std::string noDisplay = play.text ? "" : frontend::sdl::MissingDisplay();
  if (!play.text && noDisplay.empty()) {
    // The game starts (pack, scenes, save file) while SDL, the window and its renderer do.
    SessionOptions windowed = options;
    windowed.logToStderr = false;
    auto toStderr = std::make_shared<StderrOnceOpen>();
    SessionStartAside starting(windowed, toStderr);
    std::string error;
    const auto* window = OpenModule<frontend::sdl::WindowModule>(
        frontend::sdl::kWindowModuleFile, frontend::sdl::kWindowModuleEntry,
        frontend::sdl::kWindowModuleVersion, error);
    if (!window) {
      std::fprintf(stderr, "tovi: cannot open the game window: %s\n", error.c_str());
      return 1;
    }
    std::unique_ptr<Session> session;
    auto result = window->playInWindow(play.width, play.height, [&]() -> engine::Engine* {
      toStderr->Open();
      session = starting.Join();
      return session ? &session->engine() : nullptr;
    });
    using Outcome = frontend::sdl::WindowPlayResult::Outcome;
    if (result.outcome != Outcome::NoDisplay) {
      if (!result.message.empty())
        std::fprintf(stderr, "tovi: cannot open the game window: %s\n", result.message.c_str());
      return result.status;
    }
    noDisplay = result.message;
  }
  if (!noDisplay.empty())
    std::printf("No display (%s): playing in the terminal.\n", noDisplay.c_str());
  // The terminal is the screen: the engine log goes to its file only (tovi.log in the data
  // directory), not between the lines of the game.
  SessionOptions terminal = options;
  terminal.logToStderr = false;
  auto session = Session::Start(terminal);
  if (!session) return 1;
  return frontend::RunTextPlay(session->engine(), std::cin, std::cout);
}

int Drive(const SessionOptions& options) {
  SessionOptions quiet = options;
  quiet.logToStderr = false;
  auto log = std::make_shared<engine::CaptureLogSink>();
  auto session = Session::Start(quiet, log);
  if (!session) return 1;
  return frontend::RunDrive(session->engine(), *log, std::cin, std::cout);
}

}  // namespace app
