// tovi play and tovi drive: a session on the pack, in the window, in the terminal or behind
// JSON Lines. Only the window loads SDL: it is a module (frontend/sdl/window_module.h) opened
// here when a display is named, while the game starts on another thread.
#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <vector>

#include "app/commands.h"
#include "frontend/drive/drive.h"
#include "frontend/sdl/window_module.h"
#include "frontend/text/text_play.h"

namespace app {
namespace {

// The window module: beside the program in the build tree, in the program's library directory
// once installed (TOVI_WINDOW_MODULE_DIR, relative to the program's directory).
const frontend::sdl::WindowModule* OpenWindowModule(std::string& error) {
  std::error_code ec;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) {
    error = "cannot tell where the program lies: " + ec.message();
    return nullptr;
  }
  std::filesystem::path here = program.parent_path();
  std::string tried;
  for (const std::filesystem::path& directory : {here, here / TOVI_WINDOW_MODULE_DIR}) {
    std::filesystem::path path = (directory / frontend::sdl::kWindowModuleFile).lexically_normal();
    if (!std::filesystem::exists(path, ec)) {
      tried += (tried.empty() ? "" : ", ") + path.string();
      continue;
    }
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      error = dlerror();
      return nullptr;
    }
    using Entry = const frontend::sdl::WindowModule* (*)();
    auto entry = reinterpret_cast<Entry>(dlsym(handle, frontend::sdl::kWindowModuleEntry));
    const frontend::sdl::WindowModule* module = entry ? entry() : nullptr;
    if (!module || module->version != frontend::sdl::kWindowModuleVersion) {
      error = path.string() + " is not this program's window module (another build?)";
      return nullptr;
    }
    return module;
  }
  error = "the window module is missing (looked for " + tried + ")";
  return nullptr;
}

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
    const frontend::sdl::WindowModule* window = OpenWindowModule(error);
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
