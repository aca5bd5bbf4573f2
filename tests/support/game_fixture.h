// A fresh game for each test: a game state at its start values, an engine that plays it with its
// log captured, and a temporary data directory that is removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/widgets.h"
#include "game/components.h"
#include "game/state/game_state.h"
#include "game/state/save_files.h"
#include "game/state/save_n_load.h"
#include "support/temp_dir.h"

namespace testing_support {

// The copies that the game kept aside in the save directory of `dataDirectory`, oldest first.
inline std::vector<std::string> KeptCopies(const std::string& dataDirectory, game::KeptKind kind,
                                           const std::string& of = game::kSaveFileName) {
  std::vector<std::string> kept;
  const std::string directory = game::SaveFilePath(dataDirectory, "");
  const std::string prefix = game::KeptPrefix(of, kind);
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0 && !name.ends_with(".tmp"))
      kept.push_back(game::SaveFilePath(dataDirectory, name));
  }
  std::sort(kept.begin(), kept.end());
  return kept;
}

class GameFixture : public ::testing::Test {
 protected:
  GameFixture() {
    engine_.SetGameState(&state_);
    engine_.log().SetSink(log_);
    engine_.SetDataDirectory(data_.path());
    game::RegisterGameComponents(engine_.registry());
  }

  std::string SavePath() const { return game::SaveFilePath(data_.path(), game::kSaveFileName); }
  std::string PreviousPath() const {
    return game::SaveFilePath(data_.path(), game::kPreviousCopyName);
  }
  std::vector<std::string> TakeLog() { return log_->Take(); }
  // The copies kept aside of `kind`, of the file `of`, oldest first, as paths.
  std::vector<std::string> Kept(game::KeptKind kind,
                                const std::string& of = game::kSaveFileName) const {
    return KeptCopies(data_.path(), kind, of);
  }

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
