/*
 * Opens the window, obtains the game's engine, attaches the ads and runs the frame loop, reached
 * through a table returned by one C entry. The window comes first, so a missing display is
 * reported without startGame being called.
 */
#include "frontend/sdl/window_main.h"

#include "engine/desktop_ads.h"
#include "frontend/sdl/desktop_ad_screen.h"
#include "frontend/sdl/game_window.h"
#include "frontend/sdl/window_module.h"
#include "frontend/sdl/window_play.h"

namespace frontend::sdl {

WindowPlayResult PlayInWindow(int width, int height, const StartGame& startGame) {
  WindowOptions options;
  options.width = width;
  options.height = height;
  GameWindow::Opened opened = GameWindow::Open(options);
  if (!opened.window) {
    return {
        opened.noDisplay ? WindowPlayResult::Outcome::NoDisplay : WindowPlayResult::Outcome::Failed,
        1, opened.error};
  }
  engine::Engine* engine = startGame();
  if (!engine) return {WindowPlayResult::Outcome::Failed, 1, ""};
  // The window shows the simulated ad itself; the game has made no ad before its first step.
  auto service = std::make_unique<engine::DesktopAdService>(engine->mainThread());
  // Takes its reference before the move below, which hands over only the pointer; the service
  // stays where it is.
  DesktopAdScreen ads(*service);
  engine->SetAds(std::move(service));
  WindowPlay play(*opened.window, *engine, &ads);
  return {WindowPlayResult::Outcome::Played, play.Run(), ""};
}

}  // namespace frontend::sdl

extern "C" const frontend::sdl::WindowModule* tovi_window_module() {
  // Static, so the returned pointer stays valid after the call.
  static const frontend::sdl::WindowModule module{frontend::sdl::kWindowModuleVersion,
                                                  &frontend::sdl::PlayInWindow};
  return &module;
}
