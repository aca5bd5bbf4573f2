// The game in the window: the frame loop, in two parts that a platform which owns the loop (a
// phone, a browser) can call from its own callbacks: HandleEvent takes one event, Iterate runs
// one frame without ever blocking (it does nothing until the frame is due, at the game's target
// frame rate, 30 a second). Iterate steps the engine, keeps the music going, and draws only
// when something on screen changed: the engine's revision, the canvas fit, the pointer's
// looks, the caret's blink, the ad's countdown, the engine's notice, pictures that wait to be
// decoded (picture_painter.h). A draw paints only what changed (the frame's damage) into the
// frame it keeps, and shows that: a blinking caret costs its own rectangle. On the desktop, Run
// waits for events until the next frame is due, and while nothing is due (no step wanted,
// nothing to draw) until the caret's next blink or an event. The audio device opens once the
// first frame is on screen.
//
// The engine steps only while the game has something to do, because after each step the window
// walks the scene for what is visible and where clicks land, and thirty of those a second would
// be most of what a still screen costs. The game has something to do after any event (a press,
// typing, a resize), while a step changes what is drawn and for two quiet steps after that (objects
// shown in one frame start in the next), while the engine wants frames (Engine::WantsFrames: a
// load, queued work, a routine, a start to run, a message on its timer, a notice), while the
// fade or the clear's burst runs and while an ad is on screen, and while the canvas fit changes
// (the canvas scaler's match follows a new shape of the window a frame later). The frames in
// between pass for nobody: the first step after them counts one frame.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "frontend/canvas/canvas_fit.h"
#include "frontend/canvas/frame_composer.h"
#include "frontend/sdl/audio_output.h"
#include "frontend/sdl/game_window.h"
#include "frontend/sdl/picture_painter.h"
#include "frontend/sdl/rounded_corners.h"
#include "frontend/sdl/scene_input.h"

namespace frontend::sdl {

// The simulated ad's side of the screen; the desktop ad service stands behind it.
class AdScreen {
 public:
  virtual ~AdScreen() = default;
  virtual std::optional<canvas::AdCountdown> Showing() const = 0;
  virtual void Advance(float seconds) = 0;
  virtual void CloseEarly() = 0;
};

class WindowPlay {
 public:
  // `clock`: seconds that events and steps are timed by, the real clock unless a test gives one.
  WindowPlay(GameWindow& window, engine::Engine& engine, AdScreen* ads = nullptr,
             std::function<double()> clock = {});

  // The loop; returns the process's exit status when the window closes or the game quits.
  int Run();

  // Waits for events until the next frame is due, then Iterate; false when the game ends.
  bool Frame();
  // One frame if it is due, never waiting: step, draw. False when the game ends.
  bool Iterate();
  // How long a loop may wait for events before the next frame is due.
  int MillisecondsUntilDue() const;
  // How long it may wait before anything is wanted of it: that, or, when nothing is due, until
  // the caret's next blink (at most kLongestSleep).
  int MillisecondsUntilWanted() const;

  // The parts of a frame, for tests that drive it with their own events and frame times.
  void HandleEvent(const SDL_Event& event);
  void Step(float seconds);
  bool NeedsDraw() const;
  void Draw();

  // The fit the next draw places the scene by, and the pointer finds its targets by.
  const canvas::CanvasFit& fit() const { return composer_.fit(); }
  // The steps the last draw ran and what they changed (canvas::FrameComposer).
  const canvas::Frame& frame() const { return composer_.frame(); }
  SceneInput& input() { return input_; }
  PicturePainter& pictures() { return pictures_; }
  // From the first frame on screen (nullptr before).
  GameAudio* audio() { return audio_.get(); }
  bool ending() const { return quit_ || engine_.app().quitRequested; }
  // Whether the next frame steps the engine (see the rule above).
  bool StepWanted() const;

 private:
  double Now() const;
  void WaitForEvents();
  void TakeWindowEvent(const SDL_WindowEvent& event);
  void SetHidden(bool hidden);
  void HandleAdEvent(const SDL_Event& event);
  void Measure();
  // Whether one of the boxes is the whole output.
  bool CoversOutput(const std::vector<canvas::Damage>& damage) const;
  void OpenAudio();
  void OpenUrls();
  void SaveScreenshot();
  void TellFonts();

  GameWindow& window_;
  engine::Engine& engine_;
  AdScreen* ads_;
  SceneInput input_;
  PicturePainter pictures_;
  RoundedCorners corners_;
  std::unique_ptr<GameAudio> audio_;
  std::chrono::steady_clock::time_point start_, lastStep_, nextFrame_;
  std::function<double()> clock_;

  // What the last step left on screen.
  std::vector<engine::Object*> visible_;
  int outputWidth_ = 0, outputHeight_ = 0;

  // What the last draw showed, to tell whether the next one is needed.
  std::uint64_t drawnRevision_ = 0;
  bool drawnCaret_ = false;
  std::optional<canvas::AdCountdown> drawnAd_;
  canvas::FrameComposer composer_;
  // The frame on screen, kept to paint the next one's damage into (none before the first draw
  // that changes only part of it, or after the renderer lost its targets).
  Texture shown_;
  int shownWidth_ = 0, shownHeight_ = 0;
  bool drewWaiting_ = false;  // the last draw left pictures to decode: the next paints all
  engine::Color drawnCover_ = 0;
  std::uint64_t drawnBurst_ = 0;
  bool dirty_ = true;
  bool presented_ = false;  // a frame has reached the screen

  // Steps still to run after the last event or the last change, and the revision they left.
  int settle_ = 0;
  std::uint64_t steppedRevision_ = 0;

  bool quit_ = false;
  bool hidden_ = false;
  bool screenshotWanted_ = false;
  int screenshots_ = 0;
  // What the log has said of the fonts behind NanumGothic and of letters no font draws.
  std::size_t toldFallbacks_ = 0, toldMissed_ = 0;
  // The pointer while the ad covers the game: only its Close takes it.
  canvas::Pointer adPointer_;
};

}  // namespace frontend::sdl
