// The game's binary content that front ends show and play (pictures, sounds), by its name
// inside the pack: "pictures/flag_fr.svg", "sounds/chime.wav". A name is checked before anything
// is looked up and is never joined onto a path; the pack behind the service decides what exists.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/files.h"

namespace engine {

// What one asset may be: a picture or a sound larger than this is refused, and a picture is
// never decoded or drawn larger than this many pixels on a side.
inline constexpr std::size_t kMostAssetBytes = 4u << 20;
inline constexpr int kMostPictureSide = 4096;

// Why `name` cannot name an asset, or empty when it can: a relative "/"-separated name of
// letters, digits, '_', '-' and '.', without empty, "." or ".." parts, no longer than 200 bytes.
std::string AssetNameProblem(std::string_view name);

class Assets {
 public:
  virtual ~Assets() = default;
  // The asset's bytes, or why there are none ("no file \"pictures/x.svg\" in the pack").
  virtual Status Read(std::string_view name, std::string& bytes) const = 0;
};

// The service before a pack is set: it has nothing.
class NoAssets : public Assets {
 public:
  Status Read(std::string_view name, std::string& bytes) const override;
};

}  // namespace engine
