// A fresh "process" for each test: the state at its start values, an engine whose log is
// captured, and a temporary data directory that is removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/engine.h"
#include "engine/widgets.h"
#include "game/components.h"
#include "game/shell/background_music.h"
#include "game/state/direct_script.h"
#include "game/state/save_n_load.h"

namespace testing_support {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tovi-test-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteFile(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

class GameFixture : public ::testing::Test {
 protected:
  GameFixture() {
    game::DirectScript::ResetToInitialValues();
    game::ForgetSaveFileLoad();
    game::BGM::ForgetRegisteredMusic();
    engine_.log().SetSink(log_);
    engine_.SetDataDirectory(data_.path());
    game::RegisterGameComponents(engine_.registry());
  }
  ~GameFixture() override {
    game::DirectScript::ResetToInitialValues();
    game::ForgetSaveFileLoad();
    game::BGM::ForgetRegisteredMusic();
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
  engine::Engine engine_;
};

}  // namespace testing_support
