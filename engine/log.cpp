/*
 * Passes each message under a lock to the current sink, which prints it, appends it to a file or
 * keeps it in memory.
 */
#include "engine/log.h"

#include <cstdio>
#include <utility>

namespace engine {

StreamLogSink::StreamLogSink(std::string filePath, bool toStderr) : toStderr_(toStderr) {
  if (!filePath.empty()) file_ = std::fopen(filePath.c_str(), "a");
}

StreamLogSink::~StreamLogSink() {
  if (file_) std::fclose(file_);
}

void StreamLogSink::Line(std::string_view line) {
  // A string_view need not end in a zero, so the length is passed explicitly.
  if (toStderr_) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  if (file_) {
    std::fprintf(file_, "%.*s\n", static_cast<int>(line.size()), line.data());
    // Flushed per line so that a crash does not lose lines still in the buffer.
    std::fflush(file_);
  }
}

void CaptureLogSink::Line(std::string_view line) {
  std::lock_guard lock(mutex_);
  lines_.emplace_back(line);
}

std::vector<std::string> CaptureLogSink::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

std::vector<std::string> CaptureLogSink::Take() {
  std::lock_guard lock(mutex_);
  return std::exchange(lines_, {});
}

Log::Log() : sink_(std::make_shared<StreamLogSink>()) {}

void Log::SetSink(std::shared_ptr<LogSink> sink) {
  std::lock_guard lock(mutex_);
  sink_ = std::move(sink);
}

// The lock is held during the sink's call, so a sink must not write to this same log.
void Log::Write(std::string_view line) {
  std::lock_guard lock(mutex_);
  sink_->Line(line);
}

}  // namespace engine
