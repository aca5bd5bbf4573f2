// tovi play and tovi drive: a session on the pack, in the terminal or behind JSON Lines.
#include <cstdio>
#include <iostream>

#include "app/commands.h"
#include "frontend/drive/drive.h"
#include "frontend/text/text_play.h"

namespace app {

int Play(const SessionOptions& options, bool text) {
  if (!text) std::printf("No game window in this build: playing in the terminal.\n");
  auto session = Session::Start(options);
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
