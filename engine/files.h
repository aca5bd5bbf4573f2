// File operations behind a small interface, so that tests can put a failing or crashing layer
// under the save code. ReplaceFileAtomically is the one way the game writes a file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Status {
  bool ok = true;
  std::string error;  // what failed and why, for the log
  explicit operator bool() const { return ok; }
  static Status Fail(std::string why) { return {false, std::move(why)}; }
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  virtual bool IsFile(const std::string& path) = 0;
  virtual bool IsDirectory(const std::string& path) = 0;
  virtual Status CreateDirectories(const std::string& path) = 0;
  virtual Status ReadAll(const std::string& path, std::string& contents) = 0;
  virtual std::vector<std::string> List(const std::string& directory) = 0;  // names only

  // The steps of an atomic replace, each a checked system call.
  virtual Status OpenForWrite(const std::string& path, int& fd) = 0;
  virtual Status WriteAll(int fd, std::string_view data) = 0;  // short writes and EINTR retried
  virtual Status Sync(int fd) = 0;
  virtual Status Close(int fd) = 0;
  virtual Status Rename(const std::string& from, const std::string& to) = 0;
  virtual Status SyncDirectory(const std::string& directory) = 0;
  virtual Status Remove(const std::string& path) = 0;
};

class PosixFileSystem : public FileSystem {
 public:
  bool IsFile(const std::string& path) override;
  bool IsDirectory(const std::string& path) override;
  Status CreateDirectories(const std::string& path) override;
  Status ReadAll(const std::string& path, std::string& contents) override;
  std::vector<std::string> List(const std::string& directory) override;
  Status OpenForWrite(const std::string& path, int& fd) override;
  Status WriteAll(int fd, std::string_view data) override;
  Status Sync(int fd) override;
  Status Close(int fd) override;
  Status Rename(const std::string& from, const std::string& to) override;
  Status SyncDirectory(const std::string& directory) override;
  Status Remove(const std::string& path) override;
};

// The temporary file a replace writes first; a stray one is what a killed write leaves behind.
std::string TemporaryPathFor(const std::string& path);

// Writes `data` to a temporary file beside `path`, syncs it, renames it over `path` and syncs
// the directory. On failure the temporary file is removed and `path` keeps its old content.
Status ReplaceFileAtomically(FileSystem& fs, const std::string& path, std::string_view data);

// The two halves of a replace, for a caller that does more between them: the temporary file
// written whole and synced (removed again on failure), then renamed over `path` and the
// directory synced (the temporary file removed when the rename fails).
Status WriteSyncedTemporary(FileSystem& fs, const std::string& path, std::string_view data);
Status CommitTemporary(FileSystem& fs, const std::string& path);

}  // namespace engine
