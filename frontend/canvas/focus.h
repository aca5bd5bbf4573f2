// Keyboard focus, the same for the window, the page and the driver: focus follows reachability
// and follows play. A control that becomes covered or hidden loses focus, and the focus goes
// where the player's next key belongs: into a text input that came into reach (a level opens,
// a popup over it closes), onto a dialog's confirming control when the dialog opens ("OK", a
// solved level's "Next level" or "Next page"; else its "Close"), back to the control that had
// it when that dialog closes, and else, when a cover took it away (a category's last level
// solved), onto the topmost "Back", "Close" or "Cancel". Enter reaches only a reachable focused
// control; Tab moves among the reachable controls in drawing order; Escape presses the topmost
// reachable "Back", "Close" or "Cancel" (the open popup's before the scene's back).
//
// Keys are physical input (settle.h): Enter and Escape act only on a control that has been in
// sight for the settle time when the key goes down, and a held key's repeats act on nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "frontend/canvas/settle.h"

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
  // Seconds of the clock that the keys' settle time is measured on: the real one in the window
  // and the page; without one, the engine's frame time (the driver, the terminal).
  using Clock = std::function<double()>;
  explicit Focus(engine::Engine& engine, Clock clock = {});

  engine::Object* focused() const { return focused_; }
  // Follows the scene after a step or an input; returns whether the focus moved.
  bool Follow();
  // A click or typing into a control gives it focus (nullptr: none).
  void Set(engine::Object* object);
  // Runs a key through the rule; returns whether it did anything. Backspace deletes the focused
  // input's last character (a window edits at its caret itself). `repeat`: the key is held.
  bool Press(Key key, bool repeat = false);

  // When each control came into sight, on this focus's clock, and the clock's time now.
  const InSight& sight() const { return sight_; }
  double Now() const;

 private:
  bool Reachable(const std::vector<engine::Object*>& visible, const engine::Object* object) const;
  std::vector<engine::Object*> Controls(const std::vector<engine::Object*>& visible) const;
  // Where the focus goes when nothing holds it (the rule above), or nullptr.
  engine::Object* Placed(const std::vector<engine::Object*>& visible,
                         const std::vector<engine::Object*>& controls);

  engine::Engine& engine_;
  Clock clock_;
  engine::Object* focused_ = nullptr;
  std::uint64_t sceneLoads_ = 0;
  InSight sight_;
  // The reachable controls when the focus last followed, compared by address only.
  std::vector<const engine::Object*> known_;
  // A cover took the focus away, from `lostFrom_`; and the control a dialog took it from.
  bool lost_ = false;
  const engine::Object* lostFrom_ = nullptr;
  const engine::Object* returnTo_ = nullptr;
};

}  // namespace frontend::canvas
