#include "content/pack_source.h"

#include <filesystem>
#include <fstream>

#include "content/embedded_pack.h"

namespace content {

namespace fs = std::filesystem;

DirectoryPackSource::DirectoryPackSource(std::string directory) : directory_(std::move(directory)) {
  std::error_code ec;
  fs::path root = fs::weakly_canonical(directory_, ec);
  if (ec || !fs::is_directory(root)) return;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    fs::path real = fs::weakly_canonical(it->path(), ec);
    std::string relative = it->path().lexically_relative(root).generic_string();
    auto [rootEnd, realAt] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
    if (rootEnd != root.end()) {
      refused_.push_back(relative + " leads outside the pack directory (to " + real.string() + ")");
      refusedByPath_[relative] = refused_.back();
      continue;
    }
    files_[relative] = real.string();
  }
}

std::vector<std::string> DirectoryPackSource::Files() const {
  std::vector<std::string> names;
  for (auto& [relative, real] : files_) names.push_back(relative);
  return names;
}

std::optional<std::string> DirectoryPackSource::Read(const std::string& relativePath) const {
  auto it = files_.find(relativePath);
  if (it == files_.end()) return std::nullopt;
  std::ifstream in(it->second, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text;
  char chunk[65536];
  while (text.size() <= kMaxPackFileBytes && in) {
    in.read(chunk, sizeof chunk);
    text.append(chunk, static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad()) return std::nullopt;
  if (text.size() > kMaxPackFileBytes + 1) text.resize(kMaxPackFileBytes + 1);
  return text;
}

std::optional<std::uintmax_t> DirectoryPackSource::SizeOf(const std::string& relativePath) const {
  auto it = files_.find(relativePath);
  if (it == files_.end()) return std::nullopt;
  std::error_code ec;
  std::uintmax_t size = fs::file_size(it->second, ec);
  if (ec) return std::nullopt;
  return size;
}

std::optional<std::string> DirectoryPackSource::Refused(const std::string& relativePath) const {
  auto it = refusedByPath_.find(relativePath);
  if (it == refusedByPath_.end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> EmbeddedPackSource::Files() const {
  std::vector<std::string> names;
  for (const auto& file : EmbeddedPackFiles()) names.emplace_back(file.path);
  return names;
}

std::optional<std::string> EmbeddedPackSource::Read(const std::string& relativePath) const {
  for (const auto& file : EmbeddedPackFiles()) {
    if (file.path != relativePath) continue;
    std::string text;
    for (std::string_view piece : file.pieces) text += piece;
    return text;
  }
  return std::nullopt;
}

}  // namespace content

namespace content {

std::optional<std::uintmax_t> EmbeddedPackSource::SizeOf(const std::string& relativePath) const {
  for (const auto& file : EmbeddedPackFiles()) {
    if (file.path != relativePath) continue;
    std::uintmax_t size = 0;
    for (std::string_view piece : file.pieces) size += piece.size();
    return size;
  }
  return std::nullopt;
}

}  // namespace content
