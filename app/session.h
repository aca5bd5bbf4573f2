// One running game: the engine with every component registered, the pack's scenes, the data
// directory with its log and save file (read once at start), and the first scene.
#pragma once

#include <memory>
#include <string>

#include "content/game_content.h"
#include "engine/engine.h"

namespace app {

struct SessionOptions {
  std::string packDirectory;  // empty: the built-in pack
  std::string dataDirectory;  // empty: XDG_DATA_HOME/tovi, else ~/.local/share/tovi
  // The log goes to tovi.log in the data directory; --verbose also echoes it on stderr (never
  // in the driver, which keeps stdout and stderr for its protocol, nor in terminal play).
  bool logToStderr = false;
};

std::string DefaultDataDirectory();

class Session {
 public:
  // Returns nullptr after printing why to stderr (a broken pack, an unusable data directory).
  static std::unique_ptr<Session> Start(const SessionOptions& options,
                                        std::shared_ptr<engine::LogSink> extraSink = nullptr);
  engine::Engine& engine() { return engine_; }
  const content::GameContent& content() const { return *content_; }

 private:
  Session() = default;
  engine::Engine engine_;
  std::shared_ptr<const content::PackSource> source_;
  std::unique_ptr<content::GameContent> content_;
};

// Opens the pack of `directory` (empty: the built-in one) for reading.
std::unique_ptr<content::PackSource> OpenPack(const std::string& directory);

}  // namespace app
