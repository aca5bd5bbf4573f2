#include "frontend/canvas/focus.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/utf8.h"
#include "engine/widgets.h"
#include "frontend/canvas/scene_view.h"

namespace frontend::canvas {

bool KeyNamed(std::string_view name, Key& key) {
  static constexpr std::pair<std::string_view, Key> kNames[] = {{"Enter", Key::Enter},
                                                                {"Tab", Key::Tab},
                                                                {"Shift+Tab", Key::ShiftTab},
                                                                {"Escape", Key::Escape},
                                                                {"Backspace", Key::Backspace}};
  for (auto [n, k] : kNames)
    if (n == name) {
      key = k;
      return true;
    }
  return false;
}

Focus::Focus(engine::Engine& engine) : engine_(engine), sceneLoads_(engine.sceneLoads()) {}

bool Focus::Reachable(const std::vector<engine::Object*>& visible,
                      const engine::Object* object) const {
  // The address is looked up before the object is touched: it may be gone.
  if (!object || std::find(visible.begin(), visible.end(), object) == visible.end()) return false;
  return canvas::Reachable(engine_, visible, *object);
}

std::vector<engine::Object*> Focus::Controls(const std::vector<engine::Object*>& visible) const {
  std::vector<engine::Object*> controls;
  for (engine::Object* o : visible)
    if (IsControl(*o) && canvas::Reachable(engine_, visible, *o)) controls.push_back(o);
  return controls;
}

bool Focus::Follow() {
  engine::Object* before = focused_;
  if (engine_.sceneLoads() != sceneLoads_) {
    // The old scene's objects are gone; none of them may be touched again.
    sceneLoads_ = engine_.sceneLoads();
    focused_ = nullptr;
    reachableInputs_.clear();
  }
  std::vector<engine::Object*> visible = VisibleObjects(engine_);
  if (focused_ && !Reachable(visible, focused_)) focused_ = nullptr;
  // Before the scene (and what was shown) has started nothing is reachable; judged after.
  if (!engine_.InputOpen()) return focused_ != before;
  std::vector<const engine::Object*> inputs;
  for (engine::Object* o : Controls(visible))
    if (o->Get<engine::TextInput>()) inputs.push_back(o);
  if (!focused_) {
    for (const engine::Object* o : inputs)
      if (std::find(reachableInputs_.begin(), reachableInputs_.end(), o) ==
          reachableInputs_.end()) {
        focused_ = const_cast<engine::Object*>(o);
        break;
      }
  }
  reachableInputs_ = std::move(inputs);
  return focused_ != before;
}

void Focus::Set(engine::Object* object) {
  focused_ = object;
}

bool Focus::Press(Key key) {
  std::vector<engine::Object*> visible = VisibleObjects(engine_);
  if (focused_ && !Reachable(visible, focused_)) focused_ = nullptr;
  switch (key) {
    case Key::Enter: {
      if (!focused_) return false;
      if (auto* input = focused_->Get<engine::TextInput>()) {
        input->Submit();
        return true;
      }
      if (auto* button = focused_->Get<engine::Button>()) {
        button->Press();
        return true;
      }
      return false;
    }
    case Key::Tab:
    case Key::ShiftTab: {
      std::vector<engine::Object*> controls = Controls(visible);
      if (controls.empty()) return false;
      auto at = std::find(controls.begin(), controls.end(), focused_);
      std::ptrdiff_t n = static_cast<std::ptrdiff_t>(controls.size());
      std::ptrdiff_t index =
          at == controls.end() ? (key == Key::Tab ? -1 : 0) : at - controls.begin();
      index = (index + (key == Key::Tab ? 1 : n - 1)) % n;
      focused_ = controls[static_cast<std::size_t>(index)];
      return true;
    }
    case Key::Escape: {
      std::vector<engine::Object*> controls = Controls(visible);
      for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        const std::string& name = (*it)->name();
        auto* button = (*it)->Get<engine::Button>();
        if (button && (name == "Back" || name == "Close" || name == "Cancel")) {
          button->Press();
          return true;
        }
      }
      return false;
    }
    case Key::Backspace: {
      auto* input = focused_ ? focused_->Get<engine::TextInput>() : nullptr;
      if (!input || input->text().empty()) return false;
      std::string text = input->text();
      text.erase(engine::PreviousCodePoint(text, text.size()));
      input->SetText(std::move(text));
      return true;
    }
  }
  return false;
}

}  // namespace frontend::canvas
