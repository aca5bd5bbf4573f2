// The answer table (tests/content/answer_cases.json), which the browser's test plays too: each
// row typed into level 1 of World Capitals through `tovi drive`, on the built-in pack or on a
// copy of it that asks for the folded compare, gives the outcome the row names; and so does the row
// played on the pack's answer slots alone, as the browser's core plays it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "content/pack.h"
#include "drive_client.h"
#include "support/answer_case.h"
#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

json Rows() {
  std::ifstream in(TOVI_ANSWER_CASES);
  json doc = json::parse(in, nullptr, false);
  EXPECT_FALSE(doc.is_discarded()) << TOVI_ANSWER_CASES << " is not JSON";
  return doc.is_discarded() ? json::array() : doc["cases"];
}

// What a new game did with `typed` in level 1 of World Capitals. The data directory keeps what
// the program remembers of packs it checked, but no save file.
std::string PlayedOutcome(const std::string& pack, const std::string& data,
                          const std::string& typed) {
  fs::remove_all(data + "/Saves");
  testing_support::Drive game(data, pack);
  game.Press("Play");
  game.Press("Categories/C_Level");
  game.Press("Tiles/T1/Open");
  game.Do({{"cmd", "type"}, {"path", "Levels/L1/Input"}, {"text", typed}});
  game.Do({{"cmd", "press"}, {"path", "Levels/L1/Answer"}});
  const json& reply = game.Do({{"cmd", "frames"}, {"n", 1}});
  const int count = reply["counters"]["count"];
  const std::string feedback = game.Text("Feedback");
  if (count == 2 && feedback == "That's the answer!") return "clears";
  if (count == 1 && feedback == "Think about it again!") return "wrong";
  if (count == 1 && feedback.empty()) return "nothing";
  return "count " + std::to_string(count) + ", feedback \"" + feedback + "\"";
}

class AnswerTable : public ::testing::Test {
 protected:
  AnswerTable() {
    fs::copy(TOVI_DEFAULT_PACK, folded_.path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const std::string levels = folded_.path() + "/levels.toml";
    std::string text = testing_support::ReadFile(levels);
    testing_support::WriteFile(levels, std::regex_replace(text, std::regex("\\n\\[matching\\]\\n"),
                                                          "\n[matching]\ncompare = \"folded\"\n"));
  }
  testing_support::TempDir folded_;  // the built-in pack with the folded compare
  testing_support::TempDir data_;
};

TEST_F(AnswerTable, TheProgramGivesEachRowItsOutcome) {
  const json rows = Rows();
  ASSERT_FALSE(rows.empty());
  for (const json& row : rows) {
    SCOPED_TRACE(row["name"].get<std::string>());
    const bool folded = row.value("compare", "exact") == "folded";
    EXPECT_EQ(PlayedOutcome(folded ? folded_.path() : "", data_.path(), row["typed"]),
              row["outcome"].get<std::string>());
  }
}

TEST_F(AnswerTable, ThePacksSlotsGiveEachRowItsOutcome) {
  content::DirectoryPackSource source(TOVI_DEFAULT_PACK);
  content::Diagnostics d;
  auto pack = content::ReadPack(source, d);
  ASSERT_FALSE(d.HasErrors()) << d.FirstError();
  for (const json& row : Rows())
    EXPECT_EQ(testing_support::AnswerCaseOutcome(*pack, row), row["outcome"].get<std::string>())
        << row["name"];
}

}  // namespace
