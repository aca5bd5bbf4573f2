/*
 * Implements the POSIX layer beneath the save code and builds the atomic replace from its single
 * steps. A replace writes a temporary file beside the target, syncs and closes it, renames it over
 * the target and then syncs the directory. That order matters: a rename before the sync could
 * leave the target's name on incomplete data after a power loss. Failures travel upward as Status
 * values whose text gains the path on the way. The free functions work only through the FileSystem
 * interface, while the directory lock calls the system directly.
 */
#include "engine/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>

namespace engine {
namespace {

// Reads errno when called, so call it straight after the failed system call, before a close or
// another call can overwrite the cause.
Status Errno(std::string_view what, const std::string& path) {
  return Status::Fail(std::string(what) + " " + path + ": " + std::strerror(errno));
}

// Works on the text alone: "saves/a.json" gives "saves", "a.json" gives "." and "/a.json" gives
// "/", so the result can always be opened as a directory.
std::string DirectoryOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

FileIdentity IdentityOf(const struct stat& st) {
  FileIdentity identity;
  identity.device = st.st_dev;
  identity.inode = st.st_ino;
  identity.size = st.st_size;
  identity.modifiedSeconds = st.st_mtim.tv_sec;
  identity.modifiedNanoseconds = st.st_mtim.tv_nsec;
  identity.changedSeconds = st.st_ctim.tv_sec;
  identity.changedNanoseconds = st.st_ctim.tv_nsec;
  return identity;
}

}  // namespace

bool FileSystem::Identify(const std::string&, FileIdentity&) {
  return false;
}

bool FileSystem::IdentifyOpened(const std::string&, FileIdentity&) {
  return false;
}

bool PosixFileSystem::Identify(const std::string& path, FileIdentity& identity) {
  struct stat st {};
  // lstat describes a link itself, so a link fails the regular-file test even when its target is a
  // regular file. `identity` is written only on success.
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  identity = IdentityOf(st);
  return true;
}

bool PosixFileSystem::IdentifyOpened(const std::string& path, FileIdentity& identity) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  // The result is kept in a flag so that the descriptor is closed on both outcomes before the
  // function returns.
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  ::close(fd);
  if (!regular) return false;
  identity = IdentityOf(st);
  return true;
}

bool PosixFileSystem::IsFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool PosixFileSystem::IsDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool PosixFileSystem::Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

Status PosixFileSystem::CreateDirectories(const std::string& path) {
  std::error_code ec;
  // A directory that already exists is no error here, so the call may be repeated at every start.
  std::filesystem::create_directories(path, ec);
  if (ec) return Status::Fail("cannot create directory " + path + ": " + ec.message());
  return {};
}

Status PosixFileSystem::ReadAll(const std::string& path, std::string& contents, std::size_t limit) {
  // O_NONBLOCK: a pipe planted at the name must not hold the game; it is refused below.
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  // With O_NOFOLLOW, open reports ELOOP when the last part of the path is a link; the system's own
  // text for it would mislead a reader of the log.
  if (fd < 0 && errno == ELOOP)
    return Status::Fail("cannot open " + path + ": it is a symbolic link, which is not followed");
  if (fd < 0) return Errno("cannot open", path);
  struct stat st {};
  // Asks the open descriptor rather than the path, so the file that was checked is the one that is
  // read, even if the name is replaced meanwhile.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return Status::Fail("cannot read " + path + ": not a regular file");
  }
  auto tooLong = [&] {
    ::close(fd);
    return Status::Fail("cannot read " + path + ": longer than the " + std::to_string(limit) +
                        " bytes it may hold");
  };
  // Refusals up to this point leave `contents` as the caller passed it; after the clear below, a
  // failure can leave part of the file in it.
  if (static_cast<std::uintmax_t>(st.st_size) > limit) return tooLong();
  contents.clear();
  char buffer[8192];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // The message is built before the close, which may change errno.
      Status failed = Errno("cannot read", path);
      ::close(fd);
      return failed;
    }
    if (n == 0) break;
    contents.append(buffer, static_cast<std::size_t>(n));
    if (contents.size() > limit) return tooLong();  // it grew while being read
  }
  ::close(fd);
  return {};
}

// A directory that cannot be opened gives the same empty list as an empty one. Names come in the
// order readdir yields them, which is not sorted.
std::vector<std::string> PosixFileSystem::List(const std::string& directory) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(directory.c_str());
  if (!dir) return names;
  while (dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(std::move(name));
  }
  ::closedir(dir);
  return names;
}

