// Routines: functions of a component that run across frames. A routine runs at once up to its
// first pause; `co_await NextFrame{}` resumes it after the per-frame calls of the next frame.
#pragma once

#include <exception>
#include <utility>

#include "engine/std_coroutine.h"

namespace engine {

class Routine {
 public:
  struct promise_type {
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  bool done() const { return !handle_ || handle_.done(); }
  void Resume() {
    if (!done()) handle_.resume();
  }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

// Pause for one frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<>) const noexcept {}
  void await_resume() const noexcept {}
};

}  // namespace engine
