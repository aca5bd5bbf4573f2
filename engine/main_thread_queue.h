// Work handed to the main thread from other threads (the ad service's notifications).
// Drained at the start of every frame; the only door from another thread into game code.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class MainThreadQueue {
 public:
  MainThreadQueue() : mainThread_(std::this_thread::get_id()) {}

  void Post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(work));
  }

  // Runs what was posted before the call; work posted meanwhile waits for the next drain.
  void Drain() {
    std::vector<std::function<void()>> batch;
    {
      std::lock_guard lock(mutex_);
      batch.swap(pending_);
    }
    for (auto& work : batch) work();
  }

  // Work waiting for the next drain; lets a test see that a worker has handed something over.
  std::size_t Pending() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
  }

  bool OnMainThread() const { return std::this_thread::get_id() == mainThread_; }

 private:
  std::thread::id mainThread_;
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
};

}  // namespace engine
