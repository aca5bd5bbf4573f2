// Problems found in a pack, each at a place in a file: "file:line:column: what, and what was
// expected". A pack with any error is refused whole; warnings do not refuse it.
#pragma once

#include <string>
#include <vector>

namespace content {

struct Position {
  std::string file;
  int line = 0;    // 1-based; 0 when the problem concerns the whole file
  int column = 0;  // 1-based
};

struct Diagnostic {
  Position where;
  std::string message;
  bool warning = false;
  bool note = false;  // information only: counted neither as an error nor as a warning
  std::string ToString() const;
};

class Diagnostics {
 public:
  void Error(const Position& where, std::string message);
  void Warning(const Position& where, std::string message);
  void Note(const Position& where, std::string message);
  // Takes every diagnostic of `later`, in order, after these.
  void Append(Diagnostics&& later);
  bool HasErrors() const { return errors_ > 0; }
  int errors() const { return errors_; }
  int warnings() const { return static_cast<int>(all_.size()) - errors_ - notes_; }
  int notes() const { return notes_; }
  const std::vector<Diagnostic>& all() const { return all_; }
  std::string FirstError() const;

 private:
  std::vector<Diagnostic> all_;
  int errors_ = 0;
  int notes_ = 0;
};

}  // namespace content
