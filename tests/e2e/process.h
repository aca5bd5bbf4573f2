// Runs the tovi program as a child process with pipes on its standard input and output, for
// end-to-end tests.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace e2e {

class Process {
 public:
  explicit Process(std::vector<std::string> args) {
    int toChild[2], fromChild[2];
    if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) throw std::runtime_error("pipe failed");
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      ::dup2(toChild[0], 0);
      ::dup2(fromChild[1], 1);
      ::close(toChild[1]);
      ::close(fromChild[0]);
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    in_ = ::fdopen(toChild[1], "w");
    out_ = ::fdopen(fromChild[0], "r");
  }
  ~Process() {
    if (in_) std::fclose(in_);
    if (out_) std::fclose(out_);
    if (pid_ > 0) {
      int status;
      if (::waitpid(pid_, &status, WNOHANG) == 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
      }
    }
  }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  void Send(const std::string& text) {
    std::fputs(text.c_str(), in_);
    std::fflush(in_);
  }
  void CloseInput() {
    std::fclose(in_);
    in_ = nullptr;
  }
  // One line of output without its line break; false at the end of the output.
  bool ReadLine(std::string& line) {
    line.clear();
    int c;
    while ((c = std::fgetc(out_)) != EOF && c != '\n') line += static_cast<char>(c);
    return c != EOF || !line.empty();
  }
  // Output up to and including `marker`; what was read when the output ended before it.
  std::string ReadUntil(const std::string& marker) {
    std::string text;
    int c;
    while ((c = std::fgetc(out_)) != EOF) {
      text += static_cast<char>(c);
      if (text.size() >= marker.size() &&
          text.compare(text.size() - marker.size(), marker.size(), marker) == 0)
        break;
    }
    return text;
  }
  std::string ReadAll() {
    std::string all, line;
    while (ReadLine(line)) all += line + "\n";
    return all;
  }
  int Wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  std::FILE* in_ = nullptr;
  std::FILE* out_ = nullptr;
};

}  // namespace e2e
