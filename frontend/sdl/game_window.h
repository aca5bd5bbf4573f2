// The desktop window: SDL's video, a resizable portrait window that may be high-DPI, a renderer
// that does not wait for vsync (the frame loop keeps its own pace) and the text renderer with
// the game's font. Opened before the game starts, so that a machine without a display can fall
// back to the terminal before anything else happens.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "frontend/sdl/text_renderer.h"

namespace frontend::sdl {

struct WindowOptions {
  int width = 540;  // window coordinates; the drawable may have more pixels
  int height = 960;
  bool softwareRenderer = false;
  bool hidden = false;  // tests draw without showing anything
};

class GameWindow {
 public:
  struct Opened;
  // A window, or why there is none; `noDisplay` tells a missing display (the terminal can
  // play instead) from a broken set-up (no font).
  static Opened Open(const WindowOptions& options);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  TextRenderer& text() { return *text_; }
  // The drawable in pixels, and pixels per window coordinate.
  void OutputSize(int& width, int& height) const;
  float PixelsPerPoint() const;

 private:
  GameWindow() = default;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<TextRenderer> text_;
};

struct GameWindow::Opened {
  std::unique_ptr<GameWindow> window;
  bool noDisplay = false;
  std::string error;
};

// The persistent directory SDL keeps for the game (~/.local/share/tovi on Linux), without a
// trailing separator; empty when SDL has none.
std::string WindowDataDirectory();

}  // namespace frontend::sdl
