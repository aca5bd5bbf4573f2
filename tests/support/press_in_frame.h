// A stand-in for a control pressed in the middle of a frame: the action runs once, in the
// update pass of the next frame step, where a real press reaches the game.
#pragma once

#include <functional>
#include <utility>

#include "engine/object.h"

namespace testing_support {

class PressInFrame : public engine::Component {
 public:
  std::function<void()> action;
  void Update() override {
    if (action) std::exchange(action, nullptr)();
  }
};

}  // namespace testing_support
