// A file system that does every operation on the real disk, except one chosen operation, which
// either fails or is the last thing the process does: it stops dead right after it, as at a
// crash or a kill. Counting starts when it is armed, so that setting up a process is not counted.
#pragma once

#include <unistd.h>

#include <climits>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/files.h"

namespace robust {

class FaultyFileSystem : public engine::FileSystem {
 public:
  enum class Fault { Fail, Stop };
  static constexpr int kStoppedExitCode = 86;  // what a stopped process exits with

  // Operation number `at` (1 is the first from now on) gets the fault.
  void Arm(int at, Fault fault) {
    at_ = at;
    atName_.clear();
    fault_ = fault;
    done_.clear();
  }
  // The first operation from now on that is named `name` (as in operations()) gets the fault.
  void Arm(std::string name, Fault fault) {
    Arm(INT_MAX, fault);
    atName_ = std::move(name);
  }
  // Counts and names the operations from now on, without any fault.
  void Record() { Arm(INT_MAX, Fault::Fail); }
  const std::vector<std::string>& operations() const { return done_; }

  bool IsFile(const std::string& path) override {
    return Do(
        "IsFile " + Name(path), [] { return false; }, [&] { return real_.IsFile(path); });
  }
  bool IsDirectory(const std::string& path) override {
    return Do(
        "IsDirectory " + Name(path), [] { return false; }, [&] { return real_.IsDirectory(path); });
  }
  bool Exists(const std::string& path) override {
    return Do(
        "Exists " + Name(path), [] { return false; }, [&] { return real_.Exists(path); });
  }
  engine::Status CreateDirectories(const std::string& path) override {
    return Do("CreateDirectories " + Name(path), Injected(path),
              [&] { return real_.CreateDirectories(path); });
  }
  engine::Status ReadAll(const std::string& path, std::string& contents,
                         std::size_t limit) override {
    return Do("ReadAll " + Name(path), Injected(path),
              [&] { return real_.ReadAll(path, contents, limit); });
  }
  std::vector<std::string> List(const std::string& directory) override {
    return Do(
        "List " + Name(directory), [] { return std::vector<std::string>{}; },
        [&] { return real_.List(directory); });
  }
  engine::Status OpenForWrite(const std::string& path, int& fd) override {
    fd = -1;
    return Do("OpenForWrite " + Name(path), Injected(path), [&] {
      engine::Status opened = real_.OpenForWrite(path, fd);
      if (opened) names_[fd] = Name(path);
      return opened;
    });
  }
  engine::Status WriteAll(int fd, std::string_view data) override {
    const std::string name = names_[fd];
    auto fail = [&] {
      // Part of the data reaches the file, as when the disk fills up in the middle of a write.
      (void)real_.WriteAll(fd, data.substr(0, data.size() / 2));
      return Injected(name)();
    };
    return Do("WriteAll " + name, fail, [&] { return real_.WriteAll(fd, data); });
  }
  engine::Status Sync(int fd) override {
    return Do("Sync " + names_[fd], Injected(names_[fd]), [&] { return real_.Sync(fd); });
  }
  engine::Status Close(int fd) override {
    const std::string name = names_[fd];
    auto fail = [&] {
      (void)real_.Close(fd);  // Linux releases the descriptor even when close reports an error
      return Injected(name)();
    };
    return Do("Close " + name, fail, [&] { return real_.Close(fd); });
  }
  engine::Status Rename(const std::string& from, const std::string& to) override {
    return Do("Rename " + Name(from) + " -> " + Name(to), Injected(from),
              [&] { return real_.Rename(from, to); });
  }
  engine::Status SyncDirectory(const std::string& directory) override {
    return Do("SyncDirectory", Injected(directory), [&] { return real_.SyncDirectory(directory); });
  }
  engine::Status Remove(const std::string& path) override {
    return Do("Remove " + Name(path), Injected(path), [&] { return real_.Remove(path); });
  }

 private:
  // A temporary file's name without its random part ("SaveFile.txt.tmp"), so that the operations
  // of one run compare with those of another.
  static std::string Name(const std::string& path) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    constexpr std::size_t kRandom = 13;  // "." and twelve letters or digits
    if (name.size() > kRandom + 4 && name.compare(name.size() - 4, 4, ".tmp") == 0 &&
        engine::IsTemporaryNameOf(name, name.substr(0, name.size() - kRandom - 4)))
      name.erase(name.size() - kRandom - 4, kRandom);
    return name;
  }

  static std::function<engine::Status()> Injected(std::string file) {
    return [file = std::move(file)] { return engine::Status::Fail(file + ": injected failure"); };
  }

  template <class Failure, class Operation>
  std::invoke_result_t<Operation> Do(std::string name, Failure fail, Operation operation) {
    done_.push_back(std::move(name));
    const bool chosen = static_cast<int>(done_.size()) == at_ || done_.back() == atName_;
    if (chosen) atName_.clear();
    if (chosen && fault_ == Fault::Fail) return fail();
    auto result = operation();
    if (chosen && fault_ == Fault::Stop) ::_exit(kStoppedExitCode);
    return result;
  }

  engine::PosixFileSystem real_;
  int at_ = INT_MAX;
  std::string atName_;
  Fault fault_ = Fault::Fail;
  std::vector<std::string> done_;
  std::map<int, std::string> names_;
};

}  // namespace robust
