// The game's core in the browser: a C API that the page's module calls (frontend/web/page/src/
// core.js). It starts the game on the built-in pack exactly as the desktop program does, steps
// frames when the page asks, and answers commands with the same JSON replies as `tovi drive`
// (docs/drive.md). Files live in emscripten's in-memory file system under kDataDirectory; the
// page copies the save files to IndexedDB after every call that changed them, before it lets
// anything the call logged out (docs/web.md).
#include <emscripten/emscripten.h>

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/session.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/widgets.h"
#include "frontend/canvas/focus.h"
#include "frontend/canvas/scene_view.h"
#include "frontend/drive/drive.h"

namespace {

constexpr const char* kDataDirectory = "/tovi";

struct Core {
  std::shared_ptr<engine::CaptureLogSink> log = std::make_shared<engine::CaptureLogSink>();
  std::unique_ptr<app::Session> session;
  std::unique_ptr<frontend::canvas::Focus> focus;  // the keyboard's place, kept between commands
  std::string reply;  // what the last call returned; the page copies it out at once
  std::uint64_t shownRevision = 0;
};

Core& TheCore() {
  static Core core;
  return core;
}

}  // namespace

extern "C" {

// Where the page puts the stored files before the start and finds them afterwards.
EMSCRIPTEN_KEEPALIVE const char* tovi_data_directory() {
  return kDataDirectory;
}

// Starts the game: 1 when it runs, 0 after writing why to stderr (the page's console).
EMSCRIPTEN_KEEPALIVE int tovi_start() {
  Core& core = TheCore();
  if (core.session) return 1;
  app::SessionOptions options;
  options.dataDirectory = kDataDirectory;
  options.logToStderr = false;  // the page shows the log lines the replies carry
  core.session = app::Session::Start(options, core.log);
  if (!core.session) return 0;
  core.focus = std::make_unique<frontend::canvas::Focus>(core.session->engine());
  return 1;
}

// One command of `tovi drive`; the reply stays valid until the next command.
EMSCRIPTEN_KEEPALIVE const char* tovi_command(const char* line) {
  Core& core = TheCore();
  if (!core.session) return R"({"ok": false, "error": "the game has not started"})";
  core.reply = frontend::DriveReply(core.session->engine(), *core.log, *core.focus, line);
  core.shownRevision = core.session->engine().revision();
  return core.reply.c_str();
}

// One frame of `seconds`; 1 when there is something new to show (the scene changed since the
// last reply, or log lines wait), else 0.
EMSCRIPTEN_KEEPALIVE int tovi_frame(float seconds) {
  Core& core = TheCore();
  if (!core.session) return 0;
  engine::Engine& engine = core.session->engine();
  engine.Step(seconds);
  core.focus->Follow();
  return engine.revision() != core.shownRevision || !core.log->Lines().empty() ? 1 : 0;
}

// The audio sources of the shown objects, as a JSON array of {"path", "clip", "loop", "volume",
// "playing", "plays"}: the page starts a clip when its count of plays grows.
EMSCRIPTEN_KEEPALIVE const char* tovi_sounds() {
  Core& core = TheCore();
  nlohmann::json sources = nlohmann::json::array();
  if (core.session)
    for (engine::Object* object : frontend::canvas::VisibleObjects(core.session->engine()))
      if (auto* source = object->Get<engine::AudioSource>())
        sources.push_back({{"path", object->Path()},
                           {"clip", source->clip},
                           {"loop", source->loop},
                           {"volume", source->volume},
                           {"playing", source->isPlaying()},
                           {"plays", source->playCount()}});
  core.reply = sources.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return core.reply.c_str();
}

}  // extern "C"
