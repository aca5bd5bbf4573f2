// File operations behind a small interface, so that tests can put a failing or crashing layer
// under the save code. ReplaceFileAtomically is the one way the game writes a file.
#pragma once

#include <cstddef>
#include <memory>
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

// What tells one file from another and from its own earlier content, without reading it: a file
// replaced, rewritten in place or grown differs in one of these.
struct FileIdentity {
  unsigned long long device = 0, inode = 0;
  long long size = 0;
  long long modifiedSeconds = 0, modifiedNanoseconds = 0;
  long long changedSeconds = 0, changedNanoseconds = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  virtual bool IsFile(const std::string& path) = 0;
  virtual bool IsDirectory(const std::string& path) = 0;
  // Whether anything has the name: a file, a directory, or a symbolic link, which is not followed.
  virtual bool Exists(const std::string& path) = 0;
  virtual Status CreateDirectories(const std::string& path) = 0;
  // The whole of a regular file of at most `limit` bytes. A symbolic link is not followed, and a
  // longer file is refused without being read.
  virtual Status ReadAll(const std::string& path, std::string& contents, std::size_t limit) = 0;
  virtual std::vector<std::string> List(const std::string& directory) = 0;  // names only

  // The steps of an atomic replace, each a checked system call. OpenForWrite creates a new file
  // (O_CREAT|O_EXCL|O_NOFOLLOW): it never opens what is already there, nor follows a link.
  virtual Status OpenForWrite(const std::string& path, int& fd) = 0;
  virtual Status WriteAll(int fd, std::string_view data) = 0;  // short writes and EINTR retried
  virtual Status Sync(int fd) = 0;
  virtual Status Close(int fd) = 0;
  virtual Status Rename(const std::string& from, const std::string& to) = 0;
  virtual Status SyncDirectory(const std::string& directory) = 0;
  virtual Status Remove(const std::string& path) = 0;

  // The identity of the regular file at `path`, the name itself (a link is not followed and
  // counts as no file). False when there is none, or when this layer cannot tell: the caller
  // then reads the file instead. Identify looks at the name (lstat); IdentifyOpened opens the
  // file read-only, as a read would (O_NOFOLLOW, O_NONBLOCK), and asks the open file (fstat),
  // without reading a byte.
  virtual bool Identify(const std::string& path, FileIdentity& identity);
  virtual bool IdentifyOpened(const std::string& path, FileIdentity& identity);
};

class PosixFileSystem : public FileSystem {
 public:
  bool IsFile(const std::string& path) override;
  bool IsDirectory(const std::string& path) override;
  bool Exists(const std::string& path) override;
  Status CreateDirectories(const std::string& path) override;
  Status ReadAll(const std::string& path, std::string& contents, std::size_t limit) override;
  std::vector<std::string> List(const std::string& directory) override;
  Status OpenForWrite(const std::string& path, int& fd) override;
  Status WriteAll(int fd, std::string_view data) override;
  Status Sync(int fd) override;
  Status Close(int fd) override;
  Status Rename(const std::string& from, const std::string& to) override;
  Status SyncDirectory(const std::string& directory) override;
  Status Remove(const std::string& path) override;
  bool Identify(const std::string& path, FileIdentity& identity) override;
  bool IdentifyOpened(const std::string& path, FileIdentity& identity) override;
};

// A new name for the temporary file a replace of `path` writes first, beside it:
// "<path>.<twelve random letters and digits>.tmp". Nobody can plant a file or a link there in
// advance; a stray one is what a killed write leaves behind.
std::string TemporaryPathFor(const std::string& path);
// Whether `name` (a name in the directory, no path) is a temporary file of a replace of the file
// named `fileName`, from this version or an earlier one ("<fileName>.tmp").
bool IsTemporaryNameOf(std::string_view name, std::string_view fileName);

// Writes `data` to a temporary file beside `path`, syncs it, renames it over `path` and syncs
// the directory. On failure the temporary file is removed and `path` keeps its old content.
Status ReplaceFileAtomically(FileSystem& fs, const std::string& path, std::string_view data);

// The two halves of a replace, for a caller that does more between them: the temporary file
// written whole and synced (removed again on failure; its path in `temporary`), then renamed
// over `path` and the directory synced (the temporary file removed when the rename fails).
Status WriteSyncedTemporary(FileSystem& fs, const std::string& path, std::string_view data,
                            std::string& temporary);
Status CommitTemporary(FileSystem& fs, const std::string& temporary, const std::string& path);

// An advisory lock (flock) on the file `tovi.lock` in a data directory, held while it lives, so
// that two running games never save into one directory. Released when the process ends however
// it ends.
class DirectoryLock {
 public:
  static constexpr const char* kFileName = "tovi.lock";
  // nullptr, with the reason in `why`, when another process holds it or it cannot be taken.
  static std::unique_ptr<DirectoryLock> Take(const std::string& directory, std::string& why);
  ~DirectoryLock();
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

 private:
  explicit DirectoryLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace engine
