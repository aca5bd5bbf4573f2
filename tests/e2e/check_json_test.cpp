// `tovi check --format=json`: every line is one JSON object, each finding with its file, line,
// column, severity, message and, where the message knows one, its fix; the findings are those
// of the text report, in its order.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

constexpr const char* kLevels = R"([pack]
name = "Broken"

[[category]]
prefix = "Level"
code = 1
title = "Birds"

[[category.level]]
question = "Which bird lays the largest egg?"

[[category.level]]
question = "Which bird is the symbol of peace?"
answers = ["Dove"]
picture = "pictures/dove.svg"
alt = "A white bird"
)";

// Runs the check with `arguments` and splits its output into lines. Each run must end with status
// 1, so this suits only packs with errors. A wrong status is an EXPECT because gtest's ASSERT
// needs a function that returns void.
std::vector<std::string> Lines(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv = {TOVI_BINARY, "check"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  testing_support::ChildProcess check(argv);
  std::istringstream out(check.ReadAll());
  EXPECT_EQ(check.Wait(), 1);
  std::vector<std::string> lines;
  for (std::string line; std::getline(out, line);) lines.push_back(line);
  return lines;
}

TEST(CheckJson, EachFindingIsOneObjectWithItsPlaceAndFix) {
  testing_support::TempDir pack;
  testing_support::WriteFile(pack.path() + "/levels.toml", kLevels);
  const std::vector<std::string> text = Lines({pack.path()});
  const std::vector<std::string> json = Lines({pack.path(), "--format=json"});
  ASSERT_EQ(json.size(), text.size());

  std::vector<nlohmann::json> findings;
  for (const std::string& line : json) {
    nlohmann::json object = nlohmann::json::parse(line);  // throws on a line that is no JSON
    ASSERT_TRUE(object.is_object()) << line;
    if (object.contains("verdict")) continue;
    // On a non-const object `[]` adds a missing key as null, so an absent field fails its type
    // check here instead of throwing. It also lets the const lookups further down find each of
    // these keys.
    for (const char* key : {"file", "message", "severity"})
      EXPECT_TRUE(object[key].is_string()) << key << " in " << line;
    for (const char* key : {"line", "column"})
      EXPECT_TRUE(object[key].is_number_integer()) << key << " in " << line;
    findings.push_back(object);
  }
  // With the check of the last line, this leaves room for just one verdict. It also stops the test
  // on empty output before `json.back()`, and keeps `text[i]` in range below, as both reports have
  // equally many lines.
  ASSERT_EQ(findings.size() + 1, json.size()) << "one verdict, after the findings";
  EXPECT_TRUE(nlohmann::json::parse(json.back()).contains("verdict"));

  struct Expected {
    const char* name;
    int line, column;
    const char* severity;
    const char* fix;  // nullptr: none expected
  };
  const Expected cases[] = {
      {"a level without answers", 9, 1, "error", "add answers = [\"...\"]"},
      {"a picture that is not there", 15, 11, "error", nullptr},
  };
  for (const Expected& c : cases) {
    SCOPED_TRACE(c.name);
    auto found = std::find_if(findings.begin(), findings.end(), [&](const nlohmann::json& f) {
      return f["file"] == "levels.toml" && f["line"] == c.line && f["column"] == c.column;
    });
    ASSERT_NE(found, findings.end()) << ::testing::PrintToString(json);
    EXPECT_EQ((*found)["severity"], c.severity);
    if (c.fix)
      EXPECT_EQ((*found)["fix"], c.fix);
    else
      EXPECT_FALSE(found->contains("fix")) << found->dump();
  }
  // The same findings as the text report, in its order.
  for (std::size_t i = 0; i < findings.size(); ++i) {
    const nlohmann::json& f = findings[i];
    // For the first case this gives "levels.toml:9:1: ". Only the start and the end of the text
    // line are compared, not what stands between place and message.
    const std::string place = f["file"].get<std::string>() + ":" +
                              std::to_string(f["line"].get<int>()) + ":" +
                              std::to_string(f["column"].get<int>()) + ": ";
    EXPECT_EQ(text[i].substr(0, place.size()), place);
    EXPECT_TRUE(text[i].ends_with(f["message"].get<std::string>())) << text[i];
  }
}

}  // namespace
