#include "frontend/sdl/scene_input.h"

#include <algorithm>
#include <cmath>

#include "engine/player_settings.h"
#include "engine/widgets.h"
#include "frontend/canvas/scene_view.h"

namespace frontend::sdl {

SceneInput::SceneInput(engine::Engine& engine, TextRenderer& text, canvas::Focus::Clock clock)
    : engine_(engine),
      text_(text),
      sceneLoads_(engine.sceneLoads()),
      focus_(engine, std::move(clock)) {}

void SceneInput::SetFrame(const std::vector<engine::Object*>& visible, const canvas::CanvasFit& fit,
                          float pixelsPerPoint) {
  if (engine_.sceneLoads() != sceneLoads_) {
    // The objects of the old scene are gone; none of them may be touched again.
    sceneLoads_ = engine_.sceneLoads();
    Forget();
  }
  visible_ = visible;
  fit_ = fit;
  pixelsPerPoint_ = pixelsPerPoint;
  auto shown = [&](engine::Object* o) {
    return o && std::find(visible_.begin(), visible_.end(), o) != visible_.end();
  };
  if (focused_ && !shown(focused_)) {
    // Hidden, or destroyed: the text it had is all it gets.
    focused_ = nullptr;
    composition_.clear();
    SDL_StopTextInput();
  }
  focus_.Follow();
  TakeFocus();
  if (focused_) {
    // Game code may have set the text (an answer clears the field).
    auto* input = focused_->Get<engine::TextInput>();
    if (input->text() != edit_.text) {
      edit_.text = input->text();
      edit_.Clamp();
    }
  }
  if (pointer_.down && !shown(pointer_.down)) pointer_.down = nullptr;
}

void SceneInput::TakeFocus() {
  engine::Object* wanted = focus_.focused();
  if (wanted && !wanted->Get<engine::TextInput>()) wanted = nullptr;
  if (wanted == focused_) return;
  if (focused_) {
    // Covered or hidden under the player's fingers: an open composition goes with it.
    composition_.clear();
    focused_ = nullptr;
    SDL_StopTextInput();
  }
  if (wanted) Focus(*wanted);
}

void SceneInput::Forget() {
  if (focused_) SDL_StopTextInput();
  pointer_.down = focused_ = nullptr;
  composition_.clear();
}

engine::Object* SceneInput::ControlAt(float pixelX, float pixelY) const {
  return canvas::PointerTarget(visible_, fit_, pixelX, pixelY);
}

bool SceneInput::CaretOn(double now) const {
  if (!focused_) return false;
  return std::fmod(now - blinkStart_, 1.0) < 0.5;
}

std::optional<double> SceneInput::UntilBlink(double now) const {
  if (!focused_) return std::nullopt;
  double phase = std::fmod(now - blinkStart_, 0.5);
  return 0.5 - phase;
}

void SceneInput::Describe(canvas::FrameInput& frame, double now) const {
  frame.pointer = pointer_;
  frame.focused = focus_.focused();
  frame.editing = focused_;
  frame.caret = edit_.caret;
  frame.composition = composition_;
  frame.caretOn = CaretOn(now);
}

canvas::ControlLooks SceneInput::Looks() const {
  return canvas::LooksOf(visible_, fit_, pointer_);
}

bool SceneInput::Handle(const SDL_Event& event, double now) {
  canvas::ControlLooks before = Looks();
  engine::Object* focusedBefore = focused_;
  std::size_t caret = edit_.caret;
  std::string composing = composition_;
  std::string text = edit_.text;
  switch (event.type) {
    case SDL_MOUSEMOTION:
      MovePointer(event.motion.x, event.motion.y, event.motion.which != SDL_TOUCH_MOUSEID);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button != SDL_BUTTON_LEFT) return false;
      MovePointer(event.button.x, event.button.y, event.button.which != SDL_TOUCH_MOUSEID);
      PressDown();
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT) return false;
      MovePointer(event.button.x, event.button.y, event.button.which != SDL_TOUCH_MOUSEID);
      Release();
      // A lifted finger is nowhere; a mouse stays where it is.
      pointer_.over = pointer_.mouse;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event != SDL_WINDOWEVENT_LEAVE) return false;
      pointer_.over = false;
      break;
    case SDL_TEXTINPUT:
      if (!focused_) return false;
      composition_.clear();
      edit_.Insert(event.text.text);
      WriteBack();
      break;
    case SDL_TEXTEDITING:
      if (!focused_) return false;
      composition_ = event.edit.text;
      break;
    case SDL_KEYDOWN:
      if (!KeyDown(event.key.keysym.sym, event.key.repeat != 0)) return false;
      break;
    default:
      return false;
  }
  if (composition_ != composing || edit_.text != text || focused_ != focusedBefore)
    blinkStart_ = now;  // the caret shows at once after every edit
  canvas::ControlLooks after = Looks();
  return after.hovered != before.hovered || after.pressed != before.pressed ||
         focused_ != focusedBefore || edit_.caret != caret || composition_ != composing ||
         edit_.text != text;
}

