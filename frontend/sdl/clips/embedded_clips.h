// The sound clips that the build generates (clips/make_clips.cpp), compiled in by name.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace frontend::sdl {

struct EmbeddedClip {
  std::string_view name;  // the AudioSource's clip
  const unsigned char* wav;
  std::size_t size;
};

std::span<const EmbeddedClip> EmbeddedClips();

}  // namespace frontend::sdl
