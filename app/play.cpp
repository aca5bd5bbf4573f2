// tovi play and tovi drive: a session on the pack, in the window, in the terminal or behind
// JSON Lines.
#include <cstdio>
#include <iostream>

#include "app/commands.h"
#include "frontend/drive/drive.h"
#include "frontend/sdl/window_main.h"
#include "frontend/text/text_play.h"

namespace app {

int Play(const SessionOptions& options, const PlayOptions& play) {
  if (!play.text) {
    std::unique_ptr<Session> session;
    auto result = frontend::sdl::PlayInWindow(
        play.width, play.height, [&](const std::string& windowDataDirectory) -> engine::Engine* {
          SessionOptions windowed = options;
          if (windowed.dataDirectory.empty()) windowed.dataDirectory = windowDataDirectory;
          session = Session::Start(windowed);
          return session ? &session->engine() : nullptr;
        });
    using Outcome = frontend::sdl::WindowPlayResult::Outcome;
    if (result.outcome != Outcome::NoDisplay) {
      if (!result.message.empty())
        std::fprintf(stderr, "tovi: cannot open the game window: %s\n", result.message.c_str());
      return result.status;
    }
    std::printf("No display (%s): playing in the terminal.\n", result.message.c_str());
  }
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
