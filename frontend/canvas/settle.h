// The rule of physical input beside the reachability rule (scene_view.h): a control that has
// just come into sight, with its scene, with its popup or from under a layer taken off it, lets a
// pointer press or a key through only once it has been in sight for kSettleSeconds. So a double
// or triple click, or a key pressed as a screen changes, never acts on a control the player had
// not seen. It does not change what is reachable: the driver's `press` names a control directly.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace engine {
class Object;
}

namespace frontend::canvas {

// The same for the window and the page.
inline constexpr double kSettleSeconds = 0.25;

// Whether a press that began at `began` counts on a control in sight since `since` (none: it
// was not in sight when the press began). Times in seconds of one clock.
bool Settled(std::optional<double> since, double began);

// When each control in sight came into sight.
class InSight {
 public:
  // Notes at `now` what is in sight of `visible` (VisibleObjects): a control shown and uncovered
  // keeps the time it first was, one that is not is forgotten. Judged as drawn, before its scene
  // has started (a screenshot of it shows it in sight). A new scene (`sceneLoads`) starts afresh.
  void Look(const std::vector<engine::Object*>& visible, std::uint64_t sceneLoads, double now);
  std::optional<double> Since(const engine::Object* object) const;
  bool Settled(const engine::Object* object, double now) const {
    return canvas::Settled(Since(object), now);
  }
  // When every control in sight has settled: what a test of physical input waits for.
  double AllSettledAt() const;

 private:
  std::uint64_t sceneLoads_ = 0;
  // Compared by address only: the objects are those of the last look.
  std::vector<std::pair<const engine::Object*, double>> since_;
};

}  // namespace frontend::canvas
