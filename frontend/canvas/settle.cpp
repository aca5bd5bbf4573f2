/*
 * Remembers since when each uncovered control has been in sight, and tells whether that is long
 * enough for a press to count.
 */
#include "frontend/canvas/settle.h"

#include <algorithm>

#include "frontend/canvas/scene_view.h"

namespace frontend::canvas {

bool Settled(std::optional<double> since, double began) {
  return since && began - *since >= kSettleSeconds;
}

void InSight::Look(const std::vector<engine::Object*>& visible, std::uint64_t sceneLoads,
                   double now) {
  if (sceneLoads != sceneLoads_) {
    sceneLoads_ = sceneLoads;
    // A new scene's object may have the address of an old one and would otherwise inherit its
    // time.
    since_.clear();
  }
  std::vector<std::pair<const engine::Object*, double>> seen;
  for (const engine::Object* o : visible) {
    if (!IsControl(*o) || !Uncovered(visible, *o)) continue;
    std::optional<double> before = Since(o);
    seen.emplace_back(o, before ? *before : now);
  }
  // Replacing the whole list forgets controls missing from this look.
  since_ = std::move(seen);
}

std::optional<double> InSight::Since(const engine::Object* object) const {
  for (const auto& [o, at] : since_)
    if (o == object) return at;
  return std::nullopt;
}

double InSight::AllSettledAt() const {
  double last = 0;
  for (const auto& entry : since_) last = std::max(last, entry.second + kSettleSeconds);
  return last;
}

}  // namespace frontend::canvas
