// `tovi save show` says what the game will do with what it finds: for each state of the save
// directory, the values it prints (or the fresh start it announces) are the ones the game then
// starts with, and showing changes no file.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "drive_client.h"
#include "support/child_process.h"
#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::WriteFile;

// The fields other than meso and count keep what a default GameState captures. An expected record
// therefore differs from a fresh start in those two values only, and whole records can be
// compared.
game::SaveRecord WithMeso(std::int32_t meso, std::int32_t count) {
  game::SaveRecord record = game::CaptureState(game::GameState());
  record.meso = meso;
  record["count"] = count;
  return record;
}

struct ShowCase {
  const char* name;
  std::map<std::string, std::string> files;  // in Saves/; "->" before a link's target
  const char* says;                          // a part of what save show prints
  bool fresh;                                // it announces a fresh start
  game::SaveRecord starts;                   // the values the game starts with
  // 1 when SaveFile.txt is there but cannot be used, even if the previous copy takes its place; a
  // missing save file is no failure and gives 0.
  int exitCode;
};

// A link is listed by its target and not followed, so a link replaced by a file of the same
// content still counts as a change. A directory that cannot be opened gives an empty map instead
// of an exception.
std::map<std::string, std::string> Listing(const std::string& directory) {
  std::map<std::string, std::string> all;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(directory, ec))
    all[entry.path().filename().string()] = entry.is_symlink()
                                                ? "-> " + fs::read_symlink(entry.path()).string()
                                                : testing_support::ReadFile(entry.path().string());
  return all;
}

TEST(SaveShowTest, SaysWhatTheGameWillDoWithWhatItFinds) {
  // The two saves differ in both meso and count, so the values printed and played tell which file
  // they came from.
  const std::string good = game::EncodeSave(WithMeso(1500, 4));
  const std::string older = game::EncodeSave(WithMeso(500, 3));
  const game::SaveRecord fresh = game::CaptureState(game::GameState());
  const ShowCase cases[] = {
      {"a good save file",
       {{"SaveFile.txt", good}},
       "the game loads it",
       false,
       WithMeso(1500, 4),
       0},
      {"no save file beside a previous copy",
       {{"SaveFile.txt.bak", older}},
       "SaveFile.txt.bak is not used",
       true,
       fresh,
       0},
      {"a damaged save file beside a previous copy",
       {{"SaveFile.txt", "not a save!"}, {"SaveFile.txt.bak", older}},
       "the game plays from this previous copy, one save older",
       false,
       WithMeso(500, 3),
       1},
      {"a damaged save file alone",
       {{"SaveFile.txt", "not a save!"}},
       "is damaged",
       true,
       fresh,
       1},
      {"a save file that is a link",
       {{"SaveFile.txt", "->elsewhere"}, {"SaveFile.txt.bak", older}},
       "cannot be read",
       false,
       WithMeso(500, 3),
       1},
      {"nothing at all", {}, "no save file at", true, fresh, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir data;
    const std::string saves = data.path() + "/Saves/";
    fs::create_directories(saves);
    // A valid save outside Saves/, where the link case points. Following the link would give 999
    // and 9 instead of the previous copy's 500 and 3.
    WriteFile(data.path() + "/elsewhere", game::EncodeSave(WithMeso(999, 9)));
    for (const auto& [name, text] : c.files) {
      if (text.starts_with("->"))
        fs::create_symlink(data.path() + "/" + text.substr(2), saves + name);
      else
        WriteFile(saves + name, text);
    }
    // Taken after the case's files are in place and compared before the game starts below, so a
    // difference can only come from showing.
    const auto before = Listing(saves);

    testing_support::ChildProcess show({TOVI_BINARY, "--data-dir", data.path(), "save", "show"});
    // The output is read to its end before Wait, since a child blocked on a full pipe would never
    // exit.
    std::string said, line;
    while (show.ReadLine(line)) said += line + "\n";
    EXPECT_EQ(show.Wait(), c.exitCode) << said;
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
    EXPECT_EQ(said.find("afresh") != std::string::npos, c.fresh) << said;
    EXPECT_EQ(Listing(saves), before) << "showing changed a file";
    // The values it prints, one "  key value" line each.
    game::SaveRecord shown = fresh;
    std::istringstream lines(said);
    int values = 0;
    for (std::string row; std::getline(lines, row);) {
      std::istringstream fields(row);
      std::string key;
      std::int32_t value = 0;
      // Only an indented row with a word and then an integer counts: "  meso 1500" sets meso to
      // 1500, while a sentence fails at one of the two reads and is skipped.
      if (!row.starts_with("  ") || !(fields >> key >> value)) continue;
      shown[key] = value;
      ++values;
    }
    // The record starts out fresh, so a field that was not printed could still compare equal
    // below; the count catches that.
    EXPECT_EQ(values, c.fresh ? 0 : static_cast<int>(game::kSaveFieldCount)) << said;
    EXPECT_EQ(shown, c.starts) << said;

    testing_support::Drive game(data.path());
    // Each field is then overwritten with what the running game reports: meso and hint from its
    // reply, the others from its counters.
    game::SaveRecord started = fresh;
    started.meso = game.Reply()["meso"];
    started.hint = game.Reply()["hint"];
    for (const auto& field : game::SaveFields())
      if (field.key != "meso" && field.key != "hint")
        started[field.key] = game.Counter(std::string(field.key));
    EXPECT_EQ(started, c.starts) << "the game started otherwise than save show said";
  }
}

}  // namespace
