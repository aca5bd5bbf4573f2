// One run of the game reduced to its save file: a game state at its start values, an engine over
// a chosen file system and log sink that plays it, and a started SaveNLoad. The tests
// of this folder and the save harness program share it, so both play the game the same way.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "game/components.h"
#include "game/state/game_state.h"
#include "game/state/save_n_load.h"

namespace robust {

// Keeps every line and, when given another sink, passes each line on to it as well.
class TeeLogSink : public engine::CaptureLogSink {
 public:
  explicit TeeLogSink(std::shared_ptr<engine::LogSink> next) : next_(std::move(next)) {}
  void Line(std::string_view line) override {
    engine::CaptureLogSink::Line(line);
    if (next_) next_->Line(line);
  }

 private:
  std::shared_ptr<engine::LogSink> next_;
};

class GameProcess {
 public:
  explicit GameProcess(
      const std::string& dataDirectory,
      std::unique_ptr<engine::FileSystem> fs = std::make_unique<engine::PosixFileSystem>(),
      std::shared_ptr<engine::LogSink> alsoLogTo = nullptr)
      : engine_(std::move(fs)), log_(std::make_shared<TeeLogSink>(std::move(alsoLogTo))) {
    engine_.SetGameState(&state_);
    engine_.log().SetSink(log_);
    engine_.SetDataDirectory(dataDirectory);
    game::RegisterGameComponents(engine_.registry());
    engine_.AddScene("Level", [](engine::Object&) {});
    EnterScene();
  }

  // Loads the scene anew, with a new SaveNLoad, and starts it: the save directory is fixed then.
  void EnterScene() {
    engine_.LoadSceneNow("Level");
    auto* type = engine_.registry().Find(typeid(game::SaveNLoad));
    auto& object = engine_.sceneRoot().AddChild("Save");
    saver_ = &static_cast<game::SaveNLoad&>(object.AddComponent(engine_.registry().Create(*type)));
    engine_.Step(1 / 30.0f);
  }

  game::SaveNLoad& saver() { return *saver_; }
  game::GameState& state() { return state_; }
  engine::Engine& engine() { return engine_; }

  std::vector<std::string> TakeLog() { return log_->Take(); }  // the lines since the last call

 private:
  game::GameState state_;  // declared before the engine, whose components reach it as they go
  engine::Engine engine_;
  std::shared_ptr<TeeLogSink> log_;
  game::SaveNLoad* saver_ = nullptr;
};

}  // namespace robust
