#include "frontend/canvas/clear_burst.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace frontend::canvas {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The sparks' colours, in turn: a light gold beside the coins' amber, white, the gain's green,
// cloud.
constexpr engine::Color kSparkColors[] = {0xffd166ff, 0xffffffff, 0x8ee08eff, 0xdfe7f2ff};
constexpr float kSparkSize = 18, kGrandSparkSize = 22;  // canvas units, at the start
constexpr float kReach = 170, kGrandReach = 230;        // how far the sparks fly
constexpr float kCoinSize = 32, kGrandCoinSize = 36;
// A soft white light that spreads from the middle with the sparks and is gone first.
constexpr float kGlowSeconds = 0.3f, kGlowAlpha = 0.2f;

struct Point {
  float x, y;
};

Point Middle(const CanvasBox& box) {
  return {box.x + box.w / 2, box.y + box.h / 2};
}

// A round step of `size` canvas units around `at`.
PaintStep Dot(const CanvasFit& fit, Point at, float size, engine::Color color) {
  PaintStep step;
  step.kind = PaintStep::Kind::Fill;
  step.rect = fit.ToPixels(CanvasBox{at.x - size / 2, at.y - size / 2, size, size});
  step.color = color;
  step.radius = step.rect.w / 2;
  return step;
}

engine::Color WithAlpha(engine::Color color, float alpha) {
  return (color & 0xffffff00) |
         static_cast<engine::Color>(std::lround(255 * std::clamp(alpha, 0.0f, 1.0f)));
}

}  // namespace

void ClearBurst::Advance(const engine::Celebration& celebration, const CanvasFit& fit,
                         std::uint64_t sceneLoads, float seconds, bool reducedMotion) {
  if (celebration.count != seen_) {
    seen_ = celebration.count;
    if (!reducedMotion && celebration.from) {
      from_ = fit.Place(*celebration.from).rect;
      coins_ = celebration.to != nullptr;
      if (coins_) to_ = fit.Place(*celebration.to).rect;
      grand_ = celebration.grand;
      elapsed_ = 0;
      running_ = true;
      loads_ = sceneLoads;
      ++phase_;  // its first frame shows it as it sets off
      return;
    }
  }
  if (!running_) return;
  ++phase_;
  elapsed_ += seconds;
  if (reducedMotion || sceneLoads != loads_ || elapsed_ >= Seconds()) running_ = false;
}

float ClearBurst::Seconds() const {
  const int coins = coins_ ? (grand_ ? kGrandCoins : kCoins) : 0;
  const float flights = coins > 0 ? static_cast<float>(coins - 1) * kCoinGap + kCoinSeconds : 0;
  const float sparks = grand_ ? kSecondRingDelay + kGrandSparkSeconds : kSparkSeconds;
  return std::max(flights, sparks);
}

std::vector<PaintStep> ClearBurst::List(const CanvasFit& fit) const {
  std::vector<PaintStep> steps;
  if (!running_) return steps;
  Glow(steps, fit, grand_ ? kGrandReach : kReach);
  if (grand_) {
    Sparks(steps, fit, kGrandSparks, 0, kGrandSparkSeconds, kGrandReach, 0);
    Sparks(steps, fit, kGrandSparks, kSecondRingDelay, kGrandSparkSeconds, kGrandReach * 1.35f,
           kPi / kGrandSparks);
  } else {
    Sparks(steps, fit, kSparks, 0, kSparkSeconds, kReach, 0);
  }
  if (coins_) Coins(steps, fit);
  return steps;
}

void ClearBurst::Glow(std::vector<PaintStep>& steps, const CanvasFit& fit, float reach) const {
  const float u = elapsed_ / kGlowSeconds;
  if (u >= 1) return;
  const float out = 1 - (1 - u) * (1 - u);
  steps.push_back(
      Dot(fit, Middle(from_), 2 * reach * out + 40, WithAlpha(0xffffffff, kGlowAlpha * (1 - u))));
}

// A ring of sparks that sets off from the panel's middle after `delay`, every other one flying
// shorter, slowing as it goes, shrinking and fading out in the second half of its time.
void ClearBurst::Sparks(std::vector<PaintStep>& steps, const CanvasFit& fit, int count, float delay,
                        float seconds, float reach, float turn) const {
  const float u = (elapsed_ - delay) / seconds;
  if (u < 0 || u >= 1) return;
  const Point middle = Middle(from_);
  const float out = 1 - (1 - u) * (1 - u) * (1 - u);
  const float size = (grand_ ? kGrandSparkSize : kSparkSize) * (1 - 0.6f * u);
  const float alpha = u < 0.5f ? 1 : 2 * (1 - u);
  for (int i = 0; i < count; ++i) {
    const float angle = 2 * kPi * static_cast<float>(i) / static_cast<float>(count) + turn;
    const float far = reach * (i % 2 == 0 ? 1.0f : 0.7f) * out;
    steps.push_back(Dot(fit, {middle.x + far * std::cos(angle), middle.y + far * std::sin(angle)},
                        size, WithAlpha(kSparkColors[i % 4], alpha)));
  }
}

// Coins set off one after another from around the panel's middle and fly in a curve, faster as
// they near the wallet, to its counter's end (the counts stand at the right of the header), and
// land there.
void ClearBurst::Coins(std::vector<PaintStep>& steps, const CanvasFit& fit) const {
  const int count = grand_ ? kGrandCoins : kCoins;
  const float size = grand_ ? kGrandCoinSize : kCoinSize;
  const Point middle = Middle(from_);
  const Point end{to_.x + to_.w - to_.h / 2, to_.y + to_.h / 2};
  for (int i = 0; i < count; ++i) {
    const float u = (elapsed_ - static_cast<float>(i) * kCoinGap) / kCoinSeconds;
    if (u < 0 || u >= 1) continue;
    const float spread = 2 * kPi * static_cast<float>(i) / static_cast<float>(count);
    const Point start{middle.x + 40 * std::cos(spread), middle.y + 30 * std::sin(spread)};
    // The curve bends to one side or the other, coin by coin.
    const float bend = (i % 2 == 0 ? 1.0f : -1.0f) * (90 + 30 * static_cast<float>(i % 3));
    const Point control{(start.x + end.x) / 2 + bend, (start.y + end.y) / 2};
    // It lands for the last tenth of its time, on the counter.
    const float p = std::min(1.0f, u / 0.9f);
    const float e = p * p;
    const float a = (1 - e) * (1 - e), b = 2 * e * (1 - e), c = e * e;
    const Point at{a * start.x + b * control.x + c * end.x,
                   a * start.y + b * control.y + c * end.y};
    const float landing = std::max(0.0f, (u - 0.9f) / 0.1f);  // sinks into the counter
    const float now = size * (1 - 0.35f * e) * (1 - 0.6f * landing);
    steps.push_back(Dot(fit, at, now, Darken(kCoin)));
    steps.push_back(Dot(fit, at, now * 0.72f, kCoin));
  }
}

}  // namespace frontend::canvas
