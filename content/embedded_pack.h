// The files of packs/default, and the countries' flags drawn by the build (cmake/flags.cmake),
// compiled in (see content/CMakeLists.txt).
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
// The SHA-256 of every file of packs/default (its path, size and bytes), made by the build.
std::string_view EmbeddedPackDigest();
// "flags/fr.png" and the rest; none in the browser's core, whose page keeps them beside itself.
std::span<const EmbeddedFile> EmbeddedFlagFiles();

}  // namespace content
