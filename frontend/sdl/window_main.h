// The window as the tovi program starts it, without SDL in sight: open the window (or learn
// that there is no display, so the terminal can play instead), start the game with SDL's data
// directory as the default, and run the frame loop until the game ends.
#pragma once

#include <functional>
#include <string>

namespace engine {
class Engine;
}

namespace frontend::sdl {

struct WindowPlayResult {
  enum class Outcome { Played, NoDisplay, Failed } outcome;
  int status = 0;       // the process's exit status when played or failed
  std::string message;  // why there was no window
};

// `startGame` gets the window's default data directory and returns the started game's engine,
// or nullptr after saying why; the engine must live until PlayInWindow returns.
using StartGame = std::function<engine::Engine*(const std::string& defaultDataDirectory)>;

WindowPlayResult PlayInWindow(int width, int height, const StartGame& startGame);

}  // namespace frontend::sdl
