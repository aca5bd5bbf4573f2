// The media module's entry: the audio output and the PNG writer behind SDL2_mixer and
// SDL2_image.
#include <SDL_image.h>

#include "frontend/sdl/media.h"

namespace {

std::unique_ptr<frontend::sdl::GameAudio> OpenAudio(engine::Log& log) {
  return std::make_unique<frontend::sdl::AudioOutput>(log);
}

bool WritePng(SDL_Surface* surface, const std::string& path, std::string& error) {
  if (IMG_SavePNG(surface, path.c_str()) != 0) {
    error = IMG_GetError();
    return false;
  }
  return true;
}

}  // namespace

extern "C" const frontend::sdl::MediaModule* tovi_window_media() {
  static const frontend::sdl::MediaModule module{frontend::sdl::kMediaModuleVersion, &OpenAudio,
                                                 &WritePng};
  return &module;
}
