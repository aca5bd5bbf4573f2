// One running game: its state, the engine with every component registered, the pack's scenes,
// the data directory with its log and save file (read once at start), and the first scene.
#pragma once

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/pack_watch.h"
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
  // Reload the pack from its directory when a file of it changes (app/pack_watch.h).
  bool watch = false;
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
  // `ahead`, when given, is the built-in pack read before (ReadBuiltInPack), which the start
  // goes on from when it plays the built-in pack.
  static std::unique_ptr<Session> Start(const SessionOptions& options,
                                        std::shared_ptr<engine::LogSink> extraSink = nullptr,
                                        std::unique_ptr<Session> ahead = nullptr);
  // The built-in pack read before the start knows its data directory: the page reads it while
  // the browser still opens its storage. nullptr when it cannot be read (said on stderr).
  static std::unique_ptr<Session> ReadBuiltInPack();
  engine::Engine& engine() { return engine_; }
  game::GameState& state() { return state_; }
  const content::GameContent& content() const { return *content_; }

 private:
  friend class SessionStartAside;
  Session() = default;
  std::unique_ptr<engine::DirectoryLock> lock_;  // released after everything else has gone
  bool Begin(const SessionOptions& options, std::shared_ptr<engine::LogSink> extraSink);
  // The engine's components and the pack's scenes; false after printing why to stderr.
  bool ReadPack(const SessionOptions& options);
  // The game's one state, attached to the engine before its first scene; it outlives the engine,
  // whose components may still reach it as they go.
  game::GameState state_;
  engine::Engine engine_;
  // A checked pack from the watch in place of the one playing: every scene is built from it
  // from now on, and the current scene again at the end of this frame.
  void Reload(std::shared_ptr<const content::PackSource> source,
              std::shared_ptr<const content::GameContent> content);
  std::shared_ptr<const content::PackSource> source_;
  std::shared_ptr<const content::GameContent> content_;
  // Packs the watch replaced: the objects of a scene built from one may still point into it.
  std::vector<std::shared_ptr<const content::GameContent>> replaced_;
  // Last, so that it stops before anything it hands work to goes.
  std::unique_ptr<PackWatch> watch_;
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
