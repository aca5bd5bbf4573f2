// The moment of a clear as every front end paints it over the scene (engine::Celebration): a soft
// light and a ring of sparks spread from the clear panel's middle and coins fly from it to the
// wallet's counter in the header, for about a second; a second ring, more coins and longer for
// the last level of a category. It only
// paints: the counter already shows the new wallet, and the panel takes the pointer from its
// first frame. It ends by itself, and reduced motion or a new scene ends it at once.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/engine.h"
#include "frontend/canvas/canvas_fit.h"
#include "frontend/canvas/paint_list.h"

namespace frontend::canvas {

class ClearBurst {
 public:
  static constexpr int kSparks = 16, kGrandSparks = 28;
  static constexpr int kCoins = 8, kGrandCoins = 14;
  static constexpr float kSparkSeconds = 0.8f;
  // The last level's second, wider ring of sparks sets off this much later and lasts longer.
  static constexpr float kSecondRingDelay = 0.3f, kGrandSparkSeconds = 1.2f;
  static constexpr float kCoinSeconds = 0.55f;  // one coin's flight
  static constexpr float kCoinGap = 0.06f;      // between two coins setting off
  static constexpr engine::Color kCoin = 0xffb703ff;

  // After a frame of `seconds`: a new celebration starts a burst where `fit` (the last one the
  // front end placed its objects by) puts them.
  void Advance(const engine::Celebration& celebration, const CanvasFit& fit,
               std::uint64_t sceneLoads, float seconds, bool reducedMotion);
  // While it runs, the front end asks for frames.
  bool Running() const { return running_; }
  // Changes with every frame that paints it otherwise, its end included: a front end draws again
  // when it is not what it drew last.
  std::uint64_t phase() const { return phase_; }
  // Its whole length in seconds.
  float Seconds() const;
  // The sparks and coins now, in output pixels.
  std::vector<PaintStep> List(const CanvasFit& fit) const;

 private:
  void Glow(std::vector<PaintStep>& steps, const CanvasFit& fit, float reach) const;
  void Sparks(std::vector<PaintStep>& steps, const CanvasFit& fit, int count, float delay,
              float seconds, float reach, float turn) const;
  void Coins(std::vector<PaintStep>& steps, const CanvasFit& fit) const;

  std::uint64_t seen_ = 0;  // the celebrations counted so far
  std::uint64_t loads_ = 0;
  bool running_ = false;
  bool grand_ = false;
  bool coins_ = false;
  CanvasBox from_, to_;  // canvas units
  float elapsed_ = 0;
  std::uint64_t phase_ = 0;
};

}  // namespace frontend::canvas
