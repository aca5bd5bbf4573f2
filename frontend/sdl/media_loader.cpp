// The media as the window module finds it: tovi-window-media.so beside the window module
// itself, opened the first time the window asks for audio, a picture or a screenshot (after its
// first frame) and kept open to the end of the process.
#include <dlfcn.h>

#include <mutex>

#include "frontend/sdl/media.h"
#include "frontend/sdl/picture_loader.h"
#include "frontend/sdl/screenshot.h"

namespace frontend::sdl {
namespace {

struct Opened {
  const MediaModule* module = nullptr;
  std::string error;
};

Opened OpenModule() {
  Opened opened;
  Dl_info self{};
  if (!dladdr(reinterpret_cast<void*>(&OpenModule), &self) || !self.dli_fname) {
    opened.error = "cannot tell where the window module lies";
    return opened;
  }
  std::string path = self.dli_fname;
  path = path.substr(0, path.find_last_of('/') + 1) + kMediaModuleFile;
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    opened.error = dlerror();
    return opened;
  }
  using Entry = const MediaModule* (*)();
  auto entry = reinterpret_cast<Entry>(dlsym(handle, kMediaModuleEntry));
  const MediaModule* module = entry ? entry() : nullptr;
  if (!module || module->version != kMediaModuleVersion) {
    opened.error = path + " is not this window's media module (another build?)";
    return opened;
  }
  opened.module = module;
  return opened;
}

const Opened& Media() {
  static const Opened opened = OpenModule();
  return opened;
}

}  // namespace

std::unique_ptr<GameAudio> OpenAudioOutput(engine::Log& log) {
  const Opened& media = Media();
  if (media.module) return media.module->openAudio(log);
  log.Write("No audio (" + media.error + "): the game plays silent.");
  return nullptr;
}

bool SavePng(SDL_Surface* surface, const std::string& path, std::string& error) {
  const Opened& media = Media();
  if (!media.module) {
    error = media.error;
    return false;
  }
  return media.module->savePng(surface, path, error);
}

Surface LoadPicture(std::string_view name, const std::string& bytes, int width, int height,
                    std::string& error) {
  const Opened& media = Media();
  if (!media.module) {
    error = media.error;
    return nullptr;
  }
  return media.module->loadPicture(name, bytes, width, height, error);
}

}  // namespace frontend::sdl
