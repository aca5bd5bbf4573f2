// The desktop window as a module of its own (tovi-window.so, built from this directory): the
// tovi program opens it only when it plays in a window, so that the driver, the checker, the
// save viewer and the terminal never load SDL and the libraries behind it. The module takes the
// engine, the game and the content from the program that opens it. This header is SDL-free: the
// program includes it to find the module's one entry.
#pragma once

#include <cstdlib>
#include <string>

#include "frontend/sdl/window_main.h"

namespace frontend::sdl {

struct WindowModule {
  // The program refuses a module whose layout of this table differs from its own.
  int version;
  WindowPlayResult (*playInWindow)(int width, int height, const StartGame& startGame);
};

inline constexpr int kWindowModuleVersion = 2;
inline constexpr const char* kWindowModuleFile = "tovi-window.so";
inline constexpr const char* kWindowModuleEntry = "tovi_window_module";

// Why no window can open here, before anything of SDL is loaded: empty when a display is named
// (SDL_VIDEODRIVER, DISPLAY or WAYLAND_DISPLAY); whether it answers is SDL's to find out.
inline std::string MissingDisplay() {
  for (const char* variable : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* value = std::getenv(variable); value && *value) return "";
  return "DISPLAY and WAYLAND_DISPLAY are not set";
}

}  // namespace frontend::sdl

extern "C" const frontend::sdl::WindowModule* tovi_window_module();
