// One frame as every front end shows it: the scene's paint list with the pointer's and the
// keyboard's looks, the clear's burst, the scene change's fade, the rewarded ad's countdown and the
// engine's notice, in that order, as one list of paint steps; and what changed since the frame
// before, as damage rectangles, so that a front end may repaint only those. The window runs the
// steps with SDL, the browser's page with Canvas 2D; neither decides a look of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/object.h"
#include "frontend/canvas/canvas_fit.h"
#include "frontend/canvas/clear_burst.h"
#include "frontend/canvas/paint_list.h"
#include "frontend/canvas/rich_text.h"
#include "frontend/canvas/settle.h"

namespace engine {
class Button;
}

namespace frontend::canvas {

// A frame's time never exceeds this, so that a stall (a debugger, a suspended laptop, a tab the
// browser held back) does not run every timer out at once.
inline constexpr float kLongestFrame = 1.0f / 3;
// The seconds a frame counts after `elapsed` seconds of the clock.
float FrameTime(float elapsed);

// The pointer as a front end last saw it.
struct Pointer {
  bool over = false;   // a mouse over the output, or a finger on it
  bool mouse = false;  // a mouse hovers; a finger hovers nothing
  float x = 0, y = 0;  // output pixels
  // What it went down on and is still held on: an object of the scene shown then (the front end
  // lets go of it when the scene is replaced), or the ad's Close.
  engine::Object* down = nullptr;
  // Whether `down` was in the player's reach, and had been in sight for the settle time, when
  // the pointer went down on it (settle.h): only then may its lift press it.
  bool downCounts = false;
  bool downOnClose = false;
};

// The one rule of the pointer's looks: a control looks pressed while the pointer that went down
// on it stays on it, and hovered while a mouse is over it. Another control keeps its colour while
// one is held (PaintList). The keyboard's focus has a look of its own: the focus ring.
struct ControlLooks {
  const engine::Object* hovered = nullptr;
  const engine::Object* pressed = nullptr;
};
ControlLooks LooksOf(const std::vector<engine::Object*>& visible, const CanvasFit& fit,
                     const Pointer& pointer);
CloseLook CloseLookOf(const CanvasFit& fit, const Pointer& pointer);

// The one rule of a press: a pointer goes down on the object under it (`under`, PointerTarget),
// and counts there only if the player could reach it then and it had been in sight for the
// settle time (`sight`, at `now`); lifted over the control it went down on (`under`; nullptr for
// a touch the platform cancelled) it presses it, if it counted and the control is still shown and
// in the player's reach: the press may have opened a popup over it in between. Lift lets go of
// the control either way and returns the button to press, or nullptr.
void Down(engine::Engine& engine, Pointer& pointer, engine::Object* under, const InSight& sight,
          double now);
engine::Button* Lift(engine::Engine& engine, Pointer& pointer, const engine::Object* under);

// The focus ring: a band in kFocusRing between a gap and an edge of kFocusEdge around the
// focused control, following its corners, so that the band meets navy on both sides and the ring
// shows on the night background, on a popup's white and around an amber button alike; canvas
// units (docs/look.md). Its steps are rounded fills from the outside in, painted just under the
// control (PaintState::ring).
inline constexpr engine::Color kFocusRing = 0xffb703ff;
inline constexpr float kFocusGap = 2;
inline constexpr engine::Color kFocusEdge = 0x14213dff;
inline constexpr float kFocusRingWidth = 4;
inline constexpr float kFocusEdgeWidth = 2;
std::vector<PaintStep> FocusRing(const CanvasFit& fit, const engine::Object& focused);

// What a frame shows besides the objects themselves.
struct FrameInput {
  Screen screen;                 // the output, in its pixels
  std::uint64_t sceneLoads = 0;  // the engine's count when the objects were listed
  Pointer pointer;
  // The control that takes the keys (canvas::Focus): it wears the focus ring.
  const engine::Object* focused = nullptr;
  // The text input being edited, with its caret and composition (PaintState).
  const engine::Object* editing = nullptr;
  std::size_t caret = 0;
  std::string_view composition;
  bool caretOn = false;
  const engine::Object* overlaid = nullptr;  // an input the platform's own field shows
  float textScale = 1;
  std::optional<AdCountdown> ad;
  std::string_view notice;
  bool noticeGood = false;
};

// A rectangle of whole output pixels that changed.
using Damage = PixelBox;

// The whole pixels a step may touch, its text's overhang included, within an output of `width`
// x `height`; empty for a step that paints nothing. Damage is counted in these, and a painter
// that repaints only the damage skips a step whose pixels miss it: a text's own rectangle is no
// guide, its alignment moves its runs within its width.
Damage TouchedPixels(const PaintStep& step, int width, int height);

struct Frame {
  Screen screen;
  CanvasFit fit;  // what the steps are placed by, and what a tap on them hits
  std::vector<PaintStep> steps;
  // How many of the steps each part painted, in their order.
  std::size_t scene = 0, burst = 0, fade = 0, ad = 0, notice = 0;
  // What differs from the frame composed before, in output pixels: the whole output after a
  // scene change, a fit change, a step of the fade, or a change of the ad or the notice; else
  // the rectangles of the steps that changed (a blinking caret's own, the burst's sparks and
  // coins where they were and where they are); none when nothing did.
  std::vector<Damage> damage;
};

class FrameComposer {
 public:
  // After a frame of `seconds`: a new scene (`sceneLoads` grew) starts its fade (SceneFade), a
  // new celebration the clear's burst (ClearBurst).
  void Advance(std::uint64_t sceneLoads, float seconds, bool reducedMotion,
               const engine::Celebration& celebration = {});
  // While the fade or the burst runs, the front end asks for frames.
  bool Fading() const { return fade_.Running(); }
  engine::Color Cover() const { return fade_.Cover(); }
  bool Bursting() const { return burst_.Running(); }
  std::uint64_t BurstPhase() const { return burst_.phase(); }

  // The fit of `visible` on `screen` after a step of the engine (FitCanvas, from the screen's
  // size and insets and the canvas scaler's match): what the pointer finds its targets by until
  // the next frame is painted, which is placed by the same rule.
  const CanvasFit& Fit(const std::vector<engine::Object*>& visible, const Screen& screen);
  const CanvasFit& fit() const { return fit_; }
  // Whether another frame is due for the fit: the last step saw a new one, or a new screen, or
  // the frame on screen has another. A change of the screen's shape reaches the canvas scaler's
  // match a step later (MatchCanvas), so a front end steps and paints until the fit holds
  // still, and the first paint after a load, a resize or a rotation is the right one.
  bool Refitting() const { return refitted_ || !(fit_ == last_.fit); }

  // The frame that shows `visible` (VisibleObjects) with `input`, placed by its fit on
  // `input.screen`, kept until the next one, whose damage is counted from it.
  const Frame& Compose(const std::vector<engine::Object*>& visible, const FrameInput& input,
                       TextMeasure& measure);
  // The last frame composed.
  const Frame& frame() const { return last_; }

 private:
  std::vector<Damage> DamageSince(const Frame& frame, const FrameInput& input) const;

  SceneFade fade_;
  ClearBurst burst_;
  // What the last step saw.
  CanvasFit fit_;
  Screen screen_;
  bool fitted_ = false;
  bool refitted_ = false;  // its fit or its screen was new
  // What the last frame showed.
  bool composed_ = false;
  Frame last_;
  std::uint64_t lastLoads_ = 0;
};

}  // namespace frontend::canvas
