// The window's sound and picture files: SDL's audio device plays the game's audio, SDL2_image
// draws the pack's pictures and writes screenshots. In the tovi program they are a module of
// their own (tovi-window-media.so) that the window opens once its first frame is on screen, so
// that the libraries behind them (and theirs: codecs, PulseAudio's client) do not delay that
// frame; the tests link them in.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/log.h"
#include "frontend/sdl/audio_output.h"
#include "frontend/sdl/picture_check.h"
#include "frontend/sdl/screenshot.h"

namespace frontend::sdl {

struct MediaModule {
  int version;  // kMediaModuleVersion of the window that opens it
  std::unique_ptr<GameAudio> (*openAudio)(engine::Log& log);
  bool (*savePng)(SDL_Surface* surface, const std::string& path, std::string& error);
  Surface (*loadPicture)(std::string_view name, const std::string& bytes, int width, int height,
                         std::string& error);
};

inline constexpr int kMediaModuleVersion = 2;
inline constexpr const char* kMediaModuleEntry = "tovi_window_media";

// The audio output (silent without a device), or nullptr when the media module cannot be
// opened, after saying why in `log`.
std::unique_ptr<GameAudio> OpenAudioOutput(engine::Log& log);

}  // namespace frontend::sdl

extern "C" const frontend::sdl::MediaModule* tovi_window_media();
