// One running game: its state, the engine with every component registered, the pack's scenes,
// the data directory with its log and save file (read once at start), and the first scene.
#pragma once

#include <memory>
#include <string>
#include <thread>

#include "content/game_content.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "game/state/game_state.h"

namespace app {

struct SessionOptions {
  std::string packDirectory;  // empty: the built-in pack
  std::string dataDirectory;  // empty: XDG_DATA_HOME/tovi, else ~/.local/share/tovi
  // The log goes to tovi.log in the data directory; --verbose also echoes it on stderr (never
  // in the driver, which keeps stdout and stderr for its protocol, nor in terminal play).
  bool logToStderr = false;
};

std::string DefaultDataDirectory();
// Where the session keeps its save file and log: --data-dir when given; else the default data
// directory for the built-in pack, and for a pack of one's own a directory of its own under it
// (packs/NAME-DIGEST, by the pack directory's real path), so that its progress never moves the
// bundled game's.
std::string DataDirectoryOf(const SessionOptions& options);

class Session {
 public:
  // Returns nullptr after printing why to stderr (a broken pack, an unusable data directory).
  static std::unique_ptr<Session> Start(const SessionOptions& options,
                                        std::shared_ptr<engine::LogSink> extraSink = nullptr);
  engine::Engine& engine() { return engine_; }
  game::GameState& state() { return state_; }
  const content::GameContent& content() const { return *content_; }

 private:
  friend class SessionStartAside;
  Session() = default;
  std::unique_ptr<engine::DirectoryLock> lock_;  // released after everything else has gone
  bool Begin(const SessionOptions& options, std::shared_ptr<engine::LogSink> extraSink);
  // The game's one state, attached to the engine before its first scene; it outlives the engine,
  // whose components may still reach it as they go.
  game::GameState state_;
  engine::Engine engine_;
  std::shared_ptr<const content::PackSource> source_;
  std::unique_ptr<content::GameContent> content_;
};

// Session::Start on a thread of its own, while the caller does something else (opens the
// window). The engine is made here, on the calling thread, which stays the game's main thread;
// the other thread has it alone until Join, which waits for it and hands the game over.
class SessionStartAside {
 public:
  explicit SessionStartAside(const SessionOptions& options,
                             std::shared_ptr<engine::LogSink> extraSink = nullptr);
  ~SessionStartAside();
  SessionStartAside(const SessionStartAside&) = delete;
  SessionStartAside& operator=(const SessionStartAside&) = delete;

  // The started game, or nullptr when it could not start (said on stderr); once.
  std::unique_ptr<Session> Join();

 private:
  std::unique_ptr<Session> session_;
  bool started_ = false;
  std::thread worker_;
};

// Opens the pack of `directory` (empty: the built-in one) for reading; the files a directory
// leaves out come from the built-in pack.
std::unique_ptr<content::PackSource> OpenPack(const std::string& directory);

}  // namespace app
