// Where a pack's files come from: a directory given by the player, or the default pack built
// into the program. Files are found by listing, never by joining outside input onto a path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace content {

// The most one file of a pack may hold: a full levels.toml (every page of every category) is
// under a third of it.
inline constexpr std::size_t kMaxPackFileBytes = 4 * 1024 * 1024;

class PackSource {
 public:
  virtual ~PackSource() = default;
  virtual std::string Describe() const = 0;  // for messages: the directory, or "built-in pack"
  // Paths relative to the pack's root, "/"-separated: "levels.toml", "scenes/Start.json".
  virtual std::vector<std::string> Files() const = 0;
  // The file's text; of a file longer than kMaxPackFileBytes, only its first kMaxPackFileBytes + 1
  // bytes, so that the reader sees it is too long without holding it whole.
  virtual std::optional<std::string> Read(const std::string& relativePath) const = 0;
  // The file's size in bytes, without reading it; nullopt when it is not in the pack.
  virtual std::optional<std::uintmax_t> SizeOf(const std::string& relativePath) const = 0;
  // Why a file that is there was left out (a symbolic link out of the pack), or nullopt.
  virtual std::optional<std::string> Refused(const std::string&) const { return std::nullopt; }
};

// Reads a directory tree. Files whose real location lies outside the directory (symbolic links
// that lead out) are refused with a message and left out of the listing.
class DirectoryPackSource : public PackSource {
 public:
  explicit DirectoryPackSource(std::string directory);
  std::string Describe() const override { return directory_; }
  std::vector<std::string> Files() const override;
  std::optional<std::string> Read(const std::string& relativePath) const override;
  std::optional<std::uintmax_t> SizeOf(const std::string& relativePath) const override;
  std::optional<std::string> Refused(const std::string& relativePath) const override;
  const std::vector<std::string>& refused() const { return refused_; }

 private:
  std::string directory_;
  std::map<std::string, std::string> files_;  // relative path -> real path
  std::vector<std::string> refused_;
  std::map<std::string, std::string> refusedByPath_;
};

// The default pack, compiled into the program.
class EmbeddedPackSource : public PackSource {
 public:
  std::string Describe() const override { return "built-in pack"; }
  std::vector<std::string> Files() const override;
  std::optional<std::string> Read(const std::string& relativePath) const override;
  std::optional<std::uintmax_t> SizeOf(const std::string& relativePath) const override;
};

}  // namespace content
