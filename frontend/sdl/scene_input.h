// The player's pointer and keyboard on the scene, through the rule every front end shares
// (frontend/canvas): a click goes to the topmost object that takes the pointer, and presses it
// only when it is reachable; a button without bindings takes the click and does nothing, which
// is how a full-screen panel blocks what is under it. Keyboard focus follows reachability
// (canvas::Focus): a text input takes the keyboard when clicked or when a level opens, and keeps
// it while the player presses the level's buttons; typed and composed (IME) text, the caret,
// Backspace, Left and Right edit it; Enter presses the focused control, Tab moves focus, Escape
// presses Back. A click and a key count only on a control settled in sight (canvas/settle.h). A
// composition that is still open is committed before Enter submits and before a button press runs,
// so the last Hangul syllable is part of the answer.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "frontend/canvas/canvas_fit.h"
#include "frontend/canvas/focus.h"
#include "frontend/canvas/frame_composer.h"
#include "frontend/canvas/text_edit.h"
#include "frontend/sdl/scene_painter.h"
#include "frontend/sdl/text_renderer.h"

namespace frontend::sdl {

class SceneInput {
 public:
  // `clock`: the seconds the window's events and steps are timed by (canvas::Focus).
  SceneInput(engine::Engine& engine, TextRenderer& text, canvas::Focus::Clock clock);

  // The scene as it is drawn now; call after each step, before the events of the next frame.
  // `pixelsPerPoint` turns the window's coordinates (events) into output pixels.
  void SetFrame(const std::vector<engine::Object*>& visible, const canvas::CanvasFit& fit,
                float pixelsPerPoint);

  // Returns true when the event changed how the scene looks.
  bool Handle(const SDL_Event& event, double now);

  // Lets go of the keyboard and the pointer's targets, committing an open composition.
  void Blur();

  // What takes the pointer at a point, or nullptr.
  engine::Object* ControlAt(float pixelX, float pixelY) const;
  // The focused text input, whose text the keyboard edits.
  engine::Object* focused() const { return focused_; }
  // The pointer and the keyboard as the frame shows them (canvas::FrameComposer).
  void Describe(canvas::FrameInput& frame, double now) const;
  // The caret blinks at two phases a second while an input has the keyboard.
  bool CaretOn(double now) const;
  // Seconds from `now` to the caret's next change of phase; none while no input is edited.
  std::optional<double> UntilBlink(double now) const;

 private:
  void MovePointer(int x, int y, bool mouse);
  canvas::ControlLooks Looks() const;
  void PressDown();
  void Release();
  void Focus(engine::Object& object);
  // Takes the focus that canvas::Focus decided: starts or ends editing an input.
  void TakeFocus();
  void PlaceCaret(float pixelX);
  void CommitComposition();
  void WriteBack();
  bool KeyDown(SDL_Keycode key, bool repeat);
  void Forget();

  engine::Engine& engine_;
  TextRenderer& text_;
  std::vector<engine::Object*> visible_;
  canvas::CanvasFit fit_;
  float pixelsPerPoint_ = 1;
  std::uint64_t sceneLoads_;

  canvas::Pointer pointer_;
  canvas::Focus focus_;
  engine::Object* focused_ = nullptr;  // the input being edited: focus_'s, when it is an input
  canvas::TextEdit edit_;
  std::string composition_;
  double blinkStart_ = 0;
};

}  // namespace frontend::sdl
