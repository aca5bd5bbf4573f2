// Where a pack's files come from: a directory given by the player, the default pack built into
// the program, or a directory over the built-in pack (each file the directory leaves out comes
// from the built-in one). Files are found by listing, never by joining outside input onto a path.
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
  // Every file left out, with why, for the check's messages.
  virtual std::vector<std::string> RefusedFiles() const { return {}; }
  // Whether the file comes from the program's own pack: it is then hashed at build time
  // (EmbeddedPackDigest), never when the game starts.
  virtual bool BuiltIn(const std::string&) const { return false; }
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
  std::vector<std::string> RefusedFiles() const override { return refused_; }
  bool Has(const std::string& relativePath) const { return files_.count(relativePath) > 0; }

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
  bool BuiltIn(const std::string&) const override { return true; }
};

// A pack of one's own over the built-in one, file by file: a directory that holds only
// levels.toml (and its pictures) plays with the built-in scenes, prefabs and sounds, and one
// that brings scenes/Shop.json keeps the rest built-in. A file the directory refuses is not
// taken from the built-in pack instead: the author meant their own.
class OverlayPackSource : public PackSource {
 public:
  explicit OverlayPackSource(std::string directory);
  std::string Describe() const override { return own_.Describe(); }
  std::vector<std::string> Files() const override;
  std::optional<std::string> Read(const std::string& relativePath) const override;
  std::optional<std::uintmax_t> SizeOf(const std::string& relativePath) const override;
  std::optional<std::string> Refused(const std::string& relativePath) const override;
  std::vector<std::string> RefusedFiles() const override { return own_.RefusedFiles(); }
  bool BuiltIn(const std::string& relativePath) const override;

 private:
  const PackSource& From(const std::string& relativePath) const;
  DirectoryPackSource own_;
  EmbeddedPackSource builtIn_;
};

}  // namespace content
