#include "frontend/sdl/window_main.h"

#include "frontend/sdl/game_window.h"
#include "frontend/sdl/window_play.h"

namespace frontend::sdl {

WindowPlayResult PlayInWindow(int width, int height, const StartGame& startGame) {
  WindowOptions options;
  options.width = width;
  options.height = height;
  GameWindow::Opened opened = GameWindow::Open(options);
  if (!opened.window) {
    return {opened.noDisplay ? WindowPlayResult::Outcome::NoDisplay : WindowPlayResult::Outcome::Failed,
            1, opened.error};
  }
  engine::Engine* engine = startGame(WindowDataDirectory());
  if (!engine) return {WindowPlayResult::Outcome::Failed, 1, ""};
  WindowPlay play(*opened.window, *engine);
  return {WindowPlayResult::Outcome::Played, play.Run(), ""};
}

}  // namespace frontend::sdl
