// The previous copy beside the save file: which save it holds after each save, and how the
// first load falls back on it when the save file is damaged or cannot be read (never when it is
// gone: a save never leaves it missing), keeps what is damaged aside, and clears the temporary
// files of an interrupted save.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <regex>

#include "game/state/save_files.h"
#include "support/game_fixture.h"

namespace {

using testing_support::ReadFile;
using testing_support::WriteFile;

game::SaveRecord Record(std::int32_t meso, std::int32_t count56) {
  game::SaveRecord record;
  record.meso = meso;
  record["count56"] = count56;
  return record;
}

class PreviousCopyTest : public testing_support::GameFixture {
 protected:
  game::SaveNLoad& Scene() {
    LoadScene("Level", [](engine::Object&) {});
    auto& saver = AddComponent<game::SaveNLoad>(engine_.sceneRoot().AddChild("Save"));
    engine_.Step(0.1f);
    TakeLog();
    return saver;
  }
  std::string Previous() const { return PreviousPath(); }
  static std::int32_t MesoIn(const std::string& path) {
    game::SaveRecord record;
    EXPECT_EQ(game::DecodeSave(ReadFile(path), record), "") << path;
    return record.meso;
  }
};

TEST_F(PreviousCopyTest, HoldsTheSaveBeforeTheLast) {
  auto& saver = Scene();
  saver.LoadData();
  state_.meso = 1;
  saver.SaveData();
  EXPECT_FALSE(std::filesystem::exists(Previous())) << "the first save has nothing before it";
  for (std::int32_t meso : {2, 3, 4}) {
    state_.meso = meso;
    saver.SaveData();
    EXPECT_EQ(MesoIn(SavePath()), meso);
    EXPECT_EQ(MesoIn(Previous()), meso - 1);
  }
  EXPECT_EQ(TakeLog(), std::vector<std::string>(4, "저장"));
}

TEST_F(PreviousCopyTest, ADamagedSaveFileNeverBecomesThePreviousCopy) {
  auto& saver = Scene();
  WriteFile(SavePath(), "damaged");
  WriteFile(Previous(), game::EncodeSave(Record(70, 2)));
  saver.LoadData();
  state_.meso = 71;
  saver.SaveData();
  EXPECT_EQ(MesoIn(SavePath()), 71);
  EXPECT_EQ(MesoIn(Previous()), 70);
  state_.meso = 72;
  saver.SaveData();
  EXPECT_EQ(MesoIn(Previous()), 71);
}

// A save knows the save file it loaded or wrote from its identity, without reading it again;
// whatever took that file's place since (the file rewritten, replaced, removed or a link put
// there) is read again, and what is not a good save never becomes the previous copy.
TEST_F(PreviousCopyTest, ASaveFileChangedSinceTheLastSaveIsReadAgain) {
  struct Case {
    const char* name;
    void (*change)(const std::string& main);
    bool kept;  // whether what stands at the name becomes the previous copy
  };
  const Case cases[] = {
      {"left alone", [](const std::string&) {}, true},
      {"damaged in place",
       [](const std::string& main) {
         std::FILE* file = std::fopen(main.c_str(), "a");
         ASSERT_TRUE(file);
         std::fputs("!!", file);
         std::fclose(file);
       },
       false},
      {"replaced by a damaged file",
       [](const std::string& main) {
         std::filesystem::remove(main);
         WriteFile(main, "not a save");
       },
       false},
      {"replaced by a link to a good save",
       [](const std::string& main) {
         WriteFile(main + ".elsewhere", game::EncodeSave(Record(9, 9)));
         std::filesystem::remove(main);
         std::filesystem::create_symlink(main + ".elsewhere", main);
       },
       false},
      {"removed", [](const std::string& main) { std::filesystem::remove(main); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(std::filesystem::path(SavePath()).parent_path());
    auto& saver = Scene();
    saver.LoadData();
    state_.meso = 40;
    saver.SaveData();
    state_.meso = 41;
    saver.SaveData();  // the previous copy now holds 40
    c.change(SavePath());
    state_.meso = 42;
    saver.SaveData();
    EXPECT_EQ(MesoIn(SavePath()), 42);
    if (c.kept)
      EXPECT_EQ(MesoIn(Previous()), 41);
    else
      EXPECT_EQ(MesoIn(Previous()), 40) << "what stood at the name became the previous copy";
  }
}

struct MendCase {
  const char* name;
  std::optional<std::string> main;         // the save file's content; none: no file
  std::optional<std::string> previous;     // the previous copy's content
  std::vector<std::string> strays;         // temporary files left by an interrupted save
  std::optional<game::SaveRecord> loaded;  // none: the state and the record stay as they were
  // The log, with M standing for the save file's path and B for the previous copy's.
  std::vector<std::string> log;
};

std::string Expand(std::string line, const std::string& main) {
  for (auto [mark, path] : {std::pair{'B', main + ".bak"}, std::pair{'M', main}}) {
    for (auto at = line.find(std::string("{") + mark + "}"); at != std::string::npos;
         at = line.find(std::string("{") + mark + "}"))
      line.replace(at, 3, path);
  }
  return line;
}

// A kept copy's name ends in the time it was kept; the log lines compare without it.
std::string WithoutTime(const std::string& line) {
  static const std::regex kTime(R"(\.(damaged|unread)-\d{8}T\d{6}\.\d{6}Z(-\d{2})?)");
  return std::regex_replace(line, kTime, ".$1-<time>");
}
std::vector<std::string> WithoutTime(std::vector<std::string> lines) {
  for (auto& line : lines) line = WithoutTime(line);
  return lines;
}

TEST_F(PreviousCopyTest, ALoadFallsBackOnThePreviousCopy) {
  const std::string good = game::EncodeSave(Record(600, 6));
  const std::string older = game::EncodeSave(Record(500, 5));
  const std::string notBase64 = "not a save!";
  const MendCase cases[] = {
      {"a good save file: the previous copy is not looked at",
       good,
       notBase64,
       {},
       Record(600, 6),
       {"로드"}},
      {"a damaged save file: the previous copy is taken",
       notBase64,
       older,
       {},
       Record(500, 5),
       {"load recovered from {B}: {M}: the text is not Base64; kept a copy at "
        "{M}.damaged-<time>",
        "로드"}},
      {"an empty save file counts as damaged",
       "",
       older,
       {},
       Record(500, 5),
       {"load recovered from {B}: {M}: the file is empty; kept a copy at {M}.damaged-<time>",
        "로드"}},
      // A save makes the previous copy by a second name of the save file, which stays in place,
      // so a missing save file was removed: the game starts afresh, as on a first start.
      {"a missing save file beside a previous copy is a fresh start",
       std::nullopt,
       older,
       {},
       std::nullopt,
       {}},
      {"both damaged: nothing is loaded and both are kept",
       notBase64,
       "",
       {},
       std::nullopt,
       {"load failed: {M}: the text is not Base64; kept a copy at {M}.damaged-<time>; previous "
        "copy {B}: the file is empty; kept a copy at {B}.damaged-<time>"}},
      {"no save file and a damaged previous copy: a fresh start, the copy not looked at",
       std::nullopt,
       notBase64,
       {},
       std::nullopt,
       {}},
      {"neither file: a first start", std::nullopt, std::nullopt, {}, std::nullopt, {}},
      {"stray temporary files are removed first, by name order",
       good,
       older,
       {"SaveFile.txt.tmp", "SaveFile.txt.bak.tmp", "SaveFile.txt.damaged.tmp",
        "SaveFile.txt.Zq3xK9pLm2Ab.tmp", "SaveFile.txt.bak.Ab3xK9pLm2Zq.tmp",
        "SaveFile.txt.damaged-20261224T083832.123456Z.Xy3xK9pLm2Ab.tmp"},
       Record(600, 6),
       {"removed {M}.Zq3xK9pLm2Ab.tmp: a save that did not finish left it",
        "removed {B}.Ab3xK9pLm2Zq.tmp: a save that did not finish left it",
        "removed {B}.tmp: a save that did not finish left it",
        "removed {M}.damaged-<time>.Xy3xK9pLm2Ab.tmp: a save that did not finish left it",
        "removed {M}.damaged.tmp: a save that did not finish left it",
        "removed {M}.tmp: a save that did not finish left it", "로드"}},
      {"a save file with a trailing line break is the same save",
       good + "\n",
       older,
       {},
       Record(600, 6),
       {"로드"}},
      {"a save file with CRLF and lines of 76 characters is the same save",
       good.substr(0, 76) + "\r\n" + good.substr(76, 76) + "\r\n" + good.substr(152) + "\r\n",
       older,
       {},
       Record(600, 6),
       {"로드"}},
      {"a save file past the size limit is not read, and the next save sets it aside",
       std::string(game::kMaxSaveFileBytes + 1, 'A'),
       older,
       {},
       Record(500, 5),
       {"load recovered from {B}: {M}: cannot read {M}: longer than the 65536 bytes it may hold; "
        "the next save sets it aside unread before it writes",
        "로드"}},
  };
  auto& saver = Scene();
  const std::string saves = data_.path() + "/Saves/";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(saves);
    std::filesystem::create_directories(saves);
    if (c.main) WriteFile(SavePath(), *c.main);
    if (c.previous) WriteFile(Previous(), *c.previous);
    for (const auto& stray : c.strays) WriteFile(saves + stray, "half a sa");
    state_ = game::GameState();
    state_.meso = 4321;
    const game::SaveRecord stateBefore = game::CaptureState(state_);
    const game::SaveRecord recordBefore = saver.savedata();

    saver.LoadData();

    std::vector<std::string> expectedLog;
    for (const auto& line : c.log) expectedLog.push_back(Expand(line, saver.path()));
    std::vector<std::string> log = TakeLog();
    EXPECT_EQ(WithoutTime(log), expectedLog);
    if (c.loaded) {
      EXPECT_EQ(game::CaptureState(state_), *c.loaded);
      EXPECT_EQ(saver.savedata(), *c.loaded);
    } else {
      EXPECT_EQ(game::CaptureState(state_), stateBefore);
      EXPECT_EQ(saver.savedata(), recordBefore);
    }
    for (const auto& stray : c.strays) EXPECT_FALSE(std::filesystem::exists(saves + stray));

    // Whatever the load found, the next save goes through and writes the state in memory; a file
    // that was not read is set aside by it, and said so.
    state_.count78 = 12;
    saver.SaveData();
    const std::vector<std::string> saveLog = TakeLog();
    ASSERT_FALSE(saveLog.empty());
    EXPECT_EQ(saveLog.back(), "저장");
    log.insert(log.end(), saveLog.begin(), saveLog.end() - 1);
    game::SaveRecord saved;
    ASSERT_EQ(game::DecodeSave(ReadFile(SavePath()), saved), "");
    EXPECT_EQ(saved, game::CaptureState(state_));

    // Every file kept aside is where the log says, byte for byte, and nothing else is.
    for (auto [file, content] : {std::pair{std::string(game::kSaveFileName), c.main},
                                 std::pair{std::string(game::kPreviousCopyName), c.previous}}) {
      for (auto kind : {game::KeptKind::Damaged, game::KeptKind::Unread}) {
        for (const std::string& kept : Kept(kind, file)) {
          SCOPED_TRACE(kept);
          bool said = false;
          for (const auto& line : log) said |= line.find(kept) != std::string::npos;
          EXPECT_TRUE(said) << ::testing::PrintToString(log);
          ASSERT_TRUE(content);
          EXPECT_EQ(ReadFile(kept), *content);
        }
      }
    }
    std::size_t keptSaid = 0;
    for (const auto& line : log)
      keptSaid += line.find("kept a copy at ") != std::string::npos ||
                  line.find(") aside as ") != std::string::npos;
    std::size_t keptThere = 0;
    for (auto kind : {game::KeptKind::Damaged, game::KeptKind::Unread})
      for (const char* file : {game::kSaveFileName, game::kPreviousCopyName})
        keptThere += Kept(kind, file).size();
    EXPECT_GE(keptThere, keptSaid);
  }
}

}  // namespace

namespace {

// Every damaged file a load meets is kept under a name of its own, with the time; past a
// handful, the oldest go.
TEST_F(PreviousCopyTest, EachDamagedFileIsKeptAndOnlyTheNewestFiveStay) {
  auto& saver = Scene();
  std::vector<std::string> damages;
  for (int i = 1; i <= 7; ++i) {
    SCOPED_TRACE(i);
    damages.push_back("damage number " + std::to_string(i));
    WriteFile(SavePath(), damages.back());
    state_ = game::GameState();
    saver.LoadData();
    const std::vector<std::string> kept = Kept(game::KeptKind::Damaged);
    const std::size_t expected = std::min<std::size_t>(damages.size(), game::kKeptCopies);
    ASSERT_EQ(kept.size(), expected);
    // Oldest first by name, and each holds the bytes of its own file.
    for (std::size_t k = 0; k < kept.size(); ++k)
      EXPECT_EQ(ReadFile(kept[k]), damages[damages.size() - expected + k]) << kept[k];
    const std::vector<std::string> log = TakeLog();
    const bool pruned = std::any_of(log.begin(), log.end(), [](const std::string& line) {
      return line.find("only the 5 newest copies of the kind are kept") != std::string::npos;
    });
    EXPECT_EQ(pruned, damages.size() > game::kKeptCopies) << ::testing::PrintToString(log);
  }
}

}  // namespace
