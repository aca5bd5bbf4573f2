/*
 * Plays the game from JSON commands, one a line, with one line of JSON in reply to each. RunDrive
 * writes the opening state, then passes each line that is not blank to DriveReply, which parses
 * it, lets Run carry it out and answers with State. Run returns an error text, empty on success,
 * and the reply holds the state either way. Only the frames command steps the engine, so after a
 * scene change a client has to run a frame before the game takes input again.
 */
#include "frontend/drive/drive.h"

#include <algorithm>
#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "engine/engine.h"
#include "engine/scripted_ads.h"
#include "engine/widgets.h"
#include "frontend/canvas/focus.h"
#include "frontend/canvas/scene_view.h"
#include "game/state/game_state.h"

namespace frontend {
namespace {

using canvas::ViewItem;
using nlohmann::json;

// Bounds the work one command can ask for; the limit itself is still accepted.
constexpr int kMostFramesPerCommand = 100000;

// Not a pure read: it empties the list of URLs to open, so each is reported in one reply only.
// Call it once per reply.
json State(engine::Engine& engine, engine::CaptureLogSink& log, const canvas::Focus& focus) {
  const game::GameState& state = game::State(engine);
  json counters = json::object();
  for (const auto& category : game::kCategories)
    counters[std::string(category.counterName)] = state.Counter(category);
  json objects = json::array();
  for (const ViewItem& item : canvas::SceneView(engine)) {
    objects.push_back(
        {{"path", item.path}, {"kind", canvas::KindName(item.kind)}, {"text", item.text}});
    if (item.kind == ViewItem::Kind::Picture) objects.back()["picture"] = item.picture;
    // What a screen reader says, where that is not the shown text.
    if (item.name != item.text) objects.back()["name"] = item.name;
  }
  json urls = engine.app().urlsToOpen;
  engine.app().urlsToOpen.clear();
  return {
      {"ok", true},
      {"scene", engine.sceneName()},
      {"frame", engine.frameCount()},
      {"meso", state.meso},
      {"hint", state.hint},
      {"counters", counters},
      {"timers",
       {{"yesanswer", state.yesanswer}, {"noanswer", state.noanswer}, {"nomoney", state.nomoney}}},
      {"objects", objects},
      {"log", log.Take()},
      {"urls", urls},
      {"focus", focus.focused() ? focus.focused()->Path() : ""},
      {"notice", engine.notice()},
      {"quit", engine.app().quitRequested}};
}

// Why input cannot reach the game yet, or "".
std::string NotStarted(engine::Engine& engine) {
  // Asked first because it gives the more exact reason; the second covers things shown after the
  // scene had started.
  if (!engine.sceneStarted())
    return "scene \"" + engine.sceneName() + "\" has not started yet; run a frame first";
  if (!engine.InputOpen())
    return "what the last command showed has not started yet; run a frame first";
  return {};
}

// An object the player can reach: the one rule every front end asks (canvas/scene_view.h).
engine::Object* Reachable(engine::Engine& engine, const json& command, std::string& error) {
  if (!command.contains("path") || !command["path"].is_string()) {
    error = "\"path\" (a string) is missing";
    return nullptr;
  }
  std::string path = command["path"];
  // The scene's tree is searched first, so it wins where a kept object has the same path.
  engine::Object* object = engine.sceneRoot().Find(path);
  if (!object) object = engine.persistentRoot().Find(path);
  if (!object) {
    error = "no object at \"" + path + "\" in scene \"" + engine.sceneName() + "\"";
    return nullptr;
  }
  // Has to come before the reachability test, which also fails while input is closed and would
  // then wrongly blame a hidden or covered object.
  if (std::string why = NotStarted(engine); !why.empty()) {
    error = why;
    return nullptr;
  }
  if (!canvas::Reachable(engine, *object)) {
    error = "\"" + path + "\" is not visible to the player now (hidden or covered)";
    return nullptr;
  }
  return object;
}

std::string Run(engine::Engine& engine, canvas::Focus& focus, const json& command) {
  if (!command.is_object() || !command.contains("cmd") || !command["cmd"].is_string())
    return "a command is an object with \"cmd\": press, type, submit, key, frames, screen, ad, "
           "state or quit";
  const std::string cmd = command["cmd"];
  std::string error;
  // Nothing to do here: every reply carries the state, and DriveReply sets the quit flag itself.
  if (cmd == "state" || cmd == "quit") return {};
  if (cmd == "press") {
    engine::Object* object = Reachable(engine, command, error);
    if (!object) return error;
    // Reachable accepts any uncovered object, a label for instance, so the kind is checked here.
    auto* button = object->Get<engine::Button>();
    if (!button) return "\"" + object->Path() + "\" is not a button";
    button->Press();
    return {};
  }
  if (cmd == "type" || cmd == "submit") {
    engine::Object* object = Reachable(engine, command, error);
    if (!object) return error;
    auto* input = object->Get<engine::TextInput>();
    if (!input) return "\"" + object->Path() + "\" is not a text input";
    focus.Set(object);
    if (cmd == "submit") {
      input->Submit();
      return {};
    }
    if (!command.contains("text") || !command["text"].is_string())
      return "\"text\" (a string) is missing";
    input->SetText(command["text"]);
    return {};
  }
  if (cmd == "key") {
    canvas::Key key;
    if (!command.contains("key") || !command["key"].is_string() ||
        !canvas::KeyNamed(command["key"].get<std::string>(), key))
      return "\"key\" is one of Enter, Tab, Shift+Tab, Escape or Backspace";
    if (std::string why = NotStarted(engine); !why.empty()) return why;
    // Checked before the value is read, since value() throws on a type that does not convert to
    // bool. Left out, it means false.
    if (command.contains("repeat") && !command["repeat"].is_boolean())
      return "\"repeat\" is true for a held key's repeats, or false";
    // A key that finds nothing to act on does nothing, as on a keyboard; "focus" tells. It acts
    // only on a control settled in sight, by the frames' time (canvas/settle.h).
    focus.Press(key, command.value("repeat", false));
    return {};
  }
  if (cmd == "frames") {
    int n = 1;
    float dt = engine::kFixedFrameTime;
    if (command.contains("n")) {
      // 2.0 is refused, as JSON with a decimal point is read as a float. The range is tested
      // before the conversion to int, so a huge number cannot overflow it.
      if (!command["n"].is_number_integer() || command["n"] < 0 ||
          command["n"] > kMostFramesPerCommand)
        return "\"n\" is a whole number of frames from 0 to " +
               std::to_string(kMostFramesPerCommand);
      n = command["n"];
    }
    if (command.contains("dt")) {
      if (!command["dt"].is_number() || command["dt"] < 0)
        return "\"dt\" is a frame time in seconds, 0 or more";
      dt = command["dt"];
    }
    // Focus follows after each frame, so it keeps up with changes in the middle of a long run.
    // With n at 0 nothing steps and the reply is just the state.
    for (int i = 0; i < n; ++i) {
      engine.Step(dt);
      focus.Follow();
    }
    return {};
  }
  if (cmd == "ad") {
    // Null when the engine runs with another kind of ad service, which has no script to set.
    auto* ads = dynamic_cast<engine::ScriptedAdService*>(&engine.ads());
    if (!ads) return "this session's advertisements are not scripted";
    // A missing outcome and one that is not a string end in the same error as an unknown name.
    auto script = command.contains("outcome") && command["outcome"].is_string()
                      ? engine::AdScriptNamed(command["outcome"].get<std::string>())
                      : std::nullopt;
    if (!script) return "\"outcome\" is one of auto, dismiss-early, fail-load or manual";
    ads->SetScript(*script);
    return {};
  }
  if (cmd == "screen") {
    if (!command.contains("width") || !command.contains("height") ||
        !command["width"].is_number_integer() || !command["height"].is_number_integer() ||
        command["width"] < 1 || command["height"] < 1)
      return "\"width\" and \"height\" are whole numbers of pixels, 1 or more";
    engine::SafeInsets insets;
    if (command.contains("insets")) {
      const json& edges = command["insets"];
      auto whole = [](const json& v) { return v.is_number_integer() && v >= 0; };
      if (!edges.is_array() || edges.size() != 4 || !std::all_of(edges.begin(), edges.end(), whole))
        return "\"insets\" is [top, right, bottom, left] in whole pixels, 0 or more";
      insets = {edges[0], edges[1], edges[2], edges[3]};
      // At least one pixel must remain each way: on a width of 400, left and right of 200 each are
      // refused, 200 and 199 pass.
      if (insets.left + insets.right >= command["width"] ||
          insets.top + insets.bottom >= command["height"])
        return "\"insets\" leave no screen between them";
    }
    // Written only after all checks, so a refused command leaves the screen as it was. A command
    // without insets puts default ones in place of those set earlier.
    engine.app().screenWidth = command["width"];
    engine.app().screenHeight = command["height"];
    engine.app().safeInsets = insets;
    return {};
  }
  return "unknown command \"" + cmd +
         "\"; expected press, type, submit, key, frames, screen, ad, state or quit";
}

}  // namespace

std::string DriveReply(engine::Engine& engine, engine::CaptureLogSink& log, canvas::Focus& focus,
                       std::string_view line, bool* quit) {
  // With false as the third argument a malformed line gives a discarded value instead of an
  // exception, so the session goes on.
  json command = json::parse(line, nullptr, false);
  std::string error = command.is_discarded() ? "not a JSON line" : Run(engine, focus, command);
  // Whatever the command did (a press that covers an input, a scene change), focus follows.
  focus.Follow();
  json reply = State(engine, log, focus);
  // State has set ok to true; a failure overrides that and keeps the rest of the state in the
  // reply.
  if (!error.empty()) {
    reply["ok"] = false;
    reply["error"] = error;
  }
  // The order matters: an empty error means Run has found an object with a string "cmd", so only
  // then may it be looked up.
  if (quit) *quit = error.empty() && command["cmd"] == "quit";
  // The indent of -1 keeps the reply on one line, as the protocol needs. Bytes that are not valid
  // UTF-8 are replaced, where the default handler would throw.
  return reply.dump(-1, ' ', false, json::error_handler_t::replace);
}

int RunDrive(engine::Engine& engine, engine::CaptureLogSink& log, std::istream& in,
             std::ostream& out) {
  canvas::Focus focus(engine);
  // Sent before any command is read, so a client has one more reply than commands. The flush lets
  // a client that waits on a pipe see it at once.
  out << State(engine, log, focus).dump(-1, ' ', false, json::error_handler_t::replace) << '\n'
      << std::flush;
  std::string line;
  bool quit = false;
  while (!quit && std::getline(in, line)) {
    // Blank lines get no reply, which matters to a client that counts them.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    out << DriveReply(engine, log, focus, line, &quit) << '\n' << std::flush;
  }
  return 0;
}

}  // namespace frontend
