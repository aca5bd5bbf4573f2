// Records of named integers as compact JSON: the order of the keys out, any order in, and the
// texts that are refused whole.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>
#include <string_view>

#include "engine/json_record.h"

namespace {

// Encodes and decodes three integers whose places in the array match the places of their keys
// here. Encoding writes them in this order; decoding finds each by name, so the text's own order
// does not matter. DecodeIntRecord reports through its returned text, empty on success, and
// changes the caller's array only when the whole record is accepted.
constexpr std::array<std::string_view, 3> kKeys = {"meso", "count8", "count18"};

TEST(JsonRecord, EncodesCompactlyInKeyOrder) {
  const std::array<std::int32_t, 3> values = {INT32_MIN, 0, INT32_MAX};
  EXPECT_EQ(engine::EncodeIntRecord(kKeys, values),
            "{\"meso\":-2147483648,\"count8\":0,\"count18\":2147483647}");
}

struct DecodeCase {
  const char* name;
  const char* json;
  std::string refusal;  // empty: decoded
  std::array<std::int32_t, 3> values;
};

TEST(JsonRecord, DecodesByKeyOrRefusesWhole) {
  // Expected values follow kKeys: count18 7, meso 5, count8 6 becomes {5, 6, 7}. The refused range
  // rows lie one step past each 32-bit limit.
  const DecodeCase cases[] = {
      {"keys in another order", R"({"count18":7,"meso":5,"count8":6})", "", {5, 6, 7}},
      {"white space between", "{ \"meso\" : 5 ,\n\"count8\":6}", "", {5, 6, 0}},
      {"an unknown key is ignored", R"({"meso":5,"extra":9})", "", {5, 0, 0}},
      {"a missing key reads as 0", R"({"count18":-3})", "", {0, 0, -3}},
      {"the least and greatest",
       R"({"meso":-2147483648,"count8":2147483647})",
       "",
       {INT32_MIN, INT32_MAX, 0}},
      {"past the greatest",
       R"({"meso":2147483648})",
       "\"meso\" is not a 32-bit integer",
       {-1, -1, -1}},
      {"below the least",
       R"({"count8":-2147483649})",
       "\"count8\" is not a 32-bit integer",
       {-1, -1, -1}},
      {"a fraction", R"({"meso":1.5})", "\"meso\" is not a 32-bit integer", {-1, -1, -1}},
      {"a text value", R"({"meso":"5"})", "\"meso\" is not a 32-bit integer", {-1, -1, -1}},
      {"not JSON", "{meso:5}", "the decoded text is not JSON", {-1, -1, -1}},
      {"an array", "[5,6,7]", "the decoded JSON is not an object", {-1, -1, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // No row decodes to -1, so a missing key visibly overwrites it with 0 and a refusal visibly
    // leaves it.
    std::array<std::int32_t, 3> values = {-1, -1, -1};
    EXPECT_EQ(engine::DecodeIntRecord(c.json, kKeys, values), c.refusal);
    EXPECT_EQ(values, c.values) << "a refused text leaves the values as they were";
  }
}

}  // namespace
