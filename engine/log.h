// The engine log: one line per message, no levels, written to a replaceable sink.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Line(std::string_view line) = 0;
};

// stderr (unless told not to), and optionally a file that grows across runs (the program's log
// in the data directory).
class StreamLogSink : public LogSink {
 public:
  explicit StreamLogSink(std::string filePath = {}, bool toStderr = true);
  ~StreamLogSink() override;
  StreamLogSink(const StreamLogSink&) = delete;
  StreamLogSink& operator=(const StreamLogSink&) = delete;
  void Line(std::string_view line) override;

 private:
  std::FILE* file_ = nullptr;
  bool toStderr_;
};

// Sends every line to several sinks.
class TeeLogSink : public LogSink {
 public:
  explicit TeeLogSink(std::vector<std::shared_ptr<LogSink>> sinks) : sinks_(std::move(sinks)) {}
  void Line(std::string_view line) override {
    for (auto& sink : sinks_) sink->Line(line);
  }

 private:
  std::vector<std::shared_ptr<LogSink>> sinks_;
};

// Keeps every line, for tests and the JSON Lines driver.
class CaptureLogSink : public LogSink {
 public:
  void Line(std::string_view line) override;
  std::vector<std::string> Lines() const;
  std::vector<std::string> Take();  // the lines so far, emptying the capture

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

class Log {
 public:
  Log();
  void SetSink(std::shared_ptr<LogSink> sink);
  void Write(std::string_view line);  // a line break inside the message is kept as two lines

 private:
  std::mutex mutex_;
  std::shared_ptr<LogSink> sink_;
};

}  // namespace engine
