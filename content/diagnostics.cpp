#include "content/diagnostics.h"

namespace content {

std::string Diagnostic::ToString() const {
  std::string text = where.file;
  if (where.line > 0) text += ":" + std::to_string(where.line) + ":" + std::to_string(where.column);
  text += note ? ": note: " : warning ? ": warning: " : ": ";
  return text + message;
}

void Diagnostics::Error(const Position& where, std::string message) {
  all_.push_back({where, std::move(message), false});
  ++errors_;
}

void Diagnostics::Warning(const Position& where, std::string message) {
  all_.push_back({where, std::move(message), true});
}

void Diagnostics::Note(const Position& where, std::string message) {
  all_.push_back({where, std::move(message), true, true});
  ++notes_;
}

std::string Diagnostics::FirstError() const {
  for (auto& d : all_)
    if (!d.warning) return d.ToString();
  return {};
}

}  // namespace content
