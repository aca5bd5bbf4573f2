// A fresh game for each test: a game state at its start values, an engine that plays it with its
// log captured, and a temporary data directory that is removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/widgets.h"
#include "game/components.h"
#include "game/state/game_state.h"
#include "game/state/save_n_load.h"
#include "support/temp_dir.h"

namespace testing_support {

class GameFixture : public ::testing::Test {
 protected:
  GameFixture() {
    engine_.SetGameState(&state_);
    engine_.log().SetSink(log_);
    engine_.SetDataDirectory(data_.path());
    game::RegisterGameComponents(engine_.registry());
  }

  std::string SavePath() const { return data_.path() + "/Saves/SaveFile.txt"; }
  std::vector<std::string> TakeLog() { return log_->Take(); }

  // A scene named `name` whose content `build` makes; loaded at once.
  void LoadScene(const std::string& name, engine::Engine::SceneBuilder build) {
    engine_.AddScene(name, std::move(build));
    ASSERT_TRUE(engine_.LoadSceneNow(name));
  }

  template <class T>
  T& AddComponent(engine::Object& object) {
    auto* type = engine_.registry().Find(typeid(T));
    return static_cast<T&>(object.AddComponent(engine_.registry().Create(*type)));
  }

  TempDir data_;
  std::shared_ptr<engine::CaptureLogSink> log_ = std::make_shared<engine::CaptureLogSink>();
  game::GameState state_;  // declared before the engine, whose components reach it as they go
  engine::Engine engine_;
};

}  // namespace testing_support
