#include "frontend/sdl/game_window.h"

#include <cstdlib>
#include <future>
#include <optional>

#include "frontend/sdl/font_file.h"
#include "frontend/sdl/window_module.h"

namespace frontend::sdl {
namespace {

bool Named(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

// SDL falls back to drawing off screen when no display answers; a player would see nothing.
bool Invisible(const char* driver) {
  return SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0;
}

}  // namespace

GameWindow::Opened GameWindow::Open(const WindowOptions& options) {
  Opened opened;
  bool chosen = Named("SDL_VIDEODRIVER");
  if (std::string missing = MissingDisplay(); !missing.empty()) {
    opened.noDisplay = true;
    opened.error = missing;
    return opened;
  }
  // fontconfig reads its configuration and caches and finds the font while SDL connects to the
  // display and makes the window and its renderer: neither waits for the other.
  struct FoundFont {
    std::optional<std::string> file;
    std::string error;
  };
  std::future<FoundFont> font = std::async(std::launch::async, [] {
    FoundFont found;
    found.file = FindFontFile(kFontFamily, found.error);
    return found;
  });
  SDL_SetHint(SDL_HINT_APP_NAME, "Tovi Quiz");
  // A click that focuses the window also presses what it lands on, as a tap would.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    opened.noDisplay = true;
    opened.error = SDL_GetError();
    return opened;
  }
  if (!chosen && Invisible(SDL_GetCurrentVideoDriver())) {
    SDL_Quit();
    opened.noDisplay = true;
    const char* display = std::getenv("DISPLAY");
    opened.error = std::string("nothing answers at ") +
                   (Named("DISPLAY") ? std::string("DISPLAY=") + display : "WAYLAND_DISPLAY");
    return opened;
  }
  std::unique_ptr<GameWindow> game(new GameWindow());
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                 (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  game->window_ = SDL_CreateWindow("Tovi Quiz", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.width, options.height, flags);
  if (!game->window_) {
    opened.noDisplay = true;
    opened.error = std::string("no window: ") + SDL_GetError();
    return opened;
  }
  // Desktop SDL starts with text input on; a phone shows no keyboard until a field is tapped.
  SDL_StopTextInput();
  if (!options.softwareRenderer)
    game->renderer_ = SDL_CreateRenderer(game->window_, -1, SDL_RENDERER_ACCELERATED);
  if (!game->renderer_)
    game->renderer_ = SDL_CreateRenderer(game->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!game->renderer_) {
    opened.error = std::string("no renderer: ") + SDL_GetError();
    return opened;
  }
  FoundFont found = font.get();
  std::string error = found.error;
  if (found.file) game->text_ = TextRenderer::Open(game->renderer_, *found.file, error);
  if (!game->text_) {
    opened.error = error;
    return opened;
  }
  opened.window = std::move(game);
  return opened;
}

GameWindow::~GameWindow() {
  text_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  // All of SDL: video, and what it started for it (the session bus of the screensaver and the
  // input methods).
  SDL_Quit();
}

void GameWindow::OutputSize(int& width, int& height) const {
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0)
    SDL_GetWindowSize(window_, &width, &height);
}

float GameWindow::PixelsPerPoint() const {
  int points = 0, h = 0, pixels = 0;
  SDL_GetWindowSize(window_, &points, &h);
  OutputSize(pixels, h);
  return points > 0 ? static_cast<float>(pixels) / static_cast<float>(points) : 1.0f;
}

std::string WindowDataDirectory() {
  char* path = SDL_GetPrefPath(nullptr, "tovi");
  if (!path) return {};
  std::string directory = path;
  SDL_free(path);
  while (directory.size() > 1 && directory.back() == '/') directory.pop_back();
  return directory;
}

}  // namespace frontend::sdl
