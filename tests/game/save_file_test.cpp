// The save file: its exact format, the copy by name, damaged files, and the rule that nothing
// is saved before the file has been read.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/codec.h"
#include "support/game_fixture.h"

namespace {

using testing_support::ReadFile;
using testing_support::WriteFile;

// The expected bytes of a save of an untouched state: meso 1000, hint 0 and each counter 1. It is
// compared as text, so a changed key order, an added space or a new initial value breaks the
// comparison.
constexpr const char* kInitialJson =
    R"({"meso":1000,"hint":0,"count":1,"count2":1,"count34":1,"count56":1,"count78":1,)"
    R"("count9":1,"count8":1,"count18":1,"count0":1,"count02":1,"count034":1,"count056":1,)"
    R"("count078":1,"count09":1,"count08":1,"count018":1})";

class SaveFileTest : public testing_support::GameFixture {
 protected:
  // Gives a started save component that has not loaded anything. A test that wants to save must
  // first call LoadData, or have the start-up load run before. The log is emptied so that later
  // checks see only the lines of the test's own calls.
  game::SaveNLoad& Scene() {
    LoadScene("Level", [](engine::Object&) {});
    auto& saver = AddComponent<game::SaveNLoad>(engine_.sceneRoot().AddChild("Save"));
    engine_.Step(0.1f);  // starts it: the save directory is fixed then
    TakeLog();
    return saver;
  }
};

TEST_F(SaveFileTest, FirstStartWithoutFileLoadsNothingThenSaveCreatesIt) {
  auto& saver = Scene();
  // Finding no file still counts as having read it, which is why the save below is let through.
  saver.LoadData();
  EXPECT_TRUE(TakeLog().empty());
  EXPECT_EQ(state_.meso, 1000);
  saver.SaveData();
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"저장"});
  EXPECT_TRUE(std::filesystem::is_regular_file(data_.path() + "/Saves/SaveFile.txt"));
  // One slash between the names, in every message.
  EXPECT_EQ(saver.path(), data_.path() + "/Saves/SaveFile.txt");
}

TEST_F(SaveFileTest, InitialStateSavesAsBase64OfCompactJsonInRecordOrder) {
  auto& saver = Scene();
  saver.LoadData();
  saver.SaveData();
  std::string text = ReadFile(SavePath());
  EXPECT_EQ(text, engine::Base64Encode(kInitialJson));
  EXPECT_EQ(*engine::Base64Decode(text), kInitialJson);
}

// Names such as count8, count18, count08 and count018 are easily confused, so each gets a
// different value and a swap between two of them shows.
TEST_F(SaveFileTest, CountersRoundTripByNameNotPosition) {
  auto& saver = Scene();
  saver.LoadData();
  state_.count8 = 5;
  state_.count18 = 7;
  state_.count08 = 11;
  state_.count018 = 13;
  state_.meso = -42;
  saver.SaveData();
  // Back to the initial values, so what is checked below can only have come from the file.
  state_ = game::GameState();
  saver.LoadData();
  EXPECT_EQ(state_.count8, 5);
  EXPECT_EQ(state_.count18, 7);
  EXPECT_EQ(state_.count08, 11);
  EXPECT_EQ(state_.count018, 13);
  EXPECT_EQ(state_.meso, -42);
  EXPECT_EQ(saver.savedata()["count18"], 7);
  EXPECT_EQ(TakeLog().back(), "로드");
}

TEST_F(SaveFileTest, LoadKeepsTheTimers) {
  auto& saver = Scene();
  saver.LoadData();
  saver.SaveData();
  // Set after the save and absent from the saved record, so a load that reset the timers or
  // replaced the whole state would change them.
  state_.yesanswer = 0.5f;
  state_.nomoney = 0.25f;
  saver.LoadData();
  EXPECT_EQ(state_.yesanswer, 0.5f);
  EXPECT_EQ(state_.nomoney, 0.25f);
}

TEST_F(SaveFileTest, ExtraKeysAreIgnoredAndMissingKeysReadAsZero) {
  auto& saver = Scene();
  // The keys are out of record order and "future" is unknown. A missing key gives 0 and not the
  // initial value: count2 starts at 1 but is 0 after this load.
  WriteFile(SavePath(), engine::Base64Encode(R"({"count9":4,"meso":77,"future":12,"count":3})"));
  saver.LoadData();
  EXPECT_EQ(state_.meso, 77);
  EXPECT_EQ(state_.count, 3);
  EXPECT_EQ(state_.count9, 4);
  EXPECT_EQ(state_.count09, 0);
  EXPECT_EQ(state_.hint, 0);
  EXPECT_EQ(state_.count2, 0);
}

TEST_F(SaveFileTest, ExtremeValuesAreTakenUnchanged) {
  auto& saver = Scene();
  // Both ends of the 32-bit range are valid, and a negative counter is not raised to 0 or 1.
  WriteFile(SavePath(),
            engine::Base64Encode(R"({"meso":-2147483648,"hint":2147483647,"count":-3})"));
  saver.LoadData();
  EXPECT_EQ(state_.meso, INT32_MIN);
  EXPECT_EQ(state_.hint, INT32_MAX);
  EXPECT_EQ(state_.count, -3);
}

// The reason is a part of the log line to look for, not the whole message.
struct DamagedCase {
  const char* name;
  std::string contents;
  const char* reason;
};

