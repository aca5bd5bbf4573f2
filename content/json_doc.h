// JSON with the line and column of every value, so that a scene file's mistakes can be shown
// where they are. nlohmann/json parses; a counting input tells where each value starts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/diagnostics.h"

namespace content {

struct JsonMember;

// What one file may hold. The reader stops at either limit, so that no file can make the tree
// (or the recursion that walks and frees it) grow without bound.
inline constexpr std::size_t kMaxJsonDepth = 64;        // arrays and objects inside each other
inline constexpr std::size_t kMaxJsonValues = 200'000;  // values of every kind in one file

struct JsonValue {
  enum class Kind { Null, Bool, Int, Float, String, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  std::int64_t integer = 0;
  bool integerOverflow = false;  // an integer literal beyond 64 bits
  double number = 0;
  std::string string;
  std::vector<JsonValue> items;        // Array
  std::vector<JsonMember> members;     // Object, in file order
  std::vector<Position> keyPositions;  // Object: where each key stands
  Position where;

  const JsonValue* Member(std::string_view key) const;
  std::string_view KindName() const;
};

struct JsonMember {
  std::string first;  // the key
  JsonValue second;
};

// Parses `text` (named `file` in messages). On a syntax error or past a limit, reports it and
// returns nothing.
std::unique_ptr<JsonValue> ParseJson(std::string_view text, const std::string& file,
                                     Diagnostics& diagnostics);

}  // namespace content
