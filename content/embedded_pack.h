// The files of packs/default, compiled in by the build (see content/CMakeLists.txt).
#pragma once

#include <span>
#include <string_view>

namespace content {

// A file's text comes in pieces: compilers need not take string literals over 64 KiB.
struct EmbeddedFile {
  std::string_view path;
  std::span<const std::string_view> pieces;
};

std::span<const EmbeddedFile> EmbeddedPackFiles();

}  // namespace content
