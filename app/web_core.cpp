// The game's core in the browser: a C API that the page's module calls (frontend/web/page/src/
// core.js). It starts the game on the built-in pack exactly as the desktop program does, steps
// frames when the page asks, and answers commands with the same JSON replies as `tovi drive`
// (docs/drive.md). Files live in emscripten's in-memory file system under kDataDirectory; the
// page copies the save files to IndexedDB after every call that changed them, before it lets
// anything the call logged out (docs/web.md).
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/session.h"
#include "engine/codec.h"
#include "engine/desktop_ads.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/player_settings.h"
#include "engine/widgets.h"
#include "frontend/canvas/focus.h"
#include "frontend/canvas/paint_list.h"
#include "frontend/canvas/scene_view.h"
#include "frontend/drive/drive.h"
#include "game/state/save_files.h"
#include "game/state/save_n_load.h"

// Text is measured by the page's Canvas 2D with the web font (page/src/painter.js), so that the
// shared layout wraps and centres it exactly as the page then draws it.
EM_JS(int, tovi_page_text_width, (const char* text, int pixelSize, int bold),
      { return Module.toviMeasure.width(UTF8ToString(text), pixelSize, bold); });
EM_JS(int, tovi_page_text_ascent, (int pixelSize, int bold),
      { return Module.toviMeasure.ascent(pixelSize, bold); });
EM_JS(int, tovi_page_line_height, (int pixelSize, int bold),
      { return Module.toviMeasure.lineHeight(pixelSize, bold); });

