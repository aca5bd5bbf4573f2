// A file system that does every operation on the real disk, except the chosen ones, which either
// fail (with EIO, or the errno a broken one is given) or are the last thing the process does: it
// stops dead right after, as at a crash or a kill. Counting starts when it is armed, so that
// setting up a process is not counted. A broken operation fails every time until the disk is
// mended, as a full or failing disk does.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <functional>
#include <map>
#include <regex>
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
  // Every operation named `name` fails with `error` from now on, until Mend.
  void Break(const std::string& name, int error) { broken_[name] = error; }
  void Mend() { broken_.clear(); }
  // Counts and names the operations from now on, without any fault.
  void Record() { Arm(INT_MAX, Fault::Fail); }
  const std::vector<std::string>& operations() const { return done_; }
  // How many operations failed by a fault, armed or broken.
  int failures() const { return failures_; }

  engine::Status OpenDataDirectory(const std::string& path) override {
    return real_.OpenDataDirectory(path);
  }
  const std::string& dataDirectory() const override { return real_.dataDirectory(); }
  engine::Directory Root() override { return real_.Root(); }
  engine::Status OpenDirectory(const std::string& name, engine::Directory& directory) override {
    directory = {};
    return Do("OpenDirectory " + name, Injected(name),
              [&] { return real_.OpenDirectory(name, directory); });
  }
  void CloseDirectory(engine::Directory& directory) override { real_.CloseDirectory(directory); }
  engine::Status CreateDirectory(const std::string& name) override {
    return Do("CreateDirectory " + name, Injected(name),
              [&] { return real_.CreateDirectory(name); });
  }
  engine::Status ReadAll(const engine::Directory& directory, const std::string& name,
                         std::string& contents, std::size_t limit) override {
    return Do("ReadAll " + Name(name), Injected(name),
              [&] { return real_.ReadAll(directory, name, contents, limit); });
  }
  engine::Status List(const engine::Directory& directory,
                      std::vector<std::string>& names) override {
    names.clear();
    return Do("List " + directory.name, Injected(directory.name),
              [&] { return real_.List(directory, names); });
  }
  engine::Status OpenForWrite(const engine::Directory& directory, const std::string& name,
                              int& fd) override {
    fd = -1;
    return Do("OpenForWrite " + Name(name), Injected(name), [&] {
      engine::Status opened = real_.OpenForWrite(directory, name, fd);
      if (opened) names_[fd] = Name(name);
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
  engine::Status Rename(const engine::Directory& directory, const std::string& from,
                        const std::string& to) override {
    return Do("Rename " + Name(from) + " -> " + Name(to), Injected(from),
              [&] { return real_.Rename(directory, from, to); });
  }
  engine::Status Link(const engine::Directory& directory, const std::string& from,
                      const std::string& to) override {
    return Do("Link " + Name(from) + " -> " + Name(to), Injected(from),
              [&] { return real_.Link(directory, from, to); });
  }
  engine::Status SyncDirectory(const engine::Directory& directory) override {
    return Do("SyncDirectory " + directory.name, Injected(directory.name),
              [&] { return real_.SyncDirectory(directory); });
  }
  engine::Status Remove(const engine::Directory& directory, const std::string& name) override {
    return Do("Remove " + Name(name), Injected(name),
              [&] { return real_.Remove(directory, name); });
  }
  bool Identify(const engine::Directory& directory, const std::string& name,
                engine::FileIdentity& identity) override {
    return Do(
        "Identify " + Name(name), [] { return false; },
        [&] { return real_.Identify(directory, name, identity); });
  }
  bool IdentifyOpened(const engine::Directory& directory, const std::string& name,
                      engine::FileIdentity& identity) override {
    return Do(
        "IdentifyOpened " + Name(name), [] { return false; },
        [&] { return real_.IdentifyOpened(directory, name, identity); });
  }

  // A name without its random part ("SaveFile.txt.tmp") or its time ("SaveFile.txt.damaged-T"),
  // so that the operations of one run compare with those of another.
  static std::string Name(const std::string& name) {
    static const std::regex kRandom(R"(\.[A-Za-z0-9]{12}\.tmp$)");
    static const std::regex kTime(R"(-\d{8}T\d{6}\.\d{6}Z(-\d{2})?)");
    return std::regex_replace(std::regex_replace(name, kRandom, ".tmp"), kTime, "-T");
  }

 private:
  // The failure of an operation on `file`, with the errno of the fault that hit it.
  std::function<engine::Status()> Injected(std::string file) {
    return [this, file = std::move(file)] {
      return engine::Status::Fail(file + ": injected failure: " + std::strerror(current_),
                                  current_);
    };
  }

  template <class Failure, class Operation>
  std::invoke_result_t<Operation> Do(std::string name, Failure fail, Operation operation) {
    done_.push_back(std::move(name));
    const bool chosen = static_cast<int>(done_.size()) == at_ || done_.back() == atName_;
    if (chosen) atName_.clear();
    if (auto broken = broken_.find(done_.back()); broken != broken_.end()) {
      current_ = broken->second;
      ++failures_;
      return fail();
    }
    if (chosen && fault_ == Fault::Fail) {
      current_ = EIO;
      ++failures_;
      return fail();
    }
    auto result = operation();
    if (chosen && fault_ == Fault::Stop) ::_exit(kStoppedExitCode);
    return result;
  }

  engine::PosixFileSystem real_;
  int at_ = INT_MAX;
  std::string atName_;
  Fault fault_ = Fault::Fail;
  int current_ = EIO;
  int failures_ = 0;
  std::map<std::string, int> broken_;
  std::vector<std::string> done_;
  std::map<int, std::string> names_;
};

}  // namespace robust
