/*
 * Starts a session in a scratch directory and drives it by object path, throwing when the start or
 * a lookup fails.
 */
#include "bench/bench_game.h"

#include <stdlib.h>  // Required for: mkdtemp()

#include <filesystem>
#include <stdexcept>

#include "engine/widgets.h"

namespace bench {

ScratchDirectory::ScratchDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tovi-bench-XXXXXX").string();
  // mkdtemp overwrites the X's in place, so pattern then holds the real directory name.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
  path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
  // With an error code remove_all does not throw on a filesystem error; an exception leaving a
  // destructor would end the program.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

BenchGame::BenchGame(std::shared_ptr<engine::LogSink> log) {
  app::SessionOptions options;
  // data_ is declared before session_, so the directory outlives the session.
  options.dataDirectory = data_.path();
  options.logToStderr = false;
  session_ = app::Session::Start(options, std::move(log));
  if (!session_) throw std::runtime_error("the bundled pack did not start");
}

void BenchGame::Enter(std::string_view scene) {
  if (!engine().LoadSceneNow(scene)) throw std::runtime_error("no scene " + std::string(scene));
  for (int i = 0; i < 3; ++i) engine().Step(kFrameTime);
}

void BenchGame::Press(std::string_view path) {
  auto* button = At(path).Get<engine::Button>();
  if (!button) throw std::runtime_error(std::string(path) + " is not a button");
  button->Press();
  for (int i = 0; i < 3; ++i) engine().Step(kFrameTime);
}

// Searches from the current scene's root on each call, so no object is cached across Enter.
engine::Object& BenchGame::At(std::string_view path) {
  engine::Object* object = engine().sceneRoot().Find(path);
  if (!object) throw std::runtime_error("no object " + std::string(path));
  return *object;
}

}  // namespace bench
