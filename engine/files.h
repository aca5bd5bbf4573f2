// The files of the data directory behind a small interface, so that tests can put a failing or
// crashing layer under the save code. Every file is named relative to the data directory, which
// is opened once; no name below it is ever followed as a symbolic link, so nothing the game
// writes can land outside it. ReplaceFileAtomically is the one way the game replaces a file.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Status {
  bool ok = true;
  std::string error;  // what failed, where and why, for the log
  int code = 0;       // the errno behind a failure, 0 when there is none
  explicit operator bool() const { return ok; }
  static Status Fail(std::string why, int code = 0) { return {false, std::move(why), code}; }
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

// A directory that a file system opened: the data directory itself (`name` empty) or one below
// it. The names given with it are names in it, never paths.
struct Directory {
  int fd = -1;
  std::string name;  // relative to the data directory
};

// The path a person reads for the file `name` of `directory` in the data directory `root`: the
// one place where such a path is formed, for every message.
std::string PathOf(const std::string& root, const Directory& directory, std::string_view name);

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Opens `path` as the data directory (a link on the way to it is followed: the path is the
  // player's choice). Until then, and after a failure, every operation fails.
  virtual Status OpenDataDirectory(const std::string& path) = 0;
  virtual const std::string& dataDirectory() const = 0;  // "" until one is open
  // The data directory itself; its descriptor belongs to the file system.
  virtual Directory Root() = 0;
  // A directory in the data directory (O_DIRECTORY|O_NOFOLLOW), to be closed with
  // CloseDirectory.
  virtual Status OpenDirectory(const std::string& name, Directory& directory) = 0;
  virtual void CloseDirectory(Directory& directory) = 0;
  // Makes the directory `name` in the data directory; one that is there already is fine, and
  // anything else at the name (a file, a link) is a failure.
  virtual Status CreateDirectory(const std::string& name) = 0;

  // The whole of a regular file of at most `limit` bytes. A symbolic link is not followed
  // (ELOOP), a longer file is refused without being read (EFBIG), and a missing one fails with
  // ENOENT, so that one call tells a missing file from one that is there.
  virtual Status ReadAll(const Directory& directory, const std::string& name, std::string& contents,
                         std::size_t limit) = 0;
  virtual Status List(const Directory& directory, std::vector<std::string>& names) = 0;

  // The steps of an atomic replace, each a checked system call. OpenForWrite creates a new file
  // (O_CREAT|O_EXCL|O_NOFOLLOW): it never opens what is already there, nor follows a link.
  virtual Status OpenForWrite(const Directory& directory, const std::string& name, int& fd) = 0;
  virtual Status WriteAll(int fd, std::string_view data) = 0;  // short writes and EINTR retried
  virtual Status Sync(int fd) = 0;
  virtual Status Close(int fd) = 0;
  // Rename and Remove act on the names themselves: a link moves or goes as a link.
  virtual Status Rename(const Directory& directory, const std::string& from,
                        const std::string& to) = 0;
  // A second name for the file `from` (a link at `from` is linked itself, never followed); `to`
  // must be free. Fails where the file system has no hard links.
  virtual Status Link(const Directory& directory, const std::string& from,
                      const std::string& to) = 0;
  virtual Status SyncDirectory(const Directory& directory) = 0;
  virtual Status Remove(const Directory& directory, const std::string& name) = 0;

  // The identity of the regular file `name`, the name itself (a link counts as no file). False
  // when there is none, or when this layer cannot tell: the caller then reads the file instead.
  // Identify looks at the name (lstat); IdentifyOpened opens the file read-only, as a read would
  // (O_NOFOLLOW, O_NONBLOCK), and asks the open file (fstat), without reading a byte.
  virtual bool Identify(const Directory& directory, const std::string& name,
                        FileIdentity& identity);
  virtual bool IdentifyOpened(const Directory& directory, const std::string& name,
                              FileIdentity& identity);

  // The time that names a file set aside now: UTC, to the microsecond, in an order that sorts
  // as it reads ("20261224T083832.123456Z").
  virtual std::string TimeStamp();
};

class PosixFileSystem : public FileSystem {
 public:
  PosixFileSystem() = default;
  ~PosixFileSystem() override;
  PosixFileSystem(const PosixFileSystem&) = delete;
  PosixFileSystem& operator=(const PosixFileSystem&) = delete;

