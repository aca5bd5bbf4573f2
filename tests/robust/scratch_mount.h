// A small tmpfs mounted over a directory, for tests of full and read-only disks. It lives in a
// mount namespace of this process's own, so nothing outside sees it and it cannot outlive the
// process. Mounting needs root; where it cannot mount, `why()` says why, for the skip message.
#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace robust {

class ScratchMount {
 public:
  ScratchMount(std::string directory, std::string options)
      : directory_(std::move(directory)), options_(std::move(options)) {
    if (::geteuid() != 0) {
      why_ = "mounting a tmpfs needs root";
      return;
    }
    static const std::string isolated = Isolate();
    if (!isolated.empty()) {
      why_ = isolated;
      return;
    }
    if (::mount("tmpfs", directory_.c_str(), "tmpfs", 0, options_.c_str()) != 0) {
      why_ = "cannot mount a tmpfs on " + directory_ + ": " + std::strerror(errno);
      return;
    }
    mounted_ = true;
  }
  ~ScratchMount() {
    if (mounted_) ::umount2(directory_.c_str(), MNT_DETACH);
  }
  ScratchMount(const ScratchMount&) = delete;
  ScratchMount& operator=(const ScratchMount&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& why() const { return why_; }

  // Makes the file system read-only, or writable again; "" or the reason it could not.
  std::string Remount(bool readOnly) {
    unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
    if (::mount("tmpfs", directory_.c_str(), "tmpfs", flags, options_.c_str()) != 0)
      return "cannot remount " + directory_ + ": " + std::strerror(errno);
    return "";
  }

 private:
  // Gives this process its own mount namespace whose mounts do not propagate back.
  static std::string Isolate() {
    if (::unshare(CLONE_NEWNS) != 0)
      return std::string("cannot make a mount namespace: ") + std::strerror(errno);
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      return std::string("cannot make the mounts private: ") + std::strerror(errno);
    return "";
  }

  std::string directory_;
  std::string options_;
  std::string why_;
  bool mounted_ = false;
};

}  // namespace robust
