/*
 * Converts between parallel key and value spans and a JSON object, reporting bad input as text
 * rather than by exception.
 */
#include "engine/json_record.h"

#include <nlohmann/json.hpp>
#include <vector>

namespace engine {

// `values` must be at least as long as `keys`; a repeated key keeps its first place but takes the
// last value.
std::string EncodeIntRecord(std::span<const std::string_view> keys,
                            std::span<const std::int32_t> values) {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  for (std::size_t i = 0; i < keys.size(); ++i) json[std::string(keys[i])] = values[i];
  return json.dump();  // compact: no white space
}

std::string DecodeIntRecord(std::string_view text, std::span<const std::string_view> keys,
                            std::span<std::int32_t> values) {
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded()) return "the decoded text is not JSON";
  if (!json.is_object()) return "the decoded JSON is not an object";
  std::vector<std::int32_t> loaded(keys.size(), 0);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    auto it = json.find(keys[i]);
    if (it == json.end()) continue;  // a missing key reads as 0
    // The parser stores non-negative integers as unsigned, so that case is tested first.
    // 2147483647 passes, 2147483648 is refused, and so is 1.0, which is a floating-point number.
    bool fits = it->is_number_unsigned()
                    ? it->get<std::uint64_t>() <= INT32_MAX
                    : it->is_number_integer() && it->get<std::int64_t>() >= INT32_MIN &&
                          it->get<std::int64_t>() <= INT32_MAX;
    if (!fits) return "\"" + std::string(keys[i]) + "\" is not a 32-bit integer";
    loaded[i] = it->get<std::int32_t>();
  }
  // Copied only once every key has passed, so a refusal halfway changes nothing.
  std::copy(loaded.begin(), loaded.end(), values.begin());
  return {};
}

}  // namespace engine
