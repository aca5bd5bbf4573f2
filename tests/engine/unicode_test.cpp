// Letter case, normalisation and the folded compare against Python's str and unicodedata: the
// test asks Debian's Python (tests/engine/unicode_cases.py) for every code point of the Latin,
// Greek, Cyrillic and Hangul blocks and for the texts that answers bring, and each function of
// engine/unicode.h must give what Python gives.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/unicode.h"
#include "engine/utf8.h"
#include "tests/support/child_process.h"

namespace {

using nlohmann::json;

// In the order of the script's "functions".
const std::vector<std::pair<const char*, std::function<std::string(std::string_view)>>> kFunctions =
    {
        {"lower", engine::ToLower},
        {"upper", engine::ToUpper},
        {"capitalised", engine::Capitalise},
        {"casefold", engine::CaseFold},
        {"withoutDiacritics", engine::WithoutDiacritics},
        {"nfc", engine::Nfc},
        {"nfd", engine::Nfd},
        {"nfkc", engine::Nfkc},
        {"nfkd", engine::Nfkd},
        {"fold", engine::FoldForCompare},
};

// "U+0050 U+0061" for "Pa": what a message shows of a text of marks and look-alikes.
std::string Codes(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const engine::Utf8Char c = engine::DecodeUtf8(text, i);
    char code[16];
    std::snprintf(code, sizeof code, "%sU+%04X", out.empty() ? "" : " ",
                  static_cast<unsigned>(c.code));
    out += code;
    i += c.size;
  }
  return out;
}

class UnicodeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    testing_support::ChildProcess python(
        {TOVI_DEBIAN_PYTHON, TOVI_UNICODE_CASES, TOVI_UNICODE_DATA});
    const std::string output = python.ReadAll();
    ASSERT_EQ(python.Wait(), 0) << "unicode_cases.py failed";
    cases_ = json::parse(output);
  }

  // Each function on each row ([name,] text, then one result a function); a few mismatches of
  // each function are told, with the codes.
  static void Compare(const json& rows, bool named) {
    const json& functions = cases_.at("functions");
    ASSERT_EQ(functions.size(), kFunctions.size());
    for (std::size_t f = 0; f < kFunctions.size(); ++f) {
      ASSERT_EQ(functions[f].get<std::string>(), kFunctions[f].first);
      int told = 0;
      for (const json& row : rows) {
        const std::size_t first = named ? 1 : 0;
        const std::string text = row[first].get<std::string>();
        const std::string expected = row[first + 1 + f].get<std::string>();
        const std::string got = kFunctions[f].second(text);
        if (got == expected || ++told > 10) continue;
        ADD_FAILURE() << kFunctions[f].first << " of "
                      << (named ? row[0].get<std::string>() + " " : "") << Codes(text)
                      << ": Python gives " << Codes(expected) << ", we give " << Codes(got);
      }
    }
  }

  static json cases_;
};

json UnicodeTest::cases_;

TEST_F(UnicodeTest, EveryCodePointOfTheBlocksMapsAsPythonMapsIt) {
  const json& points = cases_.at("codePoints");
  // The blocks hold about fourteen thousand assigned code points, eleven thousand of them
  // Hangul syllables; a version gap between Python and the tables leaves out only a few.
  EXPECT_GT(points.size(), 13000u);
  const json& skipped = cases_.at("skipped");
  EXPECT_LT(skipped.at("unassigned by one of the two").get<int>(), 500);
  EXPECT_LT(skipped.at("told apart by the two").size(), 50u) << skipped.dump();
  RecordProperty("python", cases_.at("python").get<std::string>());
  RecordProperty("tables", cases_.at("tables").get<std::string>());
  EXPECT_EQ(cases_.at("tables").get<std::string>(), engine::UnicodeVersion());
  Compare(points, false);
}

TEST_F(UnicodeTest, TheTextsOfAnswersMapAsPythonMapsThem) {
  Compare(cases_.at("texts"), true);
}

struct SameCase {
  const char* name;
  const char* typed;
  const char* written;
};

// What the folded compare is for: each typed text reads as its written answer.
TEST(UnicodeFold, SpellingsThatFoldTheSame) {
  const SameCase cases[] = {
      {"letter case", "pArIs", "Paris"},
      {"spaces around and a run between", "  new   delhi ", "New Delhi"},
      {"a non-breaking space", "São\u00a0Paulo", "Sao Paulo"},
      {"accents", "Brasilia", "Brasília"},
      {"a combining accent typed apart", "Gruye\u0300re", "Gruyère"},
      {"sharp s", "STRASSE", "Straße"},
      {"a dotted capital I", "istanbul", "İstanbul"},
      {"full-width letters", "Ｐａｒｉｓ", "Paris"},
      {"curly and straight apostrophes", "Hadrian\u2019s Wall", "Hadrian's Wall"},
      {"a modifier letter apostrophe", "Hadrian\u02bcs wall", "Hadrian's Wall"},
      {"an en dash", "Jean\u2013Paul", "Jean-Paul"},
      {"a final sigma", "ΟΔΟΣ", "οδος"},
      {"Hangul typed as jamo", "\u1112\u1161\u11ab", "한"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(engine::FoldForCompare(c.typed), engine::FoldForCompare(c.written)) << c.name;
  EXPECT_EQ(engine::FoldForCompare("  Hadrian’s   WALL "), "hadrian's wall");
  EXPECT_NE(engine::FoldForCompare("Pari"), engine::FoldForCompare("Paris"));
  EXPECT_NE(engine::FoldForCompare("Iran"), engine::FoldForCompare("Iraq"));
}

TEST(UnicodeFold, SpacesAndMarksFoldToNothing) {
  for (const char* text : {"", "   ", "\u00a0\t", "\u0301\u0308", " \u0301 "})
    EXPECT_EQ(engine::FoldForCompare(text), "") << Codes(text);
}

TEST(UnicodeText, BytesThatSpellNoCharacterPassThrough) {
  const std::string broken = "Caf\xc3 \xe9\xff\xc0\x80";
  EXPECT_EQ(engine::ToLower("ABC" + broken), "abccaf\xc3 \xe9\xff\xc0\x80");
  EXPECT_EQ(engine::ToUpper(broken), "CAF\xc3 \xe9\xff\xc0\x80");
  EXPECT_EQ(engine::Nfc(broken), broken);
}

}  // namespace
