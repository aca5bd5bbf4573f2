// The media module's entries: the audio output on SDL's audio device, the pictures and the PNG
// writer behind SDL2_image, and the picture check of `tovi check`.
#include <SDL_image.h>

#include "frontend/sdl/media.h"
#include "frontend/sdl/picture_check.h"
#include "frontend/sdl/picture_loader.h"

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

bool DrawsPicture(std::string_view name, const std::string& bytes, int width, int height,
                  std::string& error) {
  return frontend::sdl::DecodePicture(name, bytes, width, height, error) != nullptr;
}

}  // namespace

extern "C" const frontend::sdl::MediaModule* tovi_window_media() {
  static const frontend::sdl::MediaModule module{frontend::sdl::kMediaModuleVersion, &OpenAudio,
                                                 &WritePng, &frontend::sdl::DecodePicture};
  return &module;
}

extern "C" const frontend::sdl::PictureCheck* tovi_picture_check() {
  static const frontend::sdl::PictureCheck check{frontend::sdl::kPictureCheckVersion,
                                                 &DrawsPicture};
  return &check;
}
