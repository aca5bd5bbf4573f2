// A pack of one file, levels.toml with the given text, for the checks' small fixture packs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/pack_source.h"

namespace testing_support {

class OneFilePack : public content::PackSource {
 public:
  explicit OneFilePack(std::string levels) : levels_(std::move(levels)) {}
  std::string Describe() const override { return "fixture"; }
  std::vector<std::string> Files() const override { return {"levels.toml"}; }
  std::optional<std::string> Read(const std::string& path) const override {
    if (path == "levels.toml") return levels_;
    return std::nullopt;
  }
  std::optional<std::uintmax_t> SizeOf(const std::string& path) const override {
    if (path == "levels.toml") return levels_.size();
    return std::nullopt;
  }

 private:
  std::string levels_;
};

}  // namespace testing_support
