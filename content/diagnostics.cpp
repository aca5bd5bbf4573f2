/*
 * Collects diagnostics in one list in the order they are reported, keeps error and note counters
 * beside it from which the warning count follows, and renders entries as text.
 */
#include "content/diagnostics.h"

#include <iterator>

namespace content {

std::string Diagnostic::ToString() const {
  std::string text = where.file;
  if (where.line > 0) text += ":" + std::to_string(where.line) + ":" + std::to_string(where.column);
  // `note` is tested first because a note has `warning` set as well.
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
  // The warning flag makes FirstError pass over notes.
  all_.push_back({where, std::move(message), true, true});
  ++notes_;
}

void Diagnostics::Append(Diagnostics&& later) {
  all_.insert(all_.end(), std::make_move_iterator(later.all_.begin()),
              std::make_move_iterator(later.all_.end()));
  errors_ += later.errors_;
  notes_ += later.notes_;
  // Moving the entries out leaves the counters of `later` unchanged, so it is reset to match its
  // emptied list.
  later = {};
}

std::string Diagnostics::FirstError() const {
  for (auto& d : all_)
    if (!d.warning) return d.ToString();
  return {};
}

}  // namespace content