namespace {

constexpr const char* kDataDirectory = "/tovi";

class PageMeasure : public frontend::canvas::TextMeasure {
 public:
  int Width(std::string_view utf8, int pixelSize, bool bold) override {
    if (utf8.empty()) return 0;
    return tovi_page_text_width(std::string(utf8).c_str(), pixelSize, bold ? 1 : 0);
  }
  int Ascent(int pixelSize, bool bold) override {
    return tovi_page_text_ascent(pixelSize, bold ? 1 : 0);
  }
  int LineHeight(int pixelSize, bool bold) override {
    return tovi_page_line_height(pixelSize, bold ? 1 : 0);
  }
};

struct Core {
  std::shared_ptr<engine::CaptureLogSink> log = std::make_shared<engine::CaptureLogSink>();
  std::unique_ptr<app::Session> session;
  std::unique_ptr<frontend::canvas::Focus> focus;  // the keyboard's place, kept between commands
  std::string reply;  // what the last call returned; the page copies it out at once
  std::uint64_t shownRevision = 0;
  // What the pointer went down on, and what a mouse is over (a finger hovers nothing), both of
  // the scene that was shown then: objects of an older one are never touched.
  engine::Object* pressed = nullptr;
  engine::Object* hovered = nullptr;
  std::uint64_t pointerLoads = 0;
  std::string asset;  // the bytes of the last picture or clip asked for
  std::string paste;  // a pasted save's text, written here by the page (tovi_paste_buffer)
  // The simulated rewarded ad, owned by the engine; nullptr where the driver's scripted ads
  // play instead (the tests that script them).
  engine::DesktopAdService* ads = nullptr;
  bool closePressed = false;  // the pointer went down on the ad's "Close"
  frontend::canvas::SceneFade fade;
};

std::optional<frontend::canvas::AdCountdown> AdShowing(const Core& core) {
  if (!core.ads) return std::nullopt;
  engine::AdOverlay overlay = core.ads->overlay();
  if (!overlay.showing) return std::nullopt;
  return frontend::canvas::AdCountdown{overlay.secondsLeft, overlay.seconds};
}

frontend::canvas::CanvasFit Fit(engine::Engine& engine,
                                const std::vector<engine::Object*>& visible) {
  return frontend::canvas::FitCanvas(visible, engine.app().screenWidth, engine.app().screenHeight);
}

bool Shown(const std::vector<engine::Object*>& visible, const engine::Object* object) {
  return object && std::find(visible.begin(), visible.end(), object) != visible.end();
}

// The first text input that nothing covers: the one the page lays its <input> over (the
// page's list has it too, frontend::canvas::SceneView).
engine::Object* FieldOf(const std::vector<engine::Object*>& visible) {
  for (engine::Object* object : visible)
    if (object->Get<engine::TextInput>() && frontend::canvas::Uncovered(visible, *object))
      return object;
  return nullptr;
}

nlohmann::json Rect(const frontend::canvas::PixelRect& rect) {
  return {rect.x, rect.y, rect.w, rect.h};
}

nlohmann::json Runs(const frontend::canvas::TextLayout& layout) {
  nlohmann::json runs = nlohmann::json::array();
  for (const frontend::canvas::LaidOutRun& run : layout.runs)
    runs.push_back({{"t", run.text},
                    {"x", run.x},
                    {"y", run.y},
                    {"s", run.pixelSize},
                    {"b", run.bold},
                    {"c", run.color}});
  return runs;
}

// One step of the paint list as the page's painter reads it (page/src/painter.js).
nlohmann::json StepJson(const frontend::canvas::PaintStep& step) {
  using Kind = frontend::canvas::PaintStep::Kind;
  switch (step.kind) {
    case Kind::Fill:
      return {{"k", "fill"}, {"r", Rect(step.rect)}, {"c", step.color}, {"rad", step.radius}};
    case Kind::Text:
      return {{"k", "text"}, {"r", Rect(step.rect)}, {"runs", Runs(step.layout)}};
    case Kind::Line:
      return {{"k", "line"},
              {"r", Rect(step.rect)},
              {"t", step.text},
              {"s", step.pixelSize},
              {"c", step.color}};
    case Kind::Picture:
      return {{"k", "picture"},
              {"r", Rect(step.rect)},
              {"name", step.picture},
              {"altBackground", frontend::canvas::kAltBackground},
              {"altHeight", step.layout.height},
              {"alt", Runs(step.layout)}};
    case Kind::Clip:
      return {{"k", "clip"}, {"r", Rect(step.rect)}};
    case Kind::Unclip:
      return {{"k", "unclip"}};
  }
  return {{"k", "none"}};  // not reached: every kind is above
}

// A pointer going down, moving off, or coming up at a point of the canvas in device pixels:
// the same press as the window's (frontend/sdl/scene_input.cpp). It goes down on the topmost
// object that takes the pointer; it presses a button when it comes up on the same one and the
// button is still reachable; going down on a reachable text input gives it the keyboard.
void Pointer(Core& core, const nlohmann::json& command) {
  engine::Engine& engine = core.session->engine();
  std::vector<engine::Object*> visible = frontend::canvas::VisibleObjects(engine);
  float x = command.value("x", -1.0f), y = command.value("y", -1.0f);
  std::string phase = command.value("phase", "");
  if (AdShowing(core)) {
    // The ad covers the game: only its close control takes the pointer.
    core.pressed = nullptr;
    bool onClose = frontend::canvas::AdCloseRect(Fit(engine, visible)).Contains(x, y);
    if (phase == "down") {
      core.closePressed = onClose;
    } else {
      if (phase == "up" && onClose && core.closePressed) core.ads->CloseEarly();
      core.closePressed = false;
    }
    return;
  }
  engine::Object* target = frontend::canvas::PointerTarget(visible, Fit(engine, visible), x, y);
  if (core.pointerLoads != engine.sceneLoads()) {
    core.pressed = core.hovered = nullptr;
    core.pointerLoads = engine.sceneLoads();
  }
  if (phase == "move" || phase == "leave") {
    core.hovered = phase == "move" ? target : nullptr;
    return;
  }
  if (phase == "down") {
    core.pressed = target;
    if (core.focus->focused() != target) core.focus->Set(nullptr);
    if (target && target->Get<engine::TextInput>() &&
        frontend::canvas::Reachable(engine, visible, *target))
      core.focus->Set(target);
    return;
  }
  engine::Object* pressed = core.pressed;
  core.pressed = nullptr;
  if (phase != "up" || !pressed || pressed != target) return;
  // Judged again on release: the press may have opened a popup over it in between.
  if (!Shown(visible, pressed) || !frontend::canvas::Reachable(engine, visible, *pressed)) return;
  if (auto* button = pressed->Get<engine::Button>()) button->Press();
}

Core& TheCore() {
  static Core core;
  return core;
}

// Why a save that a load would take is still no paste, or "". A load reads a missing key as 0
// and takes any 32-bit value; a paste takes only what a game can have written: every key of the
// save file and no other, each counter at 1 or more (it starts at 1 and only grows), hint items
// at 0 or more (one is spent only while there is one). Any wallet is one a game can reach: it
// wraps as a 32-bit integer does.
std::string PasteRefusal(std::string_view text, const game::SaveRecord& record) {
  nlohmann::json object = nlohmann::json::parse(*engine::Base64Decode(text), nullptr, false);
  for (const game::SaveField& field : game::SaveFields())
    if (!object.contains(std::string(field.key)))
      return "it has no \"" + std::string(field.key) + "\"; a save has every key";
  for (const auto& item : object.items()) {
    const std::string& key = item.key();
    if (std::none_of(game::SaveFields().begin(), game::SaveFields().end(),
                     [&](const game::SaveField& field) { return field.key == key; }))
      return "\"" + key + "\" is no key of a save";
  }
  if (record.hint < 0)
    return "\"hint\" is " + std::to_string(record.hint) + "; hint items are never below 0";
  for (std::size_t i = 2; i < game::kSaveFieldCount; ++i)
    if (record.At(i) < 1)
      return "\"" + std::string(game::SaveFields()[i].key) + "\" is " +
             std::to_string(record.At(i)) + "; a level counter starts at 1";
  return {};
}

}  // namespace

