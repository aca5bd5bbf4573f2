// The desktop ad service (engine/desktop_ads.h) as the window's ad screen.
#pragma once

#include "engine/desktop_ads.h"
#include "frontend/sdl/window_play.h"

namespace frontend::sdl {

// Forwards the window's ad calls to the desktop ad service and keeps no ad state itself, so every
// query reads the service afresh.
class DesktopAdScreen : public AdScreen {
 public:
  explicit DesktopAdScreen(engine::DesktopAdService& service) : service_(service) {}

  std::optional<canvas::AdCountdown> Showing() const override {
    // One copy supplies the flag and both times, so they agree with each other.
    engine::AdOverlay overlay = service_.overlay();
    if (!overlay.showing) return std::nullopt;
    return canvas::AdCountdown{overlay.secondsLeft, overlay.seconds};
  }
  void Advance(float seconds) override { service_.Advance(seconds); }
  void CloseEarly() override { service_.CloseEarly(); }

 private:
  // Not owned: the service must outlive this screen.
  engine::DesktopAdService& service_;
};

}  // namespace frontend::sdl
