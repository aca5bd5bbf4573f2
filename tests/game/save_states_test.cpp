// The table of save file states that the browser test plays too (frontend/web/tests/
// save_states.json): the desktop's encoder writes exactly each state's text, reads it back
// whole, and after a rewarded ad's 1000 coins writes the text the table gives for that.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "game/state/direct_script.h"
#include "game/state/save_n_load.h"

namespace {

using nlohmann::json;

json States() {
  std::ifstream in(TOVI_SAVE_STATES);
  json doc = json::parse(in, nullptr, false);
  EXPECT_FALSE(doc.is_discarded()) << TOVI_SAVE_STATES << " is not JSON";
  return doc.is_discarded() ? json::array() : doc["states"];
}

game::SaveRecord RecordOf(const json& state) {
  game::SaveRecord record;
  for (const auto& field : game::SaveFields())
    record[field.key] = state.at(std::string(field.key)).get<std::int32_t>();
  return record;
}

TEST(SaveStatesTable, TheDesktopWritesAndReadsEachStateAsTheTableSays) {
  const json states = States();
  ASSERT_FALSE(states.empty());
  for (const json& row : states) {
    SCOPED_TRACE(row["name"].get<std::string>());
    const game::SaveRecord record = RecordOf(row["state"]);
    EXPECT_EQ(game::EncodeSave(record), row["file"].get<std::string>());

    game::SaveRecord read;
    EXPECT_EQ(game::DecodeSave(row["file"].get<std::string>(), read), "");
    EXPECT_EQ(read, record);

    game::SaveRecord afterAd = record;
    afterAd.meso = game::WrapAdd(afterAd.meso, 1000);
    EXPECT_EQ(game::EncodeSave(afterAd), row["afterAd"].get<std::string>());
  }
}

}  // namespace
