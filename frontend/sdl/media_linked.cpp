// The media linked into the same binary as the window (the tests): no module to open.
#include "frontend/sdl/media.h"
#include "frontend/sdl/picture_loader.h"
#include "frontend/sdl/screenshot.h"

namespace frontend::sdl {

std::unique_ptr<GameAudio> OpenAudioOutput(engine::Log& log) {
  return tovi_window_media()->openAudio(log);
}

bool SavePng(SDL_Surface* surface, const std::string& path, std::string& error) {
  return tovi_window_media()->savePng(surface, path, error);
}

Surface LoadPicture(std::string_view name, const std::string& bytes, int width, int height,
                    std::string& error) {
  return tovi_window_media()->loadPicture(name, bytes, width, height, error);
}

}  // namespace frontend::sdl
