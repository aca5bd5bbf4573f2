// The files of packs/default, compiled in by the build (see content/CMakeLists.txt).
#pragma once

#include <span>
#include <string_view>

namespace content {

struct EmbeddedFile {
  std::string_view path;
  std::string_view contents;
};

std::span<const EmbeddedFile> EmbeddedPackFiles();

}  // namespace content
