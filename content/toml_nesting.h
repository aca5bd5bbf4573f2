// How deep levels.toml nests, measured on its text before the TOML reader sees it: the reader
// recurses once for every part of a dotted key or table header and for every array or inline
// table inside another, so a header of tens of thousands of parts would overflow the stack.
// The scan knows the strings (basic, literal, multi-line), quoted keys and comments, so that
// what is inside them does not count.
#pragma once

#include <optional>
#include <string_view>

namespace content {

// Each part of a dotted key or a table header is one level, and so is each array or inline
// table a value opens: `[[category.level]]` with `hints = ["..."]` is 3 deep.
inline constexpr int kMaxTomlDepth = 32;

struct TextPlace {
  int line = 1;    // 1-based
  int column = 1;  // 1-based, in characters
};

// Where `text` first goes one level past kMaxTomlDepth (the key part, "[" or "{" that does), or
// nullopt when it stays within.
std::optional<TextPlace> PastTheTomlDepth(std::string_view text);

}  // namespace content
