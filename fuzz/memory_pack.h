// A pack held in memory, for the fuzz targets: the files a target makes from its input.
#pragma once

#include <map>
#include <string>

#include "content/pack_source.h"

namespace fuzz {

class MemoryPack : public content::PackSource {
 public:
  explicit MemoryPack(std::map<std::string, std::string> files) : files_(std::move(files)) {}
  std::string Describe() const override { return "fuzz input"; }
  std::vector<std::string> Files() const override {
    std::vector<std::string> names;
    for (auto& [name, text] : files_) names.push_back(name);
    return names;
  }
  std::optional<std::string> Read(const std::string& path) const override {
    auto it = files_.find(path);
    if (it == files_.end()) return std::nullopt;
    return it->second;
  }
  std::optional<std::uintmax_t> SizeOf(const std::string& path) const override {
    auto it = files_.find(path);
    if (it == files_.end()) return std::nullopt;
    return it->second.size();
  }

 private:
  std::map<std::string, std::string> files_;
};

}  // namespace fuzz
