// The player's pointer and keyboard on the scene. A click goes to the topmost control under
// the pointer (the last drawn object with a button or a text input); a button without
// bindings takes the click and does nothing, which is how a full-screen panel blocks what is
// under it. A text input takes the keyboard when clicked: typed and composed (IME) text, the
// caret, Backspace, Left and Right, and Enter to submit. A composition that is still open is
// committed before Enter submits and before a button press runs, so the last Hangul syllable
// is part of the answer.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "frontend/sdl/canvas_fit.h"
#include "frontend/sdl/scene_painter.h"
#include "frontend/sdl/text_edit.h"
#include "frontend/sdl/text_renderer.h"

namespace frontend::sdl {

class SceneInput {
 public:
  SceneInput(engine::Engine& engine, TextRenderer& text);

  // The scene as it is drawn now; call after each step, before the events of the next frame.
  // `pixelsPerPoint` turns the window's coordinates (events) into output pixels.
  void SetFrame(const std::vector<engine::Object*>& visible, const CanvasFit& fit,
                float pixelsPerPoint);

  // Returns true when the event changed how the scene looks.
  bool Handle(const SDL_Event& event, double now);

  // Lets go of the keyboard and the pointer's targets, committing an open composition.
  void Blur();

  engine::Object* ControlAt(float pixelX, float pixelY) const;
  engine::Object* focused() const { return focused_; }
  PaintState paintState(double now) const;
  // The caret blinks at two phases a second while an input has the keyboard.
  bool CaretOn(double now) const;

 private:
  void MovePointer(int x, int y);
  void PressDown();
  void Release();
  void Focus(engine::Object& object);
  void PlaceCaret(float pixelX);
  void CommitComposition();
  void WriteBack();
  bool KeyDown(SDL_Keycode key, bool repeat);
  void Forget();

  engine::Engine& engine_;
  TextRenderer& text_;
  std::vector<engine::Object*> visible_;
  CanvasFit fit_;
  float pixelsPerPoint_ = 1;
  std::uint64_t sceneLoads_;

  float pointerX_ = -1, pointerY_ = -1;  // output pixels
  engine::Object* hovered_ = nullptr;
  engine::Object* pressed_ = nullptr;
  engine::Object* focused_ = nullptr;
  TextEdit edit_;
  std::string composition_;
  double blinkStart_ = 0;
};

}  // namespace frontend::sdl
