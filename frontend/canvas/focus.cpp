#include "frontend/canvas/focus.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/utf8.h"
#include "engine/widgets.h"
#include "frontend/canvas/scene_view.h"

namespace frontend::canvas {
namespace {

bool Cancelling(const engine::Object& o) {
  const std::string& name = o.name();
  return name == "Back" || name == "Close" || name == "Cancel";
}

bool Confirming(const engine::Object& o) {
  const std::string& name = o.name();
  return name == "OK" || name == "Next" || name == "NextPage";
}

// The layer a control lies on when it is a dialog's: the nearest object above it that takes the
// pointer and does nothing with it (a popup's backdrop, a level's panel, a solved level's cover).
const engine::Object* DialogOf(const engine::Object& control) {
  for (const engine::Object* o = control.parent(); o; o = o->parent())
    if (o->Get<engine::Button>() && !IsControl(*o)) return o;
  return nullptr;
}

bool Contains(const std::vector<const engine::Object*>& list, const engine::Object* object) {
  return std::find(list.begin(), list.end(), object) != list.end();
}

// The topmost of `controls` that Escape presses.
engine::Object* CancellingOf(const std::vector<engine::Object*>& controls) {
  for (auto it = controls.rbegin(); it != controls.rend(); ++it)
    if ((*it)->Get<engine::Button>() && Cancelling(**it)) return *it;
  return nullptr;
}

}  // namespace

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

Focus::Focus(engine::Engine& engine, Clock clock)
    : engine_(engine), clock_(std::move(clock)), sceneLoads_(engine.sceneLoads()) {}

double Focus::Now() const {
  return clock_ ? clock_() : engine_.playedTime();
}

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

engine::Object* Focus::Placed(const std::vector<engine::Object*>& visible,
                              const std::vector<engine::Object*>& controls) {
  std::vector<engine::Object*> fresh;
  for (engine::Object* o : controls)
    if (!Contains(known_, o)) fresh.push_back(o);
  // A dialog closed: the control it took the focus from has it again.
  if (returnTo_) {
    const engine::Object* back = std::exchange(returnTo_, nullptr);
    for (engine::Object* o : fresh)
      if (o == back) return o;
  }
  for (engine::Object* o : fresh)
    if (o->Get<engine::TextInput>()) return o;
  // A dialog opened: its confirming control, else the one that closes it.
  for (auto it = fresh.rbegin(); it != fresh.rend(); ++it) {
    const engine::Object* dialog = DialogOf(**it);
    if (!dialog) continue;
    std::vector<engine::Object*> own;
    for (engine::Object* o : controls)
      if (o->IsWithin(*dialog)) own.push_back(o);
    auto confirming =
        std::find_if(own.begin(), own.end(), [](engine::Object* o) { return Confirming(*o); });
    engine::Object* chosen = confirming != own.end() ? *confirming : CancellingOf(own);
    if (!chosen) continue;
    returnTo_ = lost_ && std::find(visible.begin(), visible.end(), lostFrom_) != visible.end()
                    ? lostFrom_
                    : nullptr;
    return chosen;
  }
  return lost_ ? CancellingOf(controls) : nullptr;
}

bool Focus::Follow() {
  engine::Object* before = focused_;
  if (engine_.sceneLoads() != sceneLoads_) {
    // The old scene's objects are gone; none of them may be touched again.
    sceneLoads_ = engine_.sceneLoads();
    focused_ = nullptr;
    known_.clear();
    lost_ = false;
    lostFrom_ = returnTo_ = nullptr;
  }
  std::vector<engine::Object*> visible = VisibleObjects(engine_);
  sight_.Look(visible, sceneLoads_, Now());
  // Lost only to a cover or a hide: a control is out of reach for everything else while what was
  // just shown starts, and keeps the focus through that.
  if (focused_ && (std::find(visible.begin(), visible.end(), focused_) == visible.end() ||
                   !Uncovered(visible, *focused_))) {
    lost_ = true;
    lostFrom_ = focused_;
    focused_ = nullptr;
  }
  // Before the scene (and what was shown) has started nothing is reachable; judged after.
  if (!engine_.InputOpen()) return focused_ != before;
  std::vector<engine::Object*> controls = Controls(visible);
  if (!focused_) focused_ = Placed(visible, controls);
  lost_ = false;
  known_.assign(controls.begin(), controls.end());
  return focused_ != before;
}

void Focus::Set(engine::Object* object) {
  // Told again what it has (the page's element took the focus the game gave it): nothing moves.
  if (object && object == focused_) return;
  // A dialog's control taking it keeps what the dialog gives it back to on closing.
  focused_ = object;
  lost_ = false;
}

bool Focus::Press(Key key, bool repeat) {
  std::vector<engine::Object*> visible = VisibleObjects(engine_);
  if (focused_ && !Reachable(visible, focused_)) focused_ = nullptr;
  const double now = Now();
  switch (key) {
    case Key::Enter: {
      // A held Enter pressed what it pressed when it went down, and nothing after.
      if (!focused_ || repeat || !sight_.Settled(focused_, now)) return false;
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
      engine::Object* cancel = CancellingOf(Controls(visible));
      if (!cancel || repeat || !sight_.Settled(cancel, now)) return false;
      cancel->Get<engine::Button>()->Press();
      return true;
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