Status PosixFileSystem::OpenForWrite(const std::string& path, int& fd) {
  do {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return Errno("cannot create", path);
  return {};
}

Status PosixFileSystem::WriteAll(int fd, std::string_view data) {
  // One write may take only part of the data: if 4 of 10 bytes are accepted, the view shrinks to
  // the remaining 6 and the loop goes on. Empty data succeeds without a system call.
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Status::Fail(std::string("write failed: ") + std::strerror(errno));
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

Status PosixFileSystem::Sync(int fd) {
  int rc;
  do {
    rc = ::fsync(fd);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) return Status::Fail(std::string("fsync failed: ") + std::strerror(errno));
  return {};
}

Status PosixFileSystem::Close(int fd) {
  // close is not retried on EINTR: on Linux the descriptor is released either way.
  if (::close(fd) != 0 && errno != EINTR)
    return Status::Fail(std::string("close failed: ") + std::strerror(errno));
  return {};
}

Status PosixFileSystem::Rename(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return Errno("cannot rename " + from + " to", to);
  return {};
}

// A rename changes the directory, not the file's data, so syncing the file alone does not make its
// new name durable.
Status PosixFileSystem::SyncDirectory(const std::string& directory) {
  int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Errno("cannot open directory", directory);
  Status synced = Sync(fd);
  Status closed = Close(fd);
  // The first failure wins: a close error is reported only when the sync succeeded.
  if (synced && !closed) synced = closed;
  if (!synced) synced.error = directory + ": " + synced.error;
  return synced;
}

Status PosixFileSystem::Remove(const std::string& path) {
  // A name that is already gone counts as removed, so cleanup can run without first checking that
  // the file exists.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return Errno("cannot remove", path);
  return {};
}

std::string TemporaryPathFor(const std::string& path) {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::random_device source;
  // The array holds 62 characters and a terminating zero, so its size is 63 and the last index to
  // pick is 61.
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
  std::string name = path + ".";
  for (int i = 0; i < 12; ++i) name += kLetters[pick(source)];
  return name + ".tmp";
}

bool IsTemporaryNameOf(std::string_view name, std::string_view fileName) {
  constexpr std::string_view kEnd = ".tmp";
  // The length test comes first so that prefix and suffix cannot overlap: for the file "x.tmp",
  // the name "x.tmp" matches both, but its 5 characters are fewer than the 9 needed. It also keeps
  // the subtraction below from wrapping.
  if (name.size() < fileName.size() + kEnd.size() || name.substr(0, fileName.size()) != fileName ||
      name.substr(name.size() - kEnd.size()) != kEnd)
    return false;
  std::string_view between =
      name.substr(fileName.size(), name.size() - fileName.size() - kEnd.size());
  if (between.empty()) return true;  // "<fileName>.tmp", the name earlier versions used
  // Thirteen is the dot plus the twelve characters that TemporaryPathFor adds; the two functions
  // must change together.
  if (between.size() != 13 || between[0] != '.') return false;
  for (char c : between.substr(1))
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

Status WriteSyncedTemporary(FileSystem& fs, const std::string& path, std::string_view data,
                            std::string& temporary) {
  temporary = TemporaryPathFor(path);
  int fd = -1;
  // Nothing is removed when the open fails, because this call created no file and the name may
  // belong to another.
  if (Status opened = fs.OpenForWrite(temporary, fd); !opened) return opened;
  Status written = fs.WriteAll(fd, data);
  if (written) written = fs.Sync(fd);
  // Closes even after a failed write or sync, so the descriptor never leaks; the earlier error is
  // the one kept.
  Status closed = fs.Close(fd);
  if (written && !closed) written = closed;
  if (!written) {
    written.error = temporary + ": " + written.error;
    if (Status removed = fs.Remove(temporary); !removed) written.error += "; " + removed.error;
  }
  return written;
}

Status CommitTemporary(FileSystem& fs, const std::string& temporary, const std::string& path) {
  if (Status renamed = fs.Rename(temporary, path); !renamed) {
    // Never renamed, so `path` still holds its old content; only the temporary file goes.
    if (Status removed = fs.Remove(temporary); !removed) renamed.error += "; " + removed.error;
    return renamed;
  }
  // The rename has already happened, so a failure here means that `path` shows the new content but
  // its survival of a power loss is not confirmed.
  return fs.SyncDirectory(DirectoryOf(path));
}

Status ReplaceFileAtomically(FileSystem& fs, const std::string& path, std::string_view data) {
  std::string temporary;
  if (Status written = WriteSyncedTemporary(fs, path, data, temporary); !written) return written;
  return CommitTemporary(fs, temporary, path);
}

std::unique_ptr<DirectoryLock> DirectoryLock::Take(const std::string& directory, std::string& why) {
  const std::string path = directory + "/" + kFileName;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = "cannot open " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  int rc;
  do {
    // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting for the other
    // holder to exit.
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    why = errno == EWOULDBLOCK ? "another tovi is running on the data directory " + directory +
                                     " (it holds " + path + ")"
                               : "cannot lock " + path + ": " + std::strerror(errno);
    ::close(fd);
    return nullptr;
  }
  // The constructor is private, so std::make_unique cannot reach it. From here the object owns the
  // descriptor, and with it the lock.
  return std::unique_ptr<DirectoryLock>(new DirectoryLock(fd));
}

// Closing the descriptor gives up the lock. The lock file stays on disk, and its mere presence
// does not block the next Take.
DirectoryLock::~DirectoryLock() {
  ::close(fd_);
}

}  // namespace engine
