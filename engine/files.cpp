#include "engine/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {
namespace {

Status Errno(std::string_view what, const std::string& path) {
  return Status::Fail(std::string(what) + " " + path + ": " + std::strerror(errno));
}

std::string DirectoryOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

bool PosixFileSystem::IsFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool PosixFileSystem::IsDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

Status PosixFileSystem::CreateDirectories(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec) return Status::Fail("cannot create directory " + path + ": " + ec.message());
  return {};
}

Status PosixFileSystem::ReadAll(const std::string& path, std::string& contents) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Errno("cannot open", path);
  contents.clear();
  char buffer[8192];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      Status failed = Errno("cannot read", path);
      ::close(fd);
      return failed;
    }
    if (n == 0) break;
    contents.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return {};
}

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
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return Errno("cannot create", path);
  return {};
}

Status PosixFileSystem::WriteAll(int fd, std::string_view data) {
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

Status PosixFileSystem::SyncDirectory(const std::string& directory) {
  int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Errno("cannot open directory", directory);
  Status synced = Sync(fd);
  Status closed = Close(fd);
  if (synced && !closed) synced = closed;
  if (!synced) synced.error = directory + ": " + synced.error;
  return synced;
}

Status PosixFileSystem::Remove(const std::string& path) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return Errno("cannot remove", path);
  return {};
}

std::string TemporaryPathFor(const std::string& path) {
  return path + ".tmp";
}

Status WriteSyncedTemporary(FileSystem& fs, const std::string& path, std::string_view data) {
  const std::string temporary = TemporaryPathFor(path);
  int fd = -1;
  if (Status opened = fs.OpenForWrite(temporary, fd); !opened) return opened;
  Status written = fs.WriteAll(fd, data);
  if (written) written = fs.Sync(fd);
  Status closed = fs.Close(fd);
  if (written && !closed) written = closed;
  if (!written) {
    written.error = temporary + ": " + written.error;
    if (Status removed = fs.Remove(temporary); !removed) written.error += "; " + removed.error;
  }
  return written;
}

Status CommitTemporary(FileSystem& fs, const std::string& path) {
  const std::string temporary = TemporaryPathFor(path);
  if (Status renamed = fs.Rename(temporary, path); !renamed) {
    // Never renamed, so `path` still holds its old content; only the temporary file goes.
    if (Status removed = fs.Remove(temporary); !removed) renamed.error += "; " + removed.error;
    return renamed;
  }
  return fs.SyncDirectory(DirectoryOf(path));
}

Status ReplaceFileAtomically(FileSystem& fs, const std::string& path, std::string_view data) {
  if (Status written = WriteSyncedTemporary(fs, path, data); !written) return written;
  return CommitTemporary(fs, path);
}

}  // namespace engine
