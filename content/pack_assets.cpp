/*
 * Turns an asset name into bytes. AssetProblem vets name and size without reading, AssetBytes
 * fetches, and PackAssets::Read runs them in that order over its shared source. Both settle flag
 * names before consulting the source, so a pack's own file under such a name is not used.
 */
#include "content/pack_assets.h"

#include "content/countries.h"

namespace content {

std::string AssetProblem(const PackSource& source, std::string_view name) {
  const std::string quoted = "\"" + std::string(name) + "\"";
  if (std::string why = engine::AssetNameProblem(name); !why.empty())
    return quoted + " cannot name a file of the pack: " + why;
  if (CountryOfFlag(name)) return {};  // the program's own
  const std::string path(name);
  // Asked before SizeOf: a directory leaves refused files out of its listing, so the author would
  // otherwise be told the file is missing.
  if (auto refused = source.Refused(path)) return quoted + " is refused: " + *refused;
  auto size = source.SizeOf(path);
  if (!size) return "no file " + quoted + " in " + source.Describe();
  if (*size > engine::kMostAssetBytes)
    return quoted + " has " + std::to_string(*size) + " bytes; at most " +
           std::to_string(engine::kMostAssetBytes) + " fit";
  return {};
}

std::optional<std::string> AssetBytes(const PackSource& source, std::string_view name) {
  if (const Country* country = CountryOfFlag(name)) return FlagPictureBytes(*country);
  return source.Read(std::string(name));
}

PackAssets::PackAssets(std::shared_ptr<const PackSource> source) : source_(std::move(source)) {}

std::string PackAssets::Problem(std::string_view name) const {
  return AssetProblem(*source_, name);
}

engine::Status PackAssets::Read(std::string_view name, std::string& bytes) const {
  // Cleared first, so that every failure below leaves `bytes` empty.
  bytes.clear();
  if (std::string why = Problem(name); !why.empty()) return engine::Status::Fail(why);
  auto read = AssetBytes(*source_, name);
  if (!read) return engine::Status::Fail("\"" + std::string(name) + "\" cannot be read");
  // A file can grow after SizeOf measured it, and a flag's size is measured only here.
  if (read->size() > engine::kMostAssetBytes)
    return engine::Status::Fail("\"" + std::string(name) + "\" grew past " +
                                std::to_string(engine::kMostAssetBytes) + " bytes");
  bytes = std::move(*read);
  return {};
}

}  // namespace content
