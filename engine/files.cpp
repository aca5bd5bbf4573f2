/*
 * Reads, writes and locks files through POSIX calls. OpenDataDirectory must succeed first; names
 * are then resolved against open directory descriptors, while path strings serve the messages. To
 * replace a file, WriteSyncedTemporary writes and syncs a new one beside it, and CommitTemporary
 * renames that over the old one and syncs the directory, so that a reader finds the old content or
 * the new, not a mixture. Failures of these operations come back as a Status with a text and an
 * errno code. DirectoryLock works on its own and keeps a second holder off the same directory.
 */
#include "engine/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>

namespace engine {
namespace {

// Gathers what tells one state of a file from another: device and inode name the file, size and
// the two times show a change to it. The change time counts as well, since a program can set the
// modification time back.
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

// A name is one name in its directory: a slash, "." or ".." would reach elsewhere.
bool IsPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

}  // namespace

// Leaves out an empty part together with its slash: root "/d", directory "s" and name "f" give
// "/d/s/f", and an empty directory name gives "/d/f".
std::string PathOf(const std::string& root, const Directory& directory, std::string_view name) {
  std::string path = root;
  if (!directory.name.empty()) path += "/" + directory.name;
  if (!name.empty()) {
    path += "/";
    path += name;
  }
  return path;
}

// The base class cannot identify files and says so with false, leaving the identity as it was. A
// file system that can do it overrides this and IdentifyOpened.
bool FileSystem::Identify(const Directory&, const std::string&, FileIdentity&) {
  return false;
}

bool FileSystem::IdentifyOpened(const Directory&, const std::string&, FileIdentity&) {
  return false;
}

std::string FileSystem::TimeStamp() {
  using namespace std::chrono;
  // One reading serves both the seconds and the fraction, so that they belong to the same instant.
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  const auto microseconds =
      duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() % 1000000;
  std::tm utc{};
  ::gmtime_r(&seconds, &utc);
  char text[64];
  // Fixed widths with leading zeros let the texts sort by time: 678 microseconds are written as
  // 000678.
  std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02d.%06dZ", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                static_cast<int>(microseconds));
  return text;
}

// Closes the root's descriptor only; those from OpenDirectory are the caller's to give back
// through CloseDirectory.
PosixFileSystem::~PosixFileSystem() {
  if (rootFd_ >= 0) ::close(rootFd_);
}

std::string PosixFileSystem::Path(const Directory& directory, std::string_view name) const {
  return PathOf(rootPath_, directory, name);
}

Status PosixFileSystem::Errno(std::string_view what, const Directory& directory,
                              std::string_view name) const {
  // Saved before anything else, as building the message may change errno. For the same reason no
  // other system call may come between the failure and this method.
  const int code = errno;
  std::string why = code == ELOOP ? "it is a symbolic link, which is not followed"
                                  : std::string(std::strerror(code));
  return Status::Fail(std::string(what) + " " + Path(directory, name) + ": " + why, code);
}

Status PosixFileSystem::NoDirectory(const Directory& directory, std::string_view name) const {
  // The code tells the two cases apart: ENOENT without a data directory, EBADF otherwise.
  if (rootFd_ < 0)
    return Status::Fail("no data directory is open, so " + std::string(name) + " has no place",
                        ENOENT);
  return Status::Fail(Path(directory, name) + ": its directory is not open", EBADF);
}

Status PosixFileSystem::OpenDataDirectory(const std::string& path) {
  // The old directory is let go first, so after a failure none is open, and OpenDirectory and
  // CreateDirectory refuse instead of reaching the former one.
  if (rootFd_ >= 0) ::close(rootFd_);
  rootFd_ = -1;
  rootPath_.clear();
  if (path.empty()) return Status::Fail("no data directory was given", ENOENT);
  int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // For "/a/b/c" the loop makes "/a" and "/a/b", and the last mkdir makes "/a/b/c". Their results
  // are not looked at: an existing parent fails with EEXIST, and the second open reports whatever
  // really stands in the way.
  if (fd < 0 && errno == ENOENT) {
    // A first start: the directory and any missing parents are made, each by its own mkdir.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1))
      ::mkdir(path.substr(0, slash).c_str(), 0755);
    ::mkdir(path.c_str(), 0755);
    fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
  if (fd < 0) {
    const int code = errno;
    return Status::Fail("cannot open the data directory " + path + ": " + std::strerror(code),
                        code);
  }
  rootFd_ = fd;
  rootPath_ = path;
  return {};
}

Status PosixFileSystem::OpenDirectory(const std::string& name, Directory& directory) {
  directory = {};
  if (rootFd_ < 0 || !IsPlainName(name)) return NoDirectory(Root(), name);
  // O_NOFOLLOW covers the name itself, and O_DIRECTORY refuses a plain file. The new descriptor
  // goes to the caller.
  int fd = ::openat(rootFd_, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  // A link at the name gives ELOOP, or ENOTDIR where O_DIRECTORY is looked at first.
  if (fd < 0) return Errno("cannot open the directory", Root(), name);
  directory = {fd, name};
  return {};
}

void PosixFileSystem::CloseDirectory(Directory& directory) {
  // A Directory that carries the root's descriptor is only reset, because that descriptor stays in
  // use for the whole file system.
  if (directory.fd >= 0 && directory.fd != rootFd_) ::close(directory.fd);
  directory = {};
}

Status PosixFileSystem::CreateDirectory(const std::string& name) {
  if (rootFd_ < 0 || !IsPlainName(name)) return NoDirectory(Root(), name);
  if (::mkdirat(rootFd_, name.c_str(), 0755) == 0) return {};
  // An existing directory counts as success, but EEXIST also comes for a file or a link at the
  // name; hence the look at what is there, without following a link.
  if (errno != EEXIST) return Errno("cannot create the directory", Root(), name);
  struct stat st {};
  if (::fstatat(rootFd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
    return Errno("cannot look at", Root(), name);
  if (S_ISDIR(st.st_mode)) return {};
  if (S_ISLNK(st.st_mode))
    return Status::Fail(Path(Root(), name) + ": it is a symbolic link, which is not followed",
                        ELOOP);
  return Status::Fail(Path(Root(), name) + ": not a directory", ENOTDIR);
}

bool PosixFileSystem::Identify(const Directory& directory, const std::string& name,
                               FileIdentity& identity) {
  struct stat st {};
  // AT_SYMLINK_NOFOLLOW makes a link show up as a link, which S_ISREG then turns down. The
  // identity is written only on success.
  if (directory.fd < 0 || !IsPlainName(name) ||
      ::fstatat(directory.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
    return false;
  identity = IdentityOf(st);
  return true;
}

bool PosixFileSystem::IdentifyOpened(const Directory& directory, const std::string& name,
                                     FileIdentity& identity) {
  if (directory.fd < 0 || !IsPlainName(name)) return false;
  // Unlike Identify, this asks the opened file, so it also fails when the file may not be read.
  // O_NONBLOCK keeps a pipe at the name from blocking the open.
  int fd = ::openat(directory.fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  ::close(fd);
  if (!regular) return false;
  identity = IdentityOf(st);
  return true;
}

Status PosixFileSystem::ReadAll(const Directory& directory, const std::string& name,
                                std::string& contents, std::size_t limit) {
  if (directory.fd < 0 || !IsPlainName(name)) return NoDirectory(directory, name);
  // O_NONBLOCK: a pipe planted at the name must not hold the game; it is refused below.
  int fd = ::openat(directory.fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Errno("cannot open", directory, name);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    // The Status is made before the close, which may set errno itself.
    Status failed = Errno("cannot look at", directory, name);
    ::close(fd);
    return failed;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return Status::Fail("cannot read " + Path(directory, name) + ": not a regular file", EINVAL);
  }
  auto tooLong = [&] {
    ::close(fd);
    return Status::Fail("cannot read " + Path(directory, name) + ": longer than the " +
                            std::to_string(limit) + " bytes it may hold",
                        EFBIG);
  };
  // A file of exactly the limit passes. This comes before contents is touched, so a refusal here
  // leaves the caller's string as it was.
  if (static_cast<std::uintmax_t>(st.st_size) > limit) return tooLong();
  // From here on a failure leaves in contents what was read so far, so a caller must go by the
  // Status and not by the string.
  contents.clear();
  char buffer[8192];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      Status failed = Errno("cannot read", directory, name);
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

Status PosixFileSystem::List(const Directory& directory, std::vector<std::string>& names) {
  names.clear();
  if (directory.fd < 0) return NoDirectory(directory, "");
  // fdopendir takes the descriptor it is given: it gets a copy of the directory's own.
  int copy = ::dup(directory.fd);
  if (copy < 0) return Errno("cannot list", directory, "");
  ::lseek(copy, 0, SEEK_SET);
  // The copy shares its read position with directory.fd, so the rewind just above is what lets a
  // second List see the entries from the start.
  DIR* dir = ::fdopendir(copy);
  if (!dir) {
    Status failed = Errno("cannot list", directory, "");
    ::close(copy);
    return failed;
  }
  // readdir returns null both at the end and on an error. Only errno tells them apart, so it must
  // be zero beforehand.
  errno = 0;
  while (dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(std::move(name));
  }
  // Judged before closedir, which closes the copy as well and may change errno.
  Status listed = errno != 0 ? Errno("cannot list", directory, "") : Status{};
  ::closedir(dir);
  return listed;
}

Status PosixFileSystem::OpenForWrite(const Directory& directory, const std::string& name, int& fd) {
  fd = -1;
  if (directory.fd < 0 || !IsPlainName(name)) return NoDirectory(directory, name);
  do {
    // O_EXCL refuses a name that is taken, be it by a file or a link, so no existing content is
    // overwritten. The caller owns the descriptor and ends it with Close.
    fd = ::openat(directory.fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  0644);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return Errno("cannot create", directory, name);
  return {};
}

Status PosixFileSystem::WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    // write may take less than it is given: if it takes 4 of 10 bytes, the loop goes on with the
    // other 6.
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int code = errno;
      return Status::Fail(std::string("write failed: ") + std::strerror(code), code);
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

Status PosixFileSystem::Sync(int fd) {
  int rc;
  do {
    rc = ::fsync(fd);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const int code = errno;
    return Status::Fail(std::string("fsync failed: ") + std::strerror(code), code);
  }
  return {};
}

Status PosixFileSystem::Close(int fd) {
  // close is not retried on EINTR: on Linux the descriptor is released either way.
  if (::close(fd) != 0 && errno != EINTR) {
    const int code = errno;
    return Status::Fail(std::string("close failed: ") + std::strerror(code), code);
  }
  return {};
}

Status PosixFileSystem::Rename(const Directory& directory, const std::string& from,
                               const std::string& to) {
  if (directory.fd < 0 || !IsPlainName(from) || !IsPlainName(to))
    return NoDirectory(directory, from);
  // Both names lie in the same directory, and an existing file at the new name is replaced in one
  // step.
  if (::renameat(directory.fd, from.c_str(), directory.fd, to.c_str()) != 0)
    return Errno("cannot rename " + Path(directory, from) + " to", directory, to);
  return {};
}

// Gives the same file a second name and leaves the first in place. Unlike Rename it does not
// replace: linkat fails with EEXIST when the new name is taken.
Status PosixFileSystem::Link(const Directory& directory, const std::string& from,
                             const std::string& to) {
  if (directory.fd < 0 || !IsPlainName(from) || !IsPlainName(to))
    return NoDirectory(directory, from);
  // No AT_SYMLINK_FOLLOW: a link at `from` gets a second name itself.
  if (::linkat(directory.fd, from.c_str(), directory.fd, to.c_str(), 0) != 0)
    return Errno("cannot link " + Path(directory, from) + " as", directory, to);
  return {};
}

Status PosixFileSystem::SyncDirectory(const Directory& directory) {
  if (directory.fd < 0) return NoDirectory(directory, "");
  Status synced = Sync(directory.fd);
  // Sync knows only a descriptor, so the path is added to its message here.
  if (!synced) synced.error = Path(directory, "") + ": " + synced.error;
  return synced;
}

Status PosixFileSystem::Remove(const Directory& directory, const std::string& name) {
  if (directory.fd < 0 || !IsPlainName(name)) return NoDirectory(directory, name);
  // A file that is already gone counts as removed, so a clean-up may be repeated. With 0 as its
  // flags, unlinkat removes no directory.
  if (::unlinkat(directory.fd, name.c_str(), 0) != 0 && errno != ENOENT)
    return Errno("cannot remove", directory, name);
  return {};
}

std::string TemporaryNameFor(const std::string& name) {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::random_device source;
  // 62 characters and the closing null make a sizeof of 63, so the last index to pick is 61.
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
  std::string temporary = name + ".";
  for (int i = 0; i < 12; ++i) temporary += kLetters[pick(source)];
  return temporary + ".tmp";
}

// Recognises the names that TemporaryNameFor makes, so the two must change together.
bool IsTemporaryNameOf(std::string_view name, std::string_view fileName) {
  constexpr std::string_view kEnd = ".tmp";
  // The length test comes first: it keeps the file name and the ending from overlapping, and the
  // subtraction below from wrapping round.
  if (name.size() < fileName.size() + kEnd.size() || name.substr(0, fileName.size()) != fileName ||
      name.substr(name.size() - kEnd.size()) != kEnd)
    return false;
  std::string_view between =
      name.substr(fileName.size(), name.size() - fileName.size() - kEnd.size());
  if (between.empty()) return true;  // "<fileName>.tmp", the name earlier versions used
  // 13 is the dot and the 12 random characters: for "a.ABCDEFGHIJKL.tmp" and the file name "a",
  // what lies between is ".ABCDEFGHIJKL".
  if (between.size() != 13 || between[0] != '.') return false;
  for (char c : between.substr(1))
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

Status WriteSyncedTemporary(FileSystem& fs, const Directory& directory, const std::string& name,
                            std::string_view data, std::string& temporary) {
  temporary = TemporaryNameFor(name);
  int fd = -1;
  // Nothing is removed when opening fails: this call made no file, and one already at the name
  // belongs to someone else.
  if (Status opened = fs.OpenForWrite(directory, temporary, fd); !opened) return opened;
  Status written = fs.WriteAll(fd, data);
  // The data must reach the disk before CommitTemporary renames the file; otherwise a crash could
  // leave the final name on a file with missing content.
  if (written) written = fs.Sync(fd);
  // Closed whatever happened before, so the descriptor does not leak. A close failure is reported
  // only when writing and syncing went well.
  Status closed = fs.Close(fd);
  if (written && !closed) written = closed;
  if (!written) {
    written.error = PathOf(fs.dataDirectory(), directory, temporary) + ": " + written.error;
    if (Status removed = fs.Remove(directory, temporary); !removed)
      written.error += "; " + removed.error;
  }
  return written;
}

Status CommitTemporary(FileSystem& fs, const Directory& directory, const std::string& temporary,
                       const std::string& name) {
  if (Status renamed = fs.Rename(directory, temporary, name); !renamed) {
    // Never renamed, so `name` still holds its old content; only the temporary file goes.
    if (Status removed = fs.Remove(directory, temporary); !removed)
      renamed.error += "; " + removed.error;
    return renamed;
  }
  // The name already holds the new content at this point; a failure here means that the rename may
  // not survive a crash, not that the old content is back.
  return fs.SyncDirectory(directory);
}

Status ReplaceFileAtomically(FileSystem& fs, const Directory& directory, const std::string& name,
                             std::string_view data) {
  std::string temporary;
  // A failure in this half leaves the file at the final name untouched.
  if (Status written = WriteSyncedTemporary(fs, directory, name, data, temporary); !written)
    return written;
  return CommitTemporary(fs, directory, temporary, name);
}

std::unique_ptr<DirectoryLock> DirectoryLock::Take(const std::string& directory, std::string& why,
                                                   Refusal& refusal) {
  const std::string path = directory + "/" + kFileName;
  // Stays Other unless a case below sets something more exact. The two output values describe a
  // refusal, so they count only when null is returned.
  refusal = Refusal::Other;
  auto refuse = [&](int code, const std::string& what) -> std::unique_ptr<DirectoryLock> {
    if (code == EROFS) {
      refusal = Refusal::ReadOnly;
      why = "the data directory " + directory +
            " is on a read-only file system, so no progress could be saved there (" + what +
            "); give the game a writable one with --data-dir";
    } else if (code == EACCES || code == EPERM) {
      refusal = Refusal::ReadOnly;
      why = "the data directory " + directory +
            " may not be written by this user, so no progress could be saved there (" + what +
            "); give the game a writable one with --data-dir";
    } else if (code == ELOOP) {
      why = path +
            " is a symbolic link, which is not followed; remove it, or give the game "
            "another --data-dir";
    } else {
      why = what + "; give the game another --data-dir";
    }
    return nullptr;
  };
  int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) {
    const int code = errno;
    return refuse(code, "cannot open " + directory + ": " + std::strerror(code));
  }
  int fd = ::openat(dirFd, kFileName, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  // Kept here because the close that follows may overwrite errno.
  const int openError = errno;
  ::close(dirFd);
  if (fd < 0) return refuse(openError, "cannot open " + path + ": " + std::strerror(openError));
  int rc;
  do {
    // LOCK_NB answers at once with EWOULDBLOCK when the lock is held elsewhere, instead of
    // waiting. The lock hangs on the open file and not on the file's existence, so a lock file
    // left on disk blocks nobody.
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const int code = errno;
    ::close(fd);
    if (code == EWOULDBLOCK) {
      refusal = Refusal::Busy;
      why = "another tovi is running on the data directory " + directory + " (it holds " + path +
            "); quit that game first, or give this one another --data-dir";
      return nullptr;
    }
    return refuse(code, "cannot lock " + path + ": " + std::strerror(code));
  }
  return std::unique_ptr<DirectoryLock>(new DirectoryLock(fd));
}

// Closing the descriptor ends the lock, as the end of the process would. The lock file itself
// stays on disk.
DirectoryLock::~DirectoryLock() {
  ::close(fd_);
}

}  // namespace engine
