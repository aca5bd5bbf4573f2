#include "content/pack_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "content/embedded_pack.h"

namespace content {

namespace fs = std::filesystem;

DirectoryPackSource::DirectoryPackSource(std::string directory) : directory_(std::move(directory)) {
  std::error_code ec;
  fs::path root = fs::weakly_canonical(directory_, ec);
  if (ec || !fs::is_directory(root, ec)) return;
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
  // One open, one fstat and, for a file of the size it says, one read straight into the text:
  // no stream buffer and no copy. O_NONBLOCK: a pipe put in place of a file is refused, not
  // waited on.
  int fd = ::open(it->second.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  // A file past the limit yields only its first kMaxPackFileBytes + 1 bytes; one that grows
  // while it is read is read on up to that.
  const std::size_t most = kMaxPackFileBytes + 1;
  std::string text;
  text.resize(std::min<std::size_t>(static_cast<std::size_t>(st.st_size), most));
  std::size_t have = 0;
  char more[4096];  // what lies past the size fstat gave: almost always nothing
  for (;;) {
    const bool full = have == text.size();
    if (full && text.size() >= most) break;
    // Past the size the file had, a small buffer looks for more: growing the text itself would
    // double its capacity for the end of file the last read finds.
    char* into = full ? more : text.data() + have;
    const std::size_t room = full ? std::min(sizeof more, most - text.size()) : text.size() - have;
    ssize_t n = ::read(fd, into, room);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    if (full) text.append(more, static_cast<std::size_t>(n));
    have += static_cast<std::size_t>(n);
  }
  ::close(fd);
  text.resize(have);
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
    std::size_t size = 0;
    for (std::string_view piece : file.pieces) size += piece.size();
    std::string text;
    text.reserve(size);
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

namespace content {

OverlayPackSource::OverlayPackSource(std::string directory) : own_(std::move(directory)) {}

// levels.toml is the one file a pack must bring: without it, a directory is no pack.
const PackSource& OverlayPackSource::From(const std::string& relativePath) const {
  if (relativePath == "levels.toml" || own_.Has(relativePath) || own_.Refused(relativePath))
    return own_;
  return builtIn_;
}

std::vector<std::string> OverlayPackSource::Files() const {
  std::vector<std::string> names = own_.Files();
  for (std::string& name : builtIn_.Files())
    if (&From(name) == &builtIn_) names.push_back(std::move(name));
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<std::string> OverlayPackSource::Read(const std::string& relativePath) const {
  return From(relativePath).Read(relativePath);
}

std::optional<std::uintmax_t> OverlayPackSource::SizeOf(const std::string& relativePath) const {
  return From(relativePath).SizeOf(relativePath);
}

std::optional<std::string> OverlayPackSource::Refused(const std::string& relativePath) const {
  return own_.Refused(relativePath);
}

bool OverlayPackSource::BuiltIn(const std::string& relativePath) const {
  return &From(relativePath) == &builtIn_;
}

}  // namespace content
