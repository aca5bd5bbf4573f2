// Plain records of named 32-bit integers as compact JSON objects: the encoding the save file
// keeps inside its Base64 (engine/codec.h).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// {"key":value,...} in the order of `keys`, without white space.
std::string EncodeIntRecord(std::span<const std::string_view> keys,
                            std::span<const std::int32_t> values);

// Reads a JSON object into `values`, by key: keys in any order, a key that `keys` lacks is
// ignored, a key the text lacks reads as 0. Returns the reason it refused, or "" (then `values`
// holds the record; otherwise it is untouched).
std::string DecodeIntRecord(std::string_view json, std::span<const std::string_view> keys,
                            std::span<std::int32_t> values);

}  // namespace engine
