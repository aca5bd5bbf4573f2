// Keyboard focus, the same for the window and the driver: focus follows reachability. A
// control that becomes covered or hidden loses focus; Enter reaches only a reachable focused
// control; when a text input becomes reachable while nothing holds focus (a level opens), it
// takes focus so the player can type at once. Tab moves among the reachable controls in
// drawing order, Escape presses the topmost reachable "Back", "Close" or "Cancel" (the open
// popup's before the scene's back).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace frontend::canvas {

enum class Key { Enter, Tab, ShiftTab, Escape, Backspace };
// "Enter", "Tab", "Shift+Tab", "Escape", "Backspace"; false for any other name.
bool KeyNamed(std::string_view name, Key& key);

class Focus {
 public:
  explicit Focus(engine::Engine& engine);

  engine::Object* focused() const { return focused_; }
  // Follows the scene after a step or an input; returns whether the focus moved.
  bool Follow();
  // A click or typing into a control gives it focus (nullptr: none).
  void Set(engine::Object* object);
  // Runs a key through the rule; returns whether it did anything. Backspace deletes the focused
  // input's last character (a window edits at its caret itself).
  bool Press(Key key);

 private:
  bool Reachable(const std::vector<engine::Object*>& visible, const engine::Object* object) const;
  std::vector<engine::Object*> Controls(const std::vector<engine::Object*>& visible) const;

  engine::Engine& engine_;
  engine::Object* focused_ = nullptr;
  std::uint64_t sceneLoads_ = 0;
  // The text inputs reachable when Follow last looked, compared by address only.
  std::vector<const engine::Object*> reachableInputs_;
};

}  // namespace frontend::canvas
