#include "app/pack_watch.h"

#include <chrono>
#include <filesystem>

#include "content/pack_source.h"

namespace app {

namespace {
constexpr auto kLookEvery = std::chrono::milliseconds(500);
}

std::string PackStamp(const std::string& directory) {
  namespace fs = std::filesystem;
  std::string stamp;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(directory, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    std::error_code statError;
    // An editor's swap and backup files (".levels.toml.swp", "levels.toml~") are no part of the
    // pack: writing them reloads nothing.
    const std::string name = it->path().filename().string();
    if (name.starts_with('.') || name.ends_with('~') || !it->is_regular_file(statError)) continue;
    const auto size = it->file_size(statError);
    const auto time = it->last_write_time(statError);
    stamp += it->path().string() + '\0' + std::to_string(size) + '\0' +
             std::to_string(static_cast<long long>(time.time_since_epoch().count())) + '\n';
  }
  return stamp;
}

PackWatch::PackWatch(engine::Engine& engine, std::string directory, Reload reload)
    : engine_(engine), directory_(std::move(directory)), reload_(std::move(reload)) {
  thread_ = std::thread([this] { Run(); });
}

PackWatch::~PackWatch() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void PackWatch::Run() {
  std::string seen = PackStamp(directory_);
  std::string broken;  // the first error of the pack as it now is; empty while it is good
  std::unique_lock lock(mutex_);
  while (!wake_.wait_for(lock, kLookEvery, [this] { return stopping_; })) {
    lock.unlock();
    const std::string now = PackStamp(directory_);
    if (now != seen) {
      seen = now;
      auto source = std::make_shared<content::OverlayPackSource>(directory_);
      content::Diagnostics found;
      std::shared_ptr<const content::GameContent> content =
          content::GameContent::Load(*source, engine_.registry(), found);
      broken = content ? "" : found.FirstError();
      if (content) engine_.mainThread().Post([this, source, content] { reload_(source, content); });
    }
    // A broken pack's first error stays on screen until the pack is fixed; the game plays on
    // with the pack it had.
    if (!broken.empty())
      engine_.mainThread().Post(
          [this, broken] { engine_.Notify("The pack was not reloaded: " + broken); });
    lock.lock();
  }
}

}  // namespace app
