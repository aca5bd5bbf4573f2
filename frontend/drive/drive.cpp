#include "frontend/drive/drive.h"

#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "engine/engine.h"
#include "engine/scripted_ads.h"
#include "engine/widgets.h"
#include "frontend/scene_view.h"
#include "game/state/direct_script.h"

namespace frontend {
namespace {

using nlohmann::json;

constexpr float kDefaultFrameTime = 1.0f / 30.0f;
constexpr int kMostFramesPerCommand = 100000;

json State(engine::Engine& engine, engine::CaptureLogSink& log) {
  using D = game::DirectScript;
  json counters = json::object();
  for (const auto& category : game::kCategories)
    counters[std::string(category.counterName)] = *category.counter;
  json objects = json::array();
  for (const ViewItem& item : SceneView(engine))
    objects.push_back({{"path", item.path}, {"kind", KindName(item.kind)}, {"text", item.text}});
  json urls = engine.app().urlsToOpen;
  engine.app().urlsToOpen.clear();
  return {
      {"ok", true},
      {"scene", engine.sceneName()},
      {"frame", engine.frameCount()},
      {"meso", D::meso},
      {"hint", D::hint},
      {"counters", counters},
      {"timers", {{"yesanswer", D::yesanswer}, {"noanswer", D::noanswer}, {"nomoney", D::nomoney}}},
      {"objects", objects},
      {"log", log.Take()},
      {"urls", urls},
      {"quit", engine.app().quitRequested}};
}

// An object the player can reach: in the scene, shown, and not covered by another layer.
engine::Object* Reachable(engine::Engine& engine, const json& command, std::string& error) {
  if (!command.contains("path") || !command["path"].is_string()) {
    error = "\"path\" (a string) is missing";
    return nullptr;
  }
  std::string path = command["path"];
  for (const ViewItem& item : SceneView(engine))
    if (item.path == path) return item.object;
  if (!engine.sceneRoot().Find(path) && !engine.persistentRoot().Find(path))
    error = "no object at \"" + path + "\" in scene \"" + engine.sceneName() + "\"";
  else
    error = "\"" + path + "\" is not visible to the player now (hidden or covered)";
  return nullptr;
}

std::string Run(engine::Engine& engine, const json& command) {
  if (!command.is_object() || !command.contains("cmd") || !command["cmd"].is_string())
    return "a command is an object with \"cmd\": press, type, submit, frames, screen, ad, state or "
           "quit";
  const std::string cmd = command["cmd"];
  std::string error;
  if (cmd == "state" || cmd == "quit") return {};
  if (cmd == "press") {
    engine::Object* object = Reachable(engine, command, error);
    if (!object) return error;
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
    if (cmd == "submit") {
      input->Submit();
      return {};
    }
    if (!command.contains("text") || !command["text"].is_string())
      return "\"text\" (a string) is missing";
    input->SetText(command["text"]);
    return {};
  }
  if (cmd == "frames") {
    int n = 1;
    float dt = kDefaultFrameTime;
    if (command.contains("n")) {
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
    for (int i = 0; i < n; ++i) engine.Step(dt);
    return {};
  }
  if (cmd == "ad") {
    auto* ads = dynamic_cast<engine::ScriptedAdService*>(&engine.ads());
    if (!ads) return "this session's advertisements are not scripted";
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
    engine.app().screenWidth = command["width"];
    engine.app().screenHeight = command["height"];
    return {};
  }
  return "unknown command \"" + cmd +
         "\"; expected press, type, submit, frames, screen, ad, state or quit";
}

}  // namespace

int RunDrive(engine::Engine& engine, engine::CaptureLogSink& log, std::istream& in,
             std::ostream& out) {
  out << State(engine, log).dump(-1, ' ', false, json::error_handler_t::replace) << '\n'
      << std::flush;
  std::string line;
  while (std::getline(in, line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    json command = json::parse(line, nullptr, false);
    std::string error = command.is_discarded() ? "not a JSON line" : Run(engine, command);
    json reply = State(engine, log);
    if (!error.empty()) {
      reply["ok"] = false;
      reply["error"] = error;
    }
    out << reply.dump(-1, ' ', false, json::error_handler_t::replace) << '\n' << std::flush;
    if (error.empty() && command["cmd"] == "quit") break;
  }
  return 0;
}

}  // namespace frontend
