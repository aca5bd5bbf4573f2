// The depth of levels.toml as its scan measures it before the TOML reader: each form of nesting
// met exactly and passed by one, at the place of the part or bracket that goes past, and what
// strings and comments hold never counts.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "content/toml_nesting.h"
#include "support/game_fixture.h"

namespace {

using content::kMaxTomlDepth;

std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// "a.a.a": a dotted key of `parts` parts.
std::string Dotted(int parts) {
  return "a" + Repeat(".a", parts - 1);
}

std::string Arrays(int depth) {
  return Repeat("[", depth) + Repeat("]", depth);
}

// {a = {a = ... 1}}: each table and each key one level.
std::string InlineTables(int tables) {
  return Repeat("{a = ", tables) + "1" + Repeat("}", tables);
}

struct Case {
  const char* name;
  std::string text;
  std::optional<content::TextPlace> past;  // nullopt: within the limit
};

TEST(TomlNesting, EachFormIsMetExactlyAndPassedByOneAtItsPlace) {
  const int limit = kMaxTomlDepth;
  ASSERT_EQ(limit, 32) << "the columns below count 32 levels";
  const Case cases[] = {
      {"a table header as deep as it may be", "[" + Dotted(limit) + "]\n", std::nullopt},
      // The 33rd part of "[a.a...": after "[" and 32 times "a.".
      {"a table header one part deeper", "[" + Dotted(limit + 1) + "]\n", {{1, 66}}},
      {"a table header 50,000 parts deep", "[" + Dotted(50000) + "]\n", {{1, 66}}},
      {"an array-of-tables header one part deeper", "[[" + Dotted(limit + 1) + "]]\n", {{1, 67}}},
      {"a header with blanks around its dots",
       "[ a" + Repeat(" . a", limit) + " ]\n",
       {{1, 3 + 4 * limit}}},
      {"a dotted key as deep as it may be", Dotted(limit) + " = 1\n", std::nullopt},
      {"a dotted key one part deeper", Dotted(limit + 1) + " = 1\n", {{1, 65}}},
      {"a dotted key 50,000 parts deep", Dotted(50000) + " = 1\n", {{1, 65}}},
      {"a key adds to its table's header", "[a.a]\n" + Dotted(limit - 2) + " = 1\n", std::nullopt},
      {"a key one part past its table's depth",
       "[a.a]\n" + Dotted(limit - 1) + " = 1\n",
       {{2, 61}}},
      {"a header sets the depth anew",
       "[" + Dotted(limit) + "]\n[a]\n" + Dotted(limit - 1) + " = 1\n", std::nullopt},
      {"arrays as deep as they may be", "x = " + Arrays(limit - 1) + "\n", std::nullopt},
      // The 32nd "[" of the value, one below the key.
      {"arrays one deeper", "x = " + Arrays(limit) + "\n", {{1, 36}}},
      {"arrays 50,000 deep", "x = " + Arrays(50000) + "\n", {{1, 36}}},
      {"arrays side by side do not add up", "x = [" + Repeat(Arrays(limit - 2) + ", ", 40) + "]\n",
       std::nullopt},
      {"an array over lines",
       "x = [\n" + Repeat(" [\n", limit) + Repeat("]", limit + 1) + "\n",
       {{limit, 2}}},
      {"inline tables as deep as they may be", "x = " + InlineTables(15) + "\n", std::nullopt},
      // The 16th table's key "a": x, then a table and a key fifteen times, then the table.
      {"inline tables one key deeper", "x = " + InlineTables(16) + "\n", {{1, 81}}},
      {"inline tables 50,000 deep", "x = " + InlineTables(50000) + "\n", {{1, 81}}},
      {"a dotted key in an inline table", "x = {" + Dotted(limit - 2) + " = 1}\n", std::nullopt},
      {"a dotted key in an inline table one part deeper",
       "x = {" + Dotted(limit - 1) + " = 1}\n",
       {{1, 66}}},
      {"arrays of inline tables", "x = " + Repeat("[{a = ", 10) + "[1]" + Repeat("}]", 10) + "\n",
       std::nullopt},
      {"arrays of inline tables one deeper",
       "x = " + Repeat("[{a = ", 11) + "[1]" + Repeat("}]", 11) + "\n",
       {{1, 66}}},
      {"a basic string holds brackets", "x = \"" + Repeat("[{", 100) + "\"\n", std::nullopt},
      {"an escaped quote does not end it", "x = \"\\\"" + Repeat("[", 100) + "\"\n", std::nullopt},
      {"a literal string holds brackets", "x = '" + Repeat("[", 100) + "\\'\n", std::nullopt},
      {"a multi-line basic string holds lines of brackets",
       "x = \"\"\"\n" + Repeat("[" + Dotted(100) + "]\n", 3) + "\\\"\"\" still in\n\"\"\"\n",
       std::nullopt},
      {"a multi-line string ends in up to two more quotes",
       "x = \"\"\"a\"\"\"\"\"\n" + Dotted(limit + 1) + " = 1\n",
       {{2, 65}}},
      {"a multi-line literal string holds brackets",
       "x = '''\n" + Repeat("[", 100) + "\n'''\n[" + Dotted(limit + 1) + "]\n",
       {{4, 66}}},
      {"a comment holds brackets", "# [" + Dotted(100) + "]\nx = 1 # " + Arrays(100) + "\n",
       std::nullopt},
      {"a comment inside an array", "x = [ # " + Repeat("[", 100) + "\n  1,\n]\n", std::nullopt},
      {"a quoted key's dots are its own",
       "\"" + Dotted(100) + "\".b = 1\n['" + Dotted(100) + "']\n", std::nullopt},
      // "é" is one character: the 33rd part stands at column 68.
      {"columns count characters", "[\"\xC3\xA9\"" + Repeat(".a", limit) + "]\n", {{1, 68}}},
      {"a byte order mark is no column", "\xEF\xBB\xBF[" + Dotted(limit + 1) + "]\n", {{1, 66}}},
      {"lines that end in CR LF", "x = 1\r\n[" + Dotted(limit + 1) + "]\r\n", {{2, 66}}},
      {"the bundled pack", testing_support::ReadFile(TOVI_DEFAULT_PACK "/levels.toml"),
       std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<content::TextPlace> past = content::PastTheTomlDepth(c.text);
    ASSERT_EQ(past.has_value(), c.past.has_value())
        << (past ? "refused at " + std::to_string(past->line) + ":" + std::to_string(past->column)
                 : "accepted");
    if (!past) continue;
    EXPECT_EQ(past->line, c.past->line);
    EXPECT_EQ(past->column, c.past->column);
  }
}

}  // namespace
