// A game started as the tovi program starts it (app::Session on the bundled pack), in a data
// directory of its own that goes away with it, for benchmarks that need a loaded scene.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/session.h"
#include "engine/engine.h"

namespace bench {

// A directory under the system's temporary directory, removed with everything in it.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

class BenchGame {
 public:
  // `log` hears the game's log lines beside the game's own log, as `tovi drive`'s does.
  explicit BenchGame(std::shared_ptr<engine::LogSink> log = nullptr);

  engine::Engine& engine() { return session_->engine(); }
  game::GameState& state() { return session_->state(); }
  const content::GameContent& content() const { return session_->content(); }
  const std::string& dataDirectory() const { return data_.path(); }

  // Loads `scene` at once and lets its first frames run, as a player would find it.
  void Enter(std::string_view scene);
  // Presses the button at `path` and lets the press take effect.
  void Press(std::string_view path);
  engine::Object& At(std::string_view path);

 private:
  ScratchDirectory data_;
  std::unique_ptr<app::Session> session_;
};

inline constexpr float kFrameTime = engine::kFixedFrameTime;

}  // namespace bench
