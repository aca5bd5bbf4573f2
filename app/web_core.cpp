// The game's core in the browser: a C API that the page's module calls (frontend/web/page/src/
// core.js). It starts the game on the built-in pack exactly as the desktop program does, steps
// frames when the page asks, and answers commands with the same JSON replies as `tovi drive`
// (docs/drive.md). Files live in emscripten's in-memory file system under kDataDirectory; the
// page copies the save files to IndexedDB after every call that changed them, before it lets
// anything the call logged out (docs/web.md).
#include <emscripten/emscripten.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/page_measure.h"
#include "app/session.h"
#include "engine/codec.h"
#include "engine/desktop_ads.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/player_settings.h"
#include "engine/widgets.h"
#include "frontend/canvas/focus.h"
#include "frontend/canvas/frame_composer.h"
#include "frontend/canvas/paint_list.h"
#include "frontend/canvas/scene_view.h"
#include "frontend/drive/drive.h"
#include "game/components.h"
#include "game/state/game_state.h"
#include "game/state/save_files.h"
#include "game/state/save_n_load.h"
#include "tests/support/answer_case.h"
#include "tests/support/frame_case_scene.h"

namespace {

constexpr const char* kDataDirectory = "/tovi";

// An engine as the page shows it: the keyboard's place, the pointer and the frames composed of
// it, kept between calls. The game has one; the composer's test entry makes its own.
struct View {
  // The page's own clock (performance.now), in seconds: what the settle time of its keys and
  // taps is measured on.
  explicit View(engine::Engine& shown)
      : engine(shown), focus(shown, [] { return emscripten_get_now() / 1000; }) {}
  engine::Engine& engine;
  frontend::canvas::Focus focus;
  // Where the pointer is and what it went down on, of the scene that was shown then: objects
  // of an older one are never touched.
  frontend::canvas::Pointer pointer;
  std::uint64_t pointerLoads = 0;
  frontend::canvas::FrameComposer composer;
  app::PageMeasure measure;
  // The simulated rewarded ad, owned by the engine; nullptr where the driver's scripted ads
  // play instead (the tests that script them).
  engine::DesktopAdService* ads = nullptr;
};

struct Core {
  std::shared_ptr<engine::CaptureLogSink> log = std::make_shared<engine::CaptureLogSink>();
  std::unique_ptr<app::Session> session;
  std::unique_ptr<app::Session> ahead;  // the built-in pack read before the start (tovi_read_ahead)
  std::unique_ptr<View> view;
  std::string reply;  // what the last call returned; the page copies it out at once
  std::uint64_t shownRevision = 0;
  std::string asset;  // the bytes of the last picture or clip asked for
  std::string paste;  // a pasted save's text, written here by the page (tovi_paste_buffer)
};

std::optional<frontend::canvas::AdCountdown> AdShowing(const View& view) {
  if (!view.ads) return std::nullopt;
  engine::AdOverlay overlay = view.ads->overlay();
  if (!overlay.showing) return std::nullopt;
  return frontend::canvas::AdCountdown{overlay.secondsLeft, overlay.seconds};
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
              {"c", step.color},
              {"outline", step.outline},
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

nlohmann::json Boxes(const std::vector<frontend::canvas::Damage>& damage) {
  nlohmann::json boxes = nlohmann::json::array();
  for (const frontend::canvas::Damage& box : damage) boxes.push_back({box.x, box.y, box.w, box.h});
  return boxes;
}

// A pointer moving, going down, coming up or leaving at a point of the canvas in device pixels:
// the same press as the window's (frontend/sdl/scene_input.cpp). It goes down on the topmost
// object that takes the pointer, and counts there only if that was reachable and settled in
// sight (canvas::Down); it presses a button when it comes up on the same one and the button is
// still reachable; going down on a text input so gives it the keyboard. How
// the controls look meanwhile is the composer's rule (canvas::LooksOf), told whether a mouse
// ("mouse": true) or a finger points.
void Pointer(View& view, const nlohmann::json& command) {
  engine::Engine& engine = view.engine;
  std::vector<engine::Object*> visible = frontend::canvas::VisibleObjects(engine);
  // The fit of what the page painted last: a tap lands on what it shows.
  const frontend::canvas::CanvasFit& fit = view.composer.frame().fit;
  std::string phase = command.value("phase", "");
  frontend::canvas::Pointer& pointer = view.pointer;
  if (view.pointerLoads != engine.sceneLoads()) {
    pointer.down = nullptr;
    view.pointerLoads = engine.sceneLoads();
  }
  pointer.x = command.value("x", -1.0f);
  pointer.y = command.value("y", -1.0f);
  pointer.mouse = command.value("mouse", false);
  bool lifted = phase == "up" || phase == "cancel";
  // A lifted finger is nowhere; a mouse stays where it is.
  pointer.over = phase != "leave" && (!lifted || pointer.mouse);
  if (AdShowing(view)) {
    // The ad covers the game: only its close control takes the pointer.
    pointer.down = nullptr;
    bool onClose = frontend::canvas::AdCloseRect(fit).Contains(pointer.x, pointer.y);
    if (phase == "down") pointer.downOnClose = onClose;
    if (!lifted) return;
    if (phase == "up" && onClose && pointer.downOnClose) view.ads->CloseEarly();
    pointer.downOnClose = false;
    return;
  }
  pointer.downOnClose = false;
  engine::Object* target = frontend::canvas::PointerTarget(visible, fit, pointer.x, pointer.y);
  if (phase == "down") {
    frontend::canvas::Down(engine, pointer, target, view.focus.sight(), view.focus.Now());
    // The answer field keeps the keyboard while the player taps the level's buttons ("Check
    // answer" among them), as in the window; a tap anywhere else lets go of the focus.
    engine::Object* focused = view.focus.focused();
    bool keeps = focused && focused->Get<engine::TextInput>() && target &&
                 frontend::canvas::IsControl(*target);
    if (focused != target && !keeps) view.focus.Set(nullptr);
    if (target && target->Get<engine::TextInput>() && pointer.downCounts) view.focus.Set(target);
    return;
  }
  if (!lifted) return;
  if (auto* button = frontend::canvas::Lift(engine, pointer, phase == "up" ? target : nullptr))
    button->Press();
}

// One frame of `seconds` of the page's clock, counted as the window counts it.
void StepFrame(View& view, float seconds) {
  engine::Engine& engine = view.engine;
  float frame = frontend::canvas::FrameTime(seconds);
  engine.Step(frame);
  view.composer.Advance(engine.sceneLoads(), frame,
                        engine::PlayerSettings::Read(engine.prefs()).reducedMotion,
                        engine.celebration());
  if (view.ads) view.ads->Advance(frame);
  view.focus.Follow();
  view.composer.Fit(frontend::canvas::VisibleObjects(engine),
                    frontend::canvas::ScreenOf(engine.app()));
}

// What the page paints now (tovi_paint): the composer's frame with its texts laid out in runs,
// how many steps each of its parts painted and what changed since the frame before, where each
// listed object is, and the answer field the page lays its <input> over ({} when none is
// reachable). With `overlay`, that field's text is the <input>'s to show and only its box is
// painted.
nlohmann::json Paint(View& view, bool overlay) {
  engine::Engine& engine = view.engine;
  std::vector<engine::Object*> visible = frontend::canvas::VisibleObjects(engine);
  frontend::canvas::FrameInput input;
  input.screen = frontend::canvas::ScreenOf(engine.app());
  input.sceneLoads = engine.sceneLoads();
  input.pointer = view.pointer;
  if (view.pointerLoads != engine.sceneLoads()) input.pointer.down = nullptr;  // an older scene's
  input.focused = view.focus.focused();
  engine::Object* field = FieldOf(visible);
  if (overlay) input.overlaid = field;
  input.textScale = engine::PlayerSettings::Read(engine.prefs()).textScale();
  input.ad = AdShowing(view);
  input.notice = engine.notice();
  input.noticeGood = engine.noticeIsGood();
  // Laid out until every text is measured (PageMeasure): each round lists what it guessed
  // and the page measures that in one call. What changed since the frame on screen is what
  // any of the rounds changed.
  app::PageMeasure& measure = view.measure;
  std::vector<frontend::canvas::Damage> damage;
  nlohmann::json fieldJson = nlohmann::json::object();
  for (;;) {
    const frontend::canvas::Frame& frame = view.composer.Compose(visible, input, measure);
    damage.insert(damage.end(), frame.damage.begin(), frame.damage.end());
    if (field && !input.ad) {
      auto* textInput = field->Get<engine::TextInput>();
      frontend::canvas::PixelRect rect = frame.fit.ToPixels(*field);
      frontend::canvas::FieldGeometry geometry =
          frontend::canvas::MeasureField(measure, *textInput, rect, frame.fit.scale,
                                         input.textScale, textInput->text().size(), {});
      fieldJson = {{"path", field->Path()},
                   {"r", Rect(rect)},
                   {"inner", Rect(geometry.inner)},
                   {"s", geometry.pixelSize},
                   {"c", textInput->color},
                   {"text", textInput->text()},
                   {"placeholder", textInput->placeholder}};
    }
    if (!measure.Guessed()) break;
    measure.Measure();
  }
  const frontend::canvas::Frame& frame = view.composer.frame();
  nlohmann::json steps = nlohmann::json::array();
  for (const frontend::canvas::PaintStep& step : frame.steps) {
    nlohmann::json json = StepJson(step);
    // What a text, a line or a picture may touch (glyphs overhang, alignment moves runs), for
    // the painter that repaints only the damage; a fill touches just its rectangle.
    using Kind = frontend::canvas::PaintStep::Kind;
    if (step.kind != Kind::Fill && step.kind != Kind::Clip && step.kind != Kind::Unclip) {
      const frontend::canvas::Damage touched =
          frontend::canvas::TouchedPixels(step, INT_MAX, INT_MAX);
      json["b"] = {touched.x, touched.y, touched.w, touched.h};
    }
    steps.push_back(std::move(json));
  }
  const frontend::canvas::CanvasFit& fit = frame.fit;
  // Where each listed object is, for the page's accessible elements laid over the canvas.
  nlohmann::json places = nlohmann::json::object();
  for (const frontend::canvas::ViewItem& item : frontend::canvas::SceneView(engine))
    places[item.path] = Rect(fit.ToPixels(*item.object));
  return {
      {"width", input.screen.width},
      {"height", input.screen.height},
      {"backdrop", frontend::canvas::kBackdrop},
      {"fit",
       {{"scale", fit.scale},
        {"canvas", {fit.width, fit.height}},
        {"reference", Rect(fit.ToPixels(0, 0, fit.referenceWidth, fit.referenceHeight))},
        {"safe", Rect(fit.ToPixels(fit.safe))}}},
      {"steps", steps},
      {"layers",
       {{"scene", frame.scene},
        {"burst", frame.burst},
        {"fade", frame.fade},
        {"ad", frame.ad},
        {"notice", frame.notice}}},
      {"damage", Boxes(damage)},
      {"field", fieldJson},
      {"places", places},
      {"ad", input.ad ? nlohmann::json{{"secondsShown", frontend::canvas::SecondsShown(*input.ad)},
                                       {"close", Rect(frontend::canvas::AdCloseRect(fit))}}
                      : nlohmann::json(nullptr)},
      {"wantsFrames", engine.WantsFrames()},
      {"inputOpen", engine.InputOpen()},
      // When every control in sight has settled, in milliseconds of performance.now: what the
      // tests of taps and keys wait for (canvas/settle.h).
      {"settledAt", view.focus.sight().AllSettledAt() * 1000},
      {"settle", frontend::canvas::kSettleSeconds * 1000}};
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

// The game's start for the page: the session, its view and, with `simulatedAds` 1, the
// simulated overlay of the rewarded ads. `systemReducedMotion` 1: the browser's
// prefers-reduced-motion asks for less motion, which a player who has not chosen in Settings gets.
int StartGame(app::SessionOptions options, int simulatedAds, int systemReducedMotion) {
  Core& core = TheCore();
  if (core.session) return 1;
  options.logToStderr = false;  // the page shows the log lines the replies carry
  core.session = app::Session::Start(options, core.log, std::move(core.ahead));
  if (!core.session) return 0;
  engine::Engine& engine = core.session->engine();
  if (systemReducedMotion && !engine.prefs().HasKey(engine::PlayerSettings::kReducedMotionKey))
    engine.prefs().SetInt(engine::PlayerSettings::kReducedMotionKey, 1);
  core.view = std::make_unique<View>(engine);
  if (simulatedAds) {
    engine::DesktopAdOptions ads;
    ads.worker = false;
    auto service = std::make_unique<engine::DesktopAdService>(engine.mainThread(), ads);
    core.view->ads = service.get();
    engine.SetAds(std::move(service));
  }
  return 1;
}

}  // namespace

extern "C" {

// Where the page puts the stored files before the start and finds them afterwards.
EMSCRIPTEN_KEEPALIVE const char* tovi_data_directory() {
  return kDataDirectory;
}

// Reads the built-in pack before tovi_start, which then goes on from it: the page calls it while
// the browser still opens the stored files, which the start needs and the pack does not.
EMSCRIPTEN_KEEPALIVE void tovi_read_ahead() {
  Core& core = TheCore();
  if (!core.session && !core.ahead) core.ahead = app::Session::ReadBuiltInPack();
}

// Starts the game: 1 when it runs, 0 after writing why to stderr (the page's console). With
// `simulatedAds` 1 the rewarded ads are the simulated overlay behind the ad service interface,
// as on the desktop (loaded at the next frame: the browser's core has no threads); with 0 they
// stay the driver's scripted ones. `systemReducedMotion` as for StartGame.
EMSCRIPTEN_KEEPALIVE int tovi_start(int simulatedAds, int systemReducedMotion) {
  app::SessionOptions options;
  options.dataDirectory = kDataDirectory;
  return StartGame(options, simulatedAds, systemReducedMotion);
}

// Starts the game on the pack whose files the page put under `packDirectory` (from a zip), over
// the built-in pack file by file as on the desktop, with its saves in `dataDirectory`, apart
// from the built-in pack's. The pack is checked first as the desktop checks a --pack directory;
// the reply is {"ok": true}, or {"ok": false, "errors": ["levels.toml:3:1: ...", ...]} and the
// game does not start.
EMSCRIPTEN_KEEPALIVE const char* tovi_start_pack(const char* packDirectory,
                                                 const char* dataDirectory, int simulatedAds,
                                                 int systemReducedMotion) {
  Core& core = TheCore();
  nlohmann::json reply = {{"ok", true}};
  if (!core.session) {
    engine::Engine scratch;
    game::GameState scratchState;
    scratch.SetGameState(&scratchState);
    game::RegisterGameComponents(scratch.registry());
    content::Diagnostics found;
    content::OverlayPackSource source(packDirectory);
    if (!content::GameContent::Load(source, scratch.registry(), found)) {
      nlohmann::json errors = nlohmann::json::array();
      for (const auto& d : found.all())
        if (!d.warning) errors.push_back(d.ToString());
      reply = {{"ok", false}, {"errors", errors}};
    } else {
      app::SessionOptions options;
      options.packDirectory = packDirectory;
      options.dataDirectory = dataDirectory;
      if (!StartGame(options, simulatedAds, systemReducedMotion))
        reply = {{"ok", false}, {"errors", {"the game did not start; the console says why"}}};
    }
  }
  core.reply = reply.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return core.reply.c_str();
}

// One command of `tovi drive`; the reply stays valid until the next command.
EMSCRIPTEN_KEEPALIVE const char* tovi_command(const char* line) {
  Core& core = TheCore();
  if (!core.session) return R"({"ok": false, "error": "the game has not started"})";
  // The page's own command: a pointer at a point of the canvas; the reply is the state's.
  nlohmann::json command = nlohmann::json::parse(line, nullptr, false);
  if (command.is_object() && command.value("cmd", "") == "pointer") {
    Pointer(*core.view, command);
    line = R"({"cmd": "state"})";
  }
  // And "Keep playing" after the game's Quit: the page asked, and the player stays.
  if (command.is_object() && command.value("cmd", "") == "stay") {
    core.session->engine().app().quitRequested = false;
    line = R"({"cmd": "state"})";
  }
  // And the document's focus on an element of the accessibility layer, which the game's focus
  // follows: Tab moves the page's own focus, and the game's goes with it.
  if (command.is_object() && command.value("cmd", "") == "focus") {
    std::string path = command.value("path", "");
    engine::Engine& engine = core.session->engine();
    engine::Object* object = path.empty() ? nullptr : engine.sceneRoot().Find(path);
    if (!object && !path.empty()) object = engine.persistentRoot().Find(path);
    if (!object || frontend::canvas::Reachable(engine, *object)) core.view->focus.Set(object);
    line = R"({"cmd": "state"})";
  }
  core.reply = frontend::DriveReply(core.session->engine(), *core.log, core.view->focus, line);
  core.shownRevision = core.session->engine().revision();
  return core.reply.c_str();
}

// One frame of `seconds` (at most canvas::kLongestFrame of them count, as in the window). Bit 1:
// there is something new to show (the scene changed since the last reply, or log lines wait);
// bit 2: the engine wants the next frame (Engine::WantsFrames).
EMSCRIPTEN_KEEPALIVE int tovi_frame(float seconds) {
  Core& core = TheCore();
  if (!core.session) return 0;
  View& view = *core.view;
  bool fading = view.composer.Fading();
  std::uint64_t burst = view.composer.BurstPhase();
  StepFrame(view, seconds);
  // A fade or a burst that ran in this frame has a new look to paint, and a new fit a new place
  // for everything.
  bool news = view.engine.revision() != core.shownRevision || !core.log->Lines().empty() ||
              fading || view.composer.Fading() || burst != view.composer.BurstPhase() ||
              view.composer.Refitting();
  // The ad's countdown, the fade and the burst run on frame time, so frames go on while they
  // show; and while the fit changes, until the canvas scaler's match has followed the screen's
  // shape.
  bool wants = view.engine.WantsFrames() || AdShowing(view) || view.composer.Fading() ||
               view.composer.Bursting() || view.composer.Refitting();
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

// What the page paints now, as JSON (Paint above).
EMSCRIPTEN_KEEPALIVE const char* tovi_paint(int overlay) {
  Core& core = TheCore();
  if (!core.session) return "{}";
  core.reply = Paint(*core.view, overlay != 0)
                   .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return core.reply.c_str();
}

// For the page's test of the frame composer: one case of tests/frontend/frame_cases.json (its
// small scene, fade, ad, notice and pointer) played on an engine of its own, through the same
// frames, pointer and paint as the game's; returns the paint reply of its frame.
EMSCRIPTEN_KEEPALIVE const char* tovi_compose_case(const char* text) {
  Core& core = TheCore();
  nlohmann::json testCase = nlohmann::json::parse(text);
  engine::Engine engine;
  engine.log().SetSink(std::make_shared<engine::CaptureLogSink>());
  engine.app().screenWidth = 540;
  engine.app().screenHeight = 960;
  engine.AddScene("Case", [&testCase](engine::Object& root) {
    testing_support::BuildCaseScene(testCase.at("scene"), root);
  });
  engine.LoadSceneNow("Case");
  View view(engine);
  std::unique_ptr<engine::RewardedAd> ad;
  const nlohmann::json& adCase = testCase.value("ad", nlohmann::json());
  if (adCase.is_object()) {
    engine::DesktopAdOptions options;
    options.worker = false;
    options.countdownSeconds = adCase.at("seconds").get<float>();
    auto service = std::make_unique<engine::DesktopAdService>(engine.mainThread(), options);
    view.ads = service.get();
    engine.SetAds(std::move(service));
    ad = engine.ads().CreateRewardedAd("case");
    ad->LoadAd();  // loaded in the next frame
  }
  StepFrame(view, engine::kFixedFrameTime);
  if (testCase.value("fade", nlohmann::json()).is_number()) {
    // A second scene fades in; the case says how far.
    engine.LoadSceneNow("Case");
    StepFrame(view, engine::kFixedFrameTime);
    if (float into = testCase["fade"].get<float>(); into > 0) StepFrame(view, into);
  }
  if (ad) {
    ad->Show();
    view.ads->Advance(adCase.at("seconds").get<float>() - adCase.at("secondsLeft").get<float>());
  }
  if (const nlohmann::json& notice = testCase.value("notice", nlohmann::json()); notice.is_object())
    engine.Notify(notice.at("text").get<std::string>(), notice.value("good", false));
  for (const nlohmann::json& command : testCase.value("pointer", nlohmann::json::array()))
    Pointer(view, command);
  core.reply = Paint(view, false).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return core.reply.c_str();
}

// For the page's test of the answer check: one row of tests/content/answer_cases.json played on
// the answer slots the built-in pack gives its first level (testing_support::AnswerCaseOutcome),
// as the desktop's test plays it; "clears", "wrong" or "nothing".
EMSCRIPTEN_KEEPALIVE const char* tovi_answer_case(const char* text) {
  Core& core = TheCore();
  if (!core.session) return "";
  core.reply = testing_support::AnswerCaseOutcome(core.session->content().pack(),
                                                  nlohmann::json::parse(text));
  return core.reply.c_str();
}

// The bytes of a picture or a clip of the pack, read through the engine's asset service: their
// count, or -1 after writing why to the console; tovi_asset_data points at them until the next
// call.
// The page's font changed (the web font arrived after the first paint): every text is measured
// again for the next paint.
EMSCRIPTEN_KEEPALIVE void tovi_font_changed() {
  Core& core = TheCore();
  if (core.view) core.view->measure.Forget();
}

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