extern "C" {

// Where the page puts the stored files before the start and finds them afterwards.
EMSCRIPTEN_KEEPALIVE const char* tovi_data_directory() {
  return kDataDirectory;
}

// Starts the game: 1 when it runs, 0 after writing why to stderr (the page's console). With
// `simulatedAds` 1 the rewarded ads are the simulated overlay behind the ad service interface,
// as on the desktop (loaded at the next frame: the browser's core has no threads); with 0 they
// stay the driver's scripted ones.
EMSCRIPTEN_KEEPALIVE int tovi_start(int simulatedAds) {
  Core& core = TheCore();
  if (core.session) return 1;
  app::SessionOptions options;
  options.dataDirectory = kDataDirectory;
  options.logToStderr = false;  // the page shows the log lines the replies carry
  core.session = app::Session::Start(options, core.log);
  if (!core.session) return 0;
  engine::Engine& engine = core.session->engine();
  if (simulatedAds) {
    engine::DesktopAdOptions ads;
    ads.worker = false;
    auto service = std::make_unique<engine::DesktopAdService>(engine.mainThread(), ads);
    core.ads = service.get();
    engine.SetAds(std::move(service));
  }
  core.focus = std::make_unique<frontend::canvas::Focus>(engine);
  return 1;
}

// One command of `tovi drive`; the reply stays valid until the next command.
EMSCRIPTEN_KEEPALIVE const char* tovi_command(const char* line) {
  Core& core = TheCore();
  if (!core.session) return R"({"ok": false, "error": "the game has not started"})";
  // The page's own command: a pointer at a point of the canvas; the reply is the state's.
  nlohmann::json command = nlohmann::json::parse(line, nullptr, false);
  if (command.is_object() && command.value("cmd", "") == "pointer") {
    Pointer(core, command);
    line = R"({"cmd": "state"})";
  }
  core.reply = frontend::DriveReply(core.session->engine(), *core.log, *core.focus, line);
  core.shownRevision = core.session->engine().revision();
  return core.reply.c_str();
}

// One frame of `seconds`. Bit 1: there is something new to show (the scene changed since the
// last reply, or log lines wait); bit 2: the engine wants the next frame (Engine::WantsFrames).
EMSCRIPTEN_KEEPALIVE int tovi_frame(float seconds) {
  Core& core = TheCore();
  if (!core.session) return 0;
  engine::Engine& engine = core.session->engine();
  engine.Step(seconds);
  bool fading = core.fade.Running();
  core.fade.Advance(engine.sceneLoads(), seconds,
                    engine::PlayerSettings::Read(engine.prefs()).reducedMotion);
  if (core.ads) core.ads->Advance(seconds);
  core.focus->Follow();
  // A fade that ran in this frame has a new cover to paint.
  bool news = engine.revision() != core.shownRevision || !core.log->Lines().empty() || fading ||
              core.fade.Running();
  // The ad's countdown and the fade run on frame time, so frames go on while they show.
  bool wants = engine.WantsFrames() || AdShowing(core) || core.fade.Running();
  return (news ? 1 : 0) | (wants ? 2 : 0);
}

// The game's pace in frames a second (the window's: the game's own, else 60).
EMSCRIPTEN_KEEPALIVE int tovi_frame_rate() {
  Core& core = TheCore();
  int rate = core.session ? core.session->engine().app().targetFrameRate : -1;
  return rate > 0 ? rate : 60;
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

// What the page paints now, as JSON: the canvas fit, the paint list of the shared layer
// (frontend/canvas/paint_list.h) with its texts laid out in runs, the object the pointer holds
// down, where each listed object is, and the answer field the page lays its <input> over ({} when
// none is reachable). With `overlay` 1, that field's text is the <input>'s to show and only its box
// is painted.
EMSCRIPTEN_KEEPALIVE const char* tovi_paint(int overlay) {
  Core& core = TheCore();
  if (!core.session) return "{}";
  engine::Engine& engine = core.session->engine();
  std::vector<engine::Object*> visible = frontend::canvas::VisibleObjects(engine);
  frontend::canvas::CanvasFit fit = Fit(engine, visible);
  engine::Object* field = FieldOf(visible);
  frontend::canvas::PaintState state;
  bool sameScene = core.pointerLoads == engine.sceneLoads();
  if (sameScene && Shown(visible, core.hovered)) state.hovered = core.hovered;
  // Pressed looks pressed while the pointer stays on it, as in the window.
  if (sameScene && Shown(visible, core.pressed) && (!core.hovered || core.hovered == core.pressed))
    state.pressed = core.pressed;
  if (overlay) state.overlaid = field;
  state.textScale = engine::PlayerSettings::Read(engine.prefs()).textScale();
  PageMeasure measure;
  std::vector<frontend::canvas::PaintStep> list =
      frontend::canvas::PaintList(visible, fit, state, measure);
  for (auto& step : core.fade.List(engine.app().screenWidth, engine.app().screenHeight))
    list.push_back(std::move(step));
  std::optional<frontend::canvas::AdCountdown> ad = AdShowing(core);
  std::vector<frontend::canvas::PaintStep> over;
  if (ad)
    over = frontend::canvas::AdOverlayList(fit, engine.app().screenWidth, engine.app().screenHeight,
                                           *ad,
                                           core.closePressed ? frontend::canvas::CloseLook::Pressed
                                                             : frontend::canvas::CloseLook::Normal,
                                           measure);
  if (!engine.notice().empty())
    for (auto& step :
         frontend::canvas::NoticeList(fit, engine.notice(), engine.noticeIsGood(), measure))
      over.push_back(std::move(step));
  for (auto& step : over) list.push_back(std::move(step));
  nlohmann::json steps = nlohmann::json::array();
  for (const frontend::canvas::PaintStep& step : list) steps.push_back(StepJson(step));
  if (ad) field = nullptr;  // under the ad, nothing of the scene is in reach
  nlohmann::json fieldJson = nlohmann::json::object();
  if (field) {
    auto* input = field->Get<engine::TextInput>();
    frontend::canvas::PixelRect rect = fit.ToPixels(*field);
    frontend::canvas::FieldGeometry geometry =
        frontend::canvas::MeasureField(measure, *input, rect, fit.scale, input->text().size(), {});
    fieldJson = {{"path", field->Path()},
                 {"r", Rect(rect)},
                 {"inner", Rect(geometry.inner)},
                 {"s", geometry.pixelSize},
                 {"c", input->color},
                 {"text", input->text()},
                 {"placeholder", input->placeholder}};
  }
  // Where each listed object is, for the page's accessible elements laid over the canvas.
  nlohmann::json places = nlohmann::json::object();
  for (const frontend::canvas::ViewItem& item : frontend::canvas::SceneView(engine))
    places[item.path] = Rect(fit.ToPixels(*item.object));
  nlohmann::json paint = {
      {"width", engine.app().screenWidth},
      {"height", engine.app().screenHeight},
      {"letterbox", frontend::canvas::kLetterbox},
      {"fit", {{"scale", fit.scale}, {"x", fit.offsetX}, {"y", fit.offsetY}}},
      {"steps", steps},
      {"field", fieldJson},
      {"places", places},
      {"ad", ad ? nlohmann::json{{"secondsShown", frontend::canvas::SecondsShown(*ad)},
                                 {"close", Rect(frontend::canvas::AdCloseRect(fit))}}
                : nlohmann::json(nullptr)},
      {"wantsFrames", engine.WantsFrames()},
      {"inputOpen", engine.InputOpen()}};
  core.reply = paint.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return core.reply.c_str();
}

// The bytes of a picture or a clip of the pack, read through the engine's asset service: their
// count, or -1 after writing why to the console; tovi_asset_data points at them until the next
// call.
EMSCRIPTEN_KEEPALIVE int tovi_asset(const char* name) {
  Core& core = TheCore();
  if (!core.session) return -1;
  core.asset.clear();
  engine::Status read = core.session->engine().assets().Read(name, core.asset);
  if (!read) {
    core.session->engine().log().Write("The file \"" + std::string(name) +
                                       "\" of the pack cannot be read (" + read.error + ").");
    return -1;
  }
  return static_cast<int>(core.asset.size());
}

// The longest save file a load reads (the desktop moves a longer one aside unread): the page
// refuses a longer paste before it asks for room.
EMSCRIPTEN_KEEPALIVE int tovi_save_size_limit() {
  return static_cast<int>(game::kMaxSaveFileBytes);
}

// Room for a pasted text of `bytes` bytes, which the page writes there before it calls
// tovi_check_save; nullptr for a length no save file can have. The text comes this way rather
// than as an argument, which emscripten copies onto the stack, where a long one does not fit.
EMSCRIPTEN_KEEPALIVE char* tovi_paste_buffer(int bytes) {
  Core& core = TheCore();
  core.paste.clear();
  if (bytes < 0 || static_cast<std::size_t>(bytes) > game::kMaxSaveFileBytes) return nullptr;
  core.paste.resize(static_cast<std::size_t>(bytes));
  return core.paste.data();
}

// The pasted text in tovi_paste_buffer, judged: {"ok": true, "file": the file's text as the game
// writes it} or {"ok": false, "error": why it was refused}. Stricter than a load: see PasteRefusal.
EMSCRIPTEN_KEEPALIVE const char* tovi_check_save() {
  Core& core = TheCore();
  game::SaveRecord record;
  std::string error = game::DecodeSave(core.paste, record);
  if (error.empty()) error = PasteRefusal(core.paste, record);
  nlohmann::json answer = error.empty()
                              ? nlohmann::json{{"ok", true}, {"file", game::EncodeSave(record)}}
                              : nlohmann::json{{"ok", false}, {"error", error}};
  core.reply = answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return core.reply.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* tovi_asset_data() {
  return TheCore().asset.data();
}

}  // extern "C"