  Status OpenDataDirectory(const std::string& path) override;
  const std::string& dataDirectory() const override { return rootPath_; }
  Directory Root() override { return {rootFd_, ""}; }
  Status OpenDirectory(const std::string& name, Directory& directory) override;
  void CloseDirectory(Directory& directory) override;
  Status CreateDirectory(const std::string& name) override;
  Status ReadAll(const Directory& directory, const std::string& name, std::string& contents,
                 std::size_t limit) override;
  Status List(const Directory& directory, std::vector<std::string>& names) override;
  Status OpenForWrite(const Directory& directory, const std::string& name, int& fd) override;
  Status WriteAll(int fd, std::string_view data) override;
  Status Sync(int fd) override;
  Status Close(int fd) override;
  Status Rename(const Directory& directory, const std::string& from,
                const std::string& to) override;
  Status Link(const Directory& directory, const std::string& from, const std::string& to) override;
  Status SyncDirectory(const Directory& directory) override;
  Status Remove(const Directory& directory, const std::string& name) override;
  bool Identify(const Directory& directory, const std::string& name,
                FileIdentity& identity) override;
  bool IdentifyOpened(const Directory& directory, const std::string& name,
                      FileIdentity& identity) override;

 private:
  std::string Path(const Directory& directory, std::string_view name) const;
  // A failure of `what` on `name`, with the errno of the moment.
  Status Errno(std::string_view what, const Directory& directory, std::string_view name) const;
  Status NoDirectory(const Directory& directory, std::string_view name) const;

  int rootFd_ = -1;
  std::string rootPath_;
};

// A new name for the temporary file a replace of `name` writes first, beside it:
// "<name>.<twelve random letters and digits>.tmp". Nobody can plant a file or a link there in
// advance; a stray one is what a killed write leaves behind.
std::string TemporaryNameFor(const std::string& name);
// Whether `name` (a name in the directory, no path) is a temporary file of a replace of the file
// named `fileName`, from this version or an earlier one ("<fileName>.tmp").
bool IsTemporaryNameOf(std::string_view name, std::string_view fileName);

// Writes `data` to a temporary file beside `name`, syncs it, renames it over `name` and syncs
// the directory. On failure the temporary file is removed and `name` keeps its old content.
Status ReplaceFileAtomically(FileSystem& fs, const Directory& directory, const std::string& name,
                             std::string_view data);

// The two halves of a replace, for a caller that does more between them: the temporary file
// written whole and synced (removed again on failure; its name in `temporary`), then renamed
// over `name` and the directory synced (the temporary file removed when the rename fails).
Status WriteSyncedTemporary(FileSystem& fs, const Directory& directory, const std::string& name,
                            std::string_view data, std::string& temporary);
Status CommitTemporary(FileSystem& fs, const Directory& directory, const std::string& temporary,
                       const std::string& name);

// A directory of the data directory, open while this lives.
class OpenedDirectory {
 public:
  OpenedDirectory(FileSystem& fs, const std::string& name) : fs_(fs) {
    status_ = fs.OpenDirectory(name, directory_);
  }
  ~OpenedDirectory() {
    if (status_) fs_.CloseDirectory(directory_);
  }
  OpenedDirectory(const OpenedDirectory&) = delete;
  OpenedDirectory& operator=(const OpenedDirectory&) = delete;
  const Status& status() const { return status_; }
  const Directory& get() const { return directory_; }

 private:
  FileSystem& fs_;
  Directory directory_;
  Status status_;
};

// An advisory lock (flock) on the file `tovi.lock` in a data directory, held while it lives, so
// that two running games never save into one directory. Released when the process ends however
// it ends.
class DirectoryLock {
 public:
  static constexpr const char* kFileName = "tovi.lock";
  // Why a lock was not taken.
  enum class Refusal {
    Busy,      // another game holds it
    ReadOnly,  // the data directory cannot be written: no game could save there
    Other,
  };
  // nullptr, with the reason in `why` (a sentence naming the directory), when it cannot be taken.
  static std::unique_ptr<DirectoryLock> Take(const std::string& directory, std::string& why,
                                             Refusal& refusal);
  ~DirectoryLock();
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

 private:
  explicit DirectoryLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace engine
