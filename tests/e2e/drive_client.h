// `tovi drive` as a test talks to it: one child process on a data directory, its replies read
// one line at a time, every command checked to have gone through.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "support/child_process.h"

namespace testing_support {

// Frames of the driver's fixed frame time after which what came into sight has settled there
// for keys: a quarter of a second (frontend/canvas/settle.h), seven and a half frames.
inline constexpr int kSettleFrames = 8;

class Drive {
 public:
  // On `pack`, or the built-in pack when it is empty.
  explicit Drive(const std::string& dataDirectory, const std::string& pack = "")
      : process_(Arguments(dataDirectory, pack)) {
    Read();
    // The first scene starts in the first frame; the engine refuses input before that.
    Frames(1);
  }

  // The program with `arguments` after its name, started as `options` say.
  Drive(std::vector<std::string> arguments, SpawnOptions options)
      : process_(WithProgram(std::move(arguments)), std::move(options)) {
    Read();
    Frames(1);
  }

  const nlohmann::json& Do(nlohmann::json command) {
    process_.Send(command.dump() + "\n");
    Read();
    EXPECT_TRUE(reply_["ok"].get<bool>()) << command.dump() << " -> " << reply_.value("error", "");
    return reply_;
  }
  const nlohmann::json& Press(const std::string& path, int frames = 3) {
    Do({{"cmd", "press"}, {"path", path}});
    return Frames(frames);
  }
  const nlohmann::json& Frames(int n) { return Do({{"cmd", "frames"}, {"n", n}}); }
  void Answer(int slot, const std::string& text) {
    std::string level = "Levels/L" + std::to_string(slot);
    Do({{"cmd", "type"}, {"path", level + "/Input"}, {"text", text}});
    Press(level + "/Answer", 1);
  }
  const nlohmann::json& Reply() const { return reply_; }
  // The text of the visible object at `path`, or "" when there is none.
  std::string Text(const std::string& path) const {
    for (auto& o : reply_["objects"])
      if (o["path"] == path) return o["text"];
    return "";
  }
  bool Visible(const std::string& path) const {
    for (auto& o : reply_["objects"])
      if (o["path"] == path) return true;
    return false;
  }
  // Whether `line` was logged since the previous call.
  bool Logged(const std::string& line) {
    bool found = std::find(log_.begin(), log_.end(), line) != log_.end();
    log_.clear();
    return found;
  }
  // The log lines since the previous call.
  std::vector<std::string> TakeLog() { return std::exchange(log_, {}); }
  std::string Notice() const { return reply_["notice"]; }
  int Counter(const std::string& name) const { return reply_["counters"][name]; }
  // Waits for the program to end, and with it its hold on the data directory.
  int Wait() {
    process_.CloseInput();
    return process_.Wait();
  }

 private:
  static std::vector<std::string> Arguments(const std::string& dataDirectory,
                                            const std::string& pack) {
    if (pack.empty()) return {TOVI_BINARY, "drive", "--data-dir", dataDirectory};
    return {TOVI_BINARY, "--pack", pack, "drive", "--data-dir", dataDirectory};
  }
  static std::vector<std::string> WithProgram(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), TOVI_BINARY);
    return arguments;
  }
  void Read() {
    std::string line;
    ASSERT_TRUE(process_.ReadLine(line)) << "tovi drive ended";
    reply_ = nlohmann::json::parse(line);
    for (auto& l : reply_["log"]) log_.push_back(l);
  }
  testing_support::ChildProcess process_;
  nlohmann::json reply_;
  std::vector<std::string> log_;
};

}  // namespace testing_support
