#include "frontend/canvas/frame_composer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/widgets.h"
#include "frontend/canvas/scene_view.h"

namespace frontend::canvas {
namespace {

// A glyph may reach a little past its advance and its line: the damage of a step with text (a
// label, a line, a picture's alt text) reaches a quarter of the text's pixel size further.
int Bleed(const PaintStep& step) {
  int size = step.pixelSize;
  for (const LaidOutRun& run : step.layout.runs) size = std::max(size, run.pixelSize);
  return step.kind == PaintStep::Kind::Text || step.kind == PaintStep::Kind::Line ||
                 step.kind == PaintStep::Kind::Picture
             ? (size + 3) / 4
             : 0;
}

// Where a step paints: its rectangle, or for rich text, which its block's alignment moves
// within its width, its runs.
PixelRect Painted(const PaintStep& step) {
  if (step.kind != PaintStep::Kind::Text) return step.rect;
  if (step.layout.runs.empty()) return {};
  int left = step.layout.runs.front().x, top = step.layout.runs.front().y;
  int right = left, bottom = top;
  for (const LaidOutRun& run : step.layout.runs) {
    left = std::min(left, run.x);
    top = std::min(top, run.y);
    right = std::max(right, run.x + run.width);
    bottom = std::max(bottom, run.y + run.height);
  }
  return {step.rect.x + static_cast<float>(left), step.rect.y + static_cast<float>(top),
          static_cast<float>(right - left), static_cast<float>(bottom - top)};
}

bool Within(const Damage& inner, const Damage& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// Adds `box` unless a rectangle already there holds it; drops those it holds.
void Add(std::vector<Damage>& damage, const Damage& box) {
  if (box.w <= 0 || box.h <= 0) return;
  for (const Damage& kept : damage)
    if (Within(box, kept)) return;
  std::erase_if(damage, [&](const Damage& kept) { return Within(kept, box); });
  damage.push_back(box);
}

bool SameSteps(const std::vector<PaintStep>& a, std::size_t aFrom, const std::vector<PaintStep>& b,
               std::size_t bFrom, std::size_t count) {
  return std::equal(a.begin() + static_cast<std::ptrdiff_t>(aFrom),
                    a.begin() + static_cast<std::ptrdiff_t>(aFrom + count),
                    b.begin() + static_cast<std::ptrdiff_t>(bFrom),
                    b.begin() + static_cast<std::ptrdiff_t>(bFrom + count));
}

}  // namespace

Damage TouchedPixels(const PaintStep& step, int width, int height) {
  if (step.kind == PaintStep::Kind::Unclip) return {};
  PixelRect rect = Painted(step);
  float bleed = static_cast<float>(Bleed(step));
  int left = std::max(0, static_cast<int>(std::floor(rect.x - bleed)));
  int top = std::max(0, static_cast<int>(std::floor(rect.y - bleed)));
  int right = std::min(width, static_cast<int>(std::ceil(rect.x + rect.w + bleed)));
  int bottom = std::min(height, static_cast<int>(std::ceil(rect.y + rect.h + bleed)));
  if (right <= left || bottom <= top) return {};
  return {left, top, right - left, bottom - top};
}

float FrameTime(float elapsed) {
  return std::clamp(elapsed, 0.0f, kLongestFrame);
}

ControlLooks LooksOf(const std::vector<engine::Object*>& visible, const CanvasFit& fit,
                     const Pointer& pointer) {
  const engine::Object* under =
      pointer.over ? PointerTarget(visible, fit, pointer.x, pointer.y) : nullptr;
  ControlLooks looks;
  if (pointer.mouse) looks.hovered = under;
  if (pointer.down && pointer.down == under) looks.pressed = under;
  return looks;
}

std::vector<PaintStep> FocusRing(const CanvasFit& fit, const engine::Object& focused) {
  const PixelRect inner = fit.ToPixels(focused);
  const auto* image = focused.Get<engine::Image>();
  const float radius = image ? image->radius * fit.scale : 0;
  std::vector<PaintStep> steps;
  // Rounded fills from the outside in, each the control's shape grown by `out` canvas units in
  // whole pixels, its corners the control's own grown alike; the control paints over the last.
  auto band = [&](float out, engine::Color color) {
    const float d = std::round(out * fit.scale);
    PaintStep step;
    step.kind = PaintStep::Kind::Fill;
    step.rect = {std::round(inner.x) - d, std::round(inner.y) - d,
                 std::round(inner.x + inner.w) - std::round(inner.x) + 2 * d,
                 std::round(inner.y + inner.h) - std::round(inner.y) + 2 * d};
    step.color = color;
    step.radius = radius > 0 ? radius + d : 0;
    steps.push_back(step);
  };
  band(kFocusGap + kFocusRingWidth + kFocusEdgeWidth, kFocusEdge);
  band(kFocusGap + kFocusRingWidth, kFocusRing);
  band(kFocusGap, kFocusEdge);
  return steps;
}

void Down(engine::Engine& engine, Pointer& pointer, engine::Object* under, const InSight& sight,
          double now) {
  pointer.down = under;
  pointer.downCounts = under && Reachable(engine, *under) && sight.Settled(under, now);
}

CloseLook CloseLookOf(const CanvasFit& fit, const Pointer& pointer) {
  bool onClose = pointer.over && AdCloseRect(fit).Contains(pointer.x, pointer.y);
  if (onClose && pointer.downOnClose) return CloseLook::Pressed;
  if (onClose && pointer.mouse) return CloseLook::Hovered;
  return CloseLook::Normal;
}

engine::Button* Lift(engine::Engine& engine, Pointer& pointer, const engine::Object* under) {
  engine::Object* pressed = std::exchange(pointer.down, nullptr);
  if (!std::exchange(pointer.downCounts, false) || !pressed || pressed != under) return nullptr;
  // Judged again on release, against what is shown now.
  std::vector<engine::Object*> visible = VisibleObjects(engine);
  if (std::find(visible.begin(), visible.end(), pressed) == visible.end() ||
      !Reachable(engine, visible, *pressed))
    return nullptr;
  return pressed->Get<engine::Button>();
}

void FrameComposer::Advance(std::uint64_t sceneLoads, float seconds, bool reducedMotion,
                            const engine::Celebration& celebration) {
  fade_.Advance(sceneLoads, seconds, reducedMotion);
  burst_.Advance(celebration, fit_, sceneLoads, seconds, reducedMotion);
}

const CanvasFit& FrameComposer::Fit(const std::vector<engine::Object*>& visible,
                                    const Screen& screen) {
  CanvasFit fit = FitCanvas(visible, screen);
  refitted_ = !fitted_ || !(fit == fit_) || !(screen == screen_);
  fitted_ = true;
  fit_ = fit;
  screen_ = screen;
  return fit_;
}

const Frame& FrameComposer::Compose(const std::vector<engine::Object*>& visible,
                                    const FrameInput& input, TextMeasure& measure) {
  const CanvasFit fit = FitCanvas(visible, input.screen);
  const int width = input.screen.width, height = input.screen.height;
  PaintState state;
  // Under the ad nothing of the scene is in reach, so nothing of it answers the pointer.
  if (!input.ad) {
    ControlLooks looks = LooksOf(visible, fit, input.pointer);
    state.hovered = looks.hovered;
    state.pressed = looks.pressed;
  }
  state.focused = input.editing;
  state.caret = input.caret;
  state.composition = input.composition;
  state.caretOn = input.caretOn;
  state.overlaid = input.overlaid;
  state.textScale = input.textScale;
  if (input.focused) {
    state.ringed = input.focused;
    state.ring = FocusRing(fit, *input.focused);
  }

  Frame frame;
  frame.screen = input.screen;
  frame.fit = fit;
  frame.steps = PaintList(visible, fit, state, measure);
  frame.scene = frame.steps.size();
  auto append = [&frame](std::vector<PaintStep> steps) {
    for (PaintStep& step : steps) frame.steps.push_back(std::move(step));
    return steps.size();
  };
  frame.burst = append(burst_.List(fit));
  frame.fade = append(fade_.List(width, height));
  if (input.ad)
    frame.ad = append(AdOverlayList(fit, width, height, *input.ad, CloseLookOf(fit, input.pointer),
                                    input.textScale, measure));
  if (!input.notice.empty())
    frame.notice = append(
        NoticeList(fit, std::string(input.notice), input.noticeGood, input.textScale, measure));
  frame.damage = DamageSince(frame, input);

  composed_ = true;
  last_ = std::move(frame);
  lastLoads_ = input.sceneLoads;
  return last_;
}

std::vector<Damage> FrameComposer::DamageSince(const Frame& frame, const FrameInput& input) const {
  std::vector<Damage> damage;
  const std::vector<PaintStep>& now = frame.steps;
  const std::vector<PaintStep>& before = last_.steps;
  // What lies over the scene and the burst covers it whole or stands apart from it: a change
  // there, like a new scene or a new fit, repaints everything.
  const std::size_t over = frame.scene + frame.burst, overBefore = last_.scene + last_.burst;
  bool whole = !composed_ || input.sceneLoads != lastLoads_ || !(frame.fit == last_.fit) ||
               !(frame.screen == last_.screen) || frame.fade != last_.fade ||
               frame.ad != last_.ad || frame.notice != last_.notice ||
               !SameSteps(now, over, before, overBefore, now.size() - over);
  const int width = input.screen.width, height = input.screen.height;
  if (whole) {
    Add(damage, {0, 0, width, height});
    return damage;
  }
  auto touched = [&](const PaintStep& step) { Add(damage, TouchedPixels(step, width, height)); };
  // The burst's sparks and coins move every frame: each where it was and where it is.
  if (frame.burst != last_.burst ||
      !SameSteps(now, frame.scene, before, last_.scene, frame.burst)) {
    for (std::size_t i = last_.scene; i < overBefore; ++i) touched(before[i]);
    for (std::size_t i = frame.scene; i < over; ++i) touched(now[i]);
  }
  if (frame.scene == last_.scene) {
    // The same steps, some of them changed: each changed one where it was and where it is.
    for (std::size_t i = 0; i < frame.scene; ++i)
      if (!(now[i] == before[i])) {
        touched(before[i]);
        touched(now[i]);
      }
    return damage;
  }
  // Steps came or went (an object shown, a caret's blink): what lies between the unchanged
  // start and the unchanged end.
  std::size_t start = 0;
  while (start < frame.scene && start < last_.scene && now[start] == before[start]) ++start;
  std::size_t end = 0;
  while (end < frame.scene - start && end < last_.scene - start &&
         now[frame.scene - 1 - end] == before[last_.scene - 1 - end])
    ++end;
  for (std::size_t i = start; i < last_.scene - end; ++i) touched(before[i]);
  for (std::size_t i = start; i < frame.scene - end; ++i) touched(now[i]);
  return damage;
}

}  // namespace frontend::canvas
