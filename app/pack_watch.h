// Edits that show while the game runs (tovi play --pack DIR --watch): a thread looks at the
// pack directory's files twice a second (their paths, sizes and modification times, polled: an
// editor that saves by replacing the file is seen as surely as one that writes it in place),
// checks a changed pack as a start would, and hands the game the new pack, or the check's
// first error to show in its place, through the main-thread queue.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "content/game_content.h"
#include "engine/engine.h"

namespace app {

class PackWatch {
 public:
  // `reload` runs on the game's main thread, between the parts of a frame, with the checked pack.
  using Reload = std::function<void(std::shared_ptr<const content::PackSource>,
                                    std::shared_ptr<const content::GameContent>)>;
  PackWatch(engine::Engine& engine, std::string directory, Reload reload);
  ~PackWatch();
  PackWatch(const PackWatch&) = delete;
  PackWatch& operator=(const PackWatch&) = delete;

 private:
  void Run();
  engine::Engine& engine_;
  std::string directory_;
  Reload reload_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

// What the watch compares: every file under `directory` with its size and modification time,
// but for editors' swap and backup files.
std::string PackStamp(const std::string& directory);

}  // namespace app
