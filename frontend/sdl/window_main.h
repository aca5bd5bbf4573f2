// The window as the tovi program starts it, without SDL in sight: open the window (or learn
// that there is no display, so the terminal can play instead), take the game that the program
// started meanwhile, and run the frame loop until the game ends.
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

// `startGame` is called on this thread once the window and its renderer are up, and returns the
// started game's engine, or nullptr after saying why; the engine must live until PlayInWindow
// returns. The program starts the game on another thread while SDL starts here, so the call is
// where that start is waited for.
using StartGame = std::function<engine::Engine*()>;

WindowPlayResult PlayInWindow(int width, int height, const StartGame& startGame);

}  // namespace frontend::sdl