void SceneInput::MovePointer(int x, int y, bool mouse) {
  pointer_.over = true;
  pointer_.mouse = mouse;
  pointer_.x = static_cast<float>(x) * pixelsPerPoint_;
  pointer_.y = static_cast<float>(y) * pixelsPerPoint_;
}

void SceneInput::PressDown() {
  engine::Object* target = ControlAt(pointer_.x, pointer_.y);
  // The answer field keeps the keyboard while the player presses the level's buttons ("Check
  // answer" among them); a press anywhere else lets go of the keyboard's focus.
  bool onControl = target && canvas::IsControl(*target);
  if (focused_ && target != focused_) {
    if (onControl)
      CommitComposition();
    else
      Blur();
  } else if (!focused_ && target != focus_.focused()) {
    focus_.Set(nullptr);
  }
  canvas::Down(engine_, pointer_, target, focus_.sight(), focus_.Now());
  if (target && target->Get<engine::TextInput>() && pointer_.downCounts) {
    if (focused_ != target) {
      focus_.Set(target);
      TakeFocus();
    }
    PlaceCaret(pointer_.x);
  }
}

void SceneInput::Release() {
  if (auto* button = canvas::Lift(engine_, pointer_, ControlAt(pointer_.x, pointer_.y))) {
    CommitComposition();
    button->Press();
  }
}

void SceneInput::Focus(engine::Object& object) {
  focused_ = &object;
  focus_.Set(&object);
  edit_.text = object.Get<engine::TextInput>()->text();
  edit_.caret = edit_.text.size();
  composition_.clear();
  // The IME places its candidate window by this rectangle, in the window's coordinates.
  canvas::PixelRect rect = fit_.ToPixels(object);
  SDL_Rect area{
      static_cast<int>(rect.x / pixelsPerPoint_), static_cast<int>(rect.y / pixelsPerPoint_),
      static_cast<int>(rect.w / pixelsPerPoint_), static_cast<int>(rect.h / pixelsPerPoint_)};
  SDL_SetTextInputRect(&area);
  SDL_StartTextInput();
}

void SceneInput::Blur() {
  focus_.Set(nullptr);
  if (!focused_) return;
  CommitComposition();
  focused_ = nullptr;
  SDL_StopTextInput();
}

void SceneInput::PlaceCaret(float pixelX) {
  auto* input = focused_->Get<engine::TextInput>();
  const float textScale = engine::PlayerSettings::Read(engine_.prefs()).textScale();
  FieldGeometry field = MeasureField(text_, *input, fit_.ToPixels(*focused_), fit_.scale, textScale,
                                     edit_.caret, composition_);
  CommitComposition();
  edit_.caret = NearestBoundary(text_, edit_.text, field.pixelSize, pixelX - field.textLeft);
}

void SceneInput::CommitComposition() {
  if (!focused_ || composition_.empty()) return;
  edit_.Insert(composition_);
  composition_.clear();
  WriteBack();
  // The IME forgets the syllable it was composing, so that it does not arrive a second time.
  SDL_ClearComposition();
}

void SceneInput::WriteBack() {
  focused_->Get<engine::TextInput>()->SetText(edit_.text);
}

bool SceneInput::KeyDown(SDL_Keycode key, bool repeat) {
  // While the IME composes, these keys are its own.
  bool composing = !composition_.empty();
  // Enter, Tab and Escape go through the focus rule of every front end: Enter reaches only a
  // reachable focused control (an input under the clear panel gets nothing).
  auto through = [&](canvas::Key k) {
    CommitComposition();
    bool acted = focus_.Press(k, repeat);
    TakeFocus();
    return acted;
  };
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      // A held Enter presses once, what it went down on; Backspace and the arrows repeat.
      if (repeat) return false;
      through(canvas::Key::Enter);
      return true;
    case SDLK_TAB:
      through((SDL_GetModState() & KMOD_SHIFT) ? canvas::Key::ShiftTab : canvas::Key::Tab);
      return true;
    case SDLK_ESCAPE:
      if (repeat || composing) return false;
      through(canvas::Key::Escape);
      return true;
    case SDLK_BACKSPACE:
      if (composing || !focused_) return false;
      edit_.DeleteBefore();
      WriteBack();
      return true;
    case SDLK_LEFT:
      if (composing || !focused_) return false;
      edit_.Left();
      return true;
    case SDLK_RIGHT:
      if (composing || !focused_) return false;
      edit_.Right();
      return true;
    default:
      return false;
  }
}

}  // namespace frontend::sdl
