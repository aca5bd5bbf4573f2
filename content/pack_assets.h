// The pack's pictures and sounds as the engine's asset service: a name is checked, then looked
// up in the pack's own listing (never joined onto a directory), and its size kept in bounds.
// The countries' flags ("flags/fr.png", content/countries.h) are the program's, beside any pack.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "content/pack_source.h"
#include "engine/assets.h"

namespace content {

class PackAssets : public engine::Assets {
 public:
  explicit PackAssets(std::shared_ptr<const PackSource> source);
  engine::Status Read(std::string_view name, std::string& bytes) const override;
  // Why `name` cannot be read, without reading it; empty when it can.
  std::string Problem(std::string_view name) const;

 private:
  std::shared_ptr<const PackSource> source_;
};

// The same checks over a source the caller keeps alive (for the pack reader and the check).
std::string AssetProblem(const PackSource& source, std::string_view name);
// The bytes of an asset that AssetProblem found nothing wrong with: a flag's from the program,
// any other from `source`; nullopt when they cannot be had.
std::optional<std::string> AssetBytes(const PackSource& source, std::string_view name);

}  // namespace content