TEST_F(SaveFileTest, DamagedFilesAreRefusedWholeAndKeptAside) {
  // The cases fail at successive stages: an empty file, Base64, UTF-8, JSON, then the type and
  // range of a value. The bad padding text has 15 characters, not a multiple of four. The last two
  // numbers lie one step outside the 32-bit range, next to the extremes that a load accepts.
  const DamagedCase cases[] = {
      {"empty", "", "empty"},
      {"not base64", "this is not base64!", "not Base64"},
      {"bad padding", "eyJtZXNvIjo1fQ=", "not Base64"},
      {"not utf-8", engine::Base64Encode("{\"meso\":1,\"x\":\"\xff\xfe\"}"), "not UTF-8"},
      {"not json", engine::Base64Encode("meso=5"), "not JSON"},
      {"json array", engine::Base64Encode("[1,2,3]"), "not an object"},
      {"truncated json", engine::Base64Encode(R"({"meso":5,"hint")"), "not JSON"},
      {"text value", engine::Base64Encode(R"({"meso":"lots"})"), "\"meso\" is not a 32-bit"},
      {"fraction", engine::Base64Encode(R"({"hint":1.5})"), "\"hint\" is not a 32-bit"},
      {"too large", engine::Base64Encode(R"({"count":2147483648})"), "\"count\" is not a 32-bit"},
      {"too small", engine::Base64Encode(R"({"count":-2147483649})"), "\"count\" is not a 32-bit"},
  };
  auto& saver = Scene();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    state_ = game::GameState();
    // Neither value is an initial one, so a refused load that reset the state would show as
    // clearly as one that took part of the file.
    state_.meso = 4321;
    state_.count56 = 9;
    WriteFile(SavePath(), c.contents);
    // Copies kept for earlier rows are removed, so the single copy expected below belongs to this
    // row.
    for (const auto& kept : Kept(game::KeptKind::Damaged)) std::filesystem::remove(kept);
    game::SaveRecord before = saver.savedata();

    saver.LoadData();

    auto log = TakeLog();
    // One line means that the failure is reported without the "로드" line of a successful load.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("load failed: " + saver.path()), std::string::npos) << log[0];
    EXPECT_NE(log[0].find(c.reason), std::string::npos) << log[0];
    EXPECT_EQ(state_.meso, 4321);
    EXPECT_EQ(state_.count56, 9);
    EXPECT_EQ(saver.savedata(), before);
    const auto kept = Kept(game::KeptKind::Damaged);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_NE(log[0].find("kept a copy at " + kept[0]), std::string::npos) << log[0];
    EXPECT_EQ(ReadFile(kept[0]), c.contents);

    // The next save replaces the damaged file with the state in memory.
    saver.SaveData();
    // The load already kept the damaged bytes, so this save has nothing to set aside and logs only
    // its success.
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"저장"});
    game::SaveRecord reread;
    EXPECT_EQ(game::DecodeSave(ReadFile(SavePath()), reread), "");
    EXPECT_EQ(reread.meso, 4321);
    EXPECT_EQ(reread["count56"], 9);
  }
}

// The file holds meso 9999 while memory still holds the initial 1000. Saving without reading first
// would lose the stored progress, so the file must stay byte for byte as it was.
TEST_F(SaveFileTest, SaveBeforeAnyLoadIsRefused) {
  auto& saver = Scene();
  WriteFile(SavePath(), engine::Base64Encode(R"({"meso":9999})"));
  saver.SaveData();
  auto log = TakeLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("save refused"), std::string::npos);
  EXPECT_EQ(ReadFile(SavePath()), engine::Base64Encode(R"({"meso":9999})"));
}

TEST_F(SaveFileTest, StartUpLoadLetsLaterSavesThrough) {
  WriteFile(SavePath(), engine::Base64Encode(R"({"meso":250,"count":22})"));
  // What is known of the file on disk lives in state_.saveFile, not in a save component. The
  // component created afterwards can therefore save without a LoadData of its own.
  game::LoadSaveFileAtStart(engine_);
  EXPECT_EQ(state_.meso, 250);
  EXPECT_EQ(state_.count, 22);
  EXPECT_EQ(state_.saveFile.disk(), game::OnDisk::Current);
  auto& saver = Scene();
  state_.meso = 300;
  saver.SaveData();
  game::SaveRecord reread;
  ASSERT_EQ(game::DecodeSave(ReadFile(SavePath()), reread), "");
  EXPECT_EQ(reread.meso, 300);
  // The count of 22 came from the start-up load and was not touched since, so the save carries
  // loaded values along with the changed meso.
  EXPECT_EQ(reread["count"], 22);
}

TEST_F(SaveFileTest, SaveIntoARemovedDirectoryFailsAndKeepsTheState) {
  auto& saver = Scene();
  saver.LoadData();
  // Removed only after the load, so the save passes the rule about reading first and fails at
  // writing. It reports the failure and does not create the directory again.
  std::filesystem::remove_all(data_.path() + "/Saves");
  state_.meso = 5;
  saver.SaveData();
  auto log = TakeLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("save failed"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(data_.path() + "/Saves"));
  EXPECT_EQ(state_.meso, 5);
}

TEST_F(SaveFileTest, StartCreatesTheSaveDirectoryWithParents) {
  // The directory must be set before Scene, whose step starts the component and fixes the path.
  engine_.SetDataDirectory(data_.path() + "/deeper/still");
  Scene();
  EXPECT_TRUE(std::filesystem::is_directory(data_.path() + "/deeper/still/Saves"));
}

}  // namespace
