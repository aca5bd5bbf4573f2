// Every truncation and every single-byte change of a real save file: each is refused with one
// log line and no change at all, or loaded whole as a record that differs from the saved one
// only in the one or two fields the changed byte reaches; never a partly applied state.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "faulty_file_system.h"
#include "game_process.h"
#include "support/game_fixture.h"

namespace {

// A save file whose eighteen values all differ, with one to ten digits, some negative.
game::SaveRecord Saved() {
  constexpr std::int32_t kValues[] = {INT32_MIN, INT32_MAX, 1,      -1,       20,       -300,
                                      4000,      -50000,    600000, -7000000, 80000000, -900000000,
                                      0,         5,         -66,    777,      -8888,    99999};
  game::SaveRecord record;
  for (std::size_t i = 0; i < game::SaveFields().size(); ++i) record.At(i) = kValues[i];
  return record;
}

// A state no file holds: after a refused load every field must still hold this.
game::SaveRecord Untouched() {
  game::SaveRecord record;
  std::int32_t value = -7001;
  for (std::size_t i = 0; i < game::kSaveFieldCount; ++i) record.At(i) = value--;
  return record;
}

int FieldsDiffering(const game::SaveRecord& a, const game::SaveRecord& b) {
  int differing = 0;
  for (std::size_t i = 0; i < game::kSaveFieldCount; ++i) differing += a.At(i) != b.At(i);
  return differing;
}

// The checks of one changed file at the level of the codec; returns whether it decoded.
bool CheckDecode(const std::string& text) {
  game::SaveRecord record = Untouched();
  std::string why = game::DecodeSave(text, record);
  if (!why.empty()) {
    EXPECT_EQ(record, Untouched()) << "a refused file changed the record";
    return false;
  }
  EXPECT_LE(FieldsDiffering(record, Saved()), 2);
  game::SaveRecord again;
  EXPECT_EQ(game::DecodeSave(game::EncodeSave(record), again), "");
  EXPECT_EQ(again, record);
  return true;
}

std::vector<std::string> Truncations(const std::string& text) {
  std::vector<std::string> cut;
  for (std::size_t length = 0; length < text.size(); ++length)
    cut.push_back(text.substr(0, length));
  return cut;
}

TEST(DamagedSaveTest, EveryTruncationIsRefused) {
  for (const auto& text : Truncations(game::EncodeSave(Saved()))) {
    SCOPED_TRACE("length " + std::to_string(text.size()));
    EXPECT_FALSE(CheckDecode(text));
  }
}

TEST(DamagedSaveTest, EverySingleByteChangeIsRefusedOrDecodedWhole) {
  const std::string text = game::EncodeSave(Saved());
  long decoded = 0, refused = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    for (int byte = 0; byte < 256; ++byte) {
      if (static_cast<char>(byte) == text[at]) continue;
      std::string changed = text;
      changed[at] = static_cast<char>(byte);
      SCOPED_TRACE("byte " + std::to_string(at) + " set to " + std::to_string(byte));
      (CheckDecode(changed) ? decoded : refused)++;
      if (::testing::Test::HasFailure()) return;
    }
  }
  std::printf("%zu bytes x 255 changes: %ld refused, %ld decoded whole\n", text.size(), refused,
              decoded);
}

// Saving over a damaged file whose bytes could not be kept elsewhere would destroy them: saves
// stay refused until a load has kept them.
TEST(DamagedSaveTest, ADamagedFileNotYetKeptAsideIsNotSavedOver) {
  testing_support::TempDir data;
  auto fs = std::make_unique<robust::FaultyFileSystem>();
  auto& faulty = *fs;
  robust::GameProcess game(data.path(), std::move(fs));
  const std::string path = game.saver().path(), kept = game::DamagedCopyPath(path);
  testing_support::WriteFile(path, "not a save!");

  faulty.Arm("OpenForWrite SaveFile.txt.damaged.tmp", robust::FaultyFileSystem::Fault::Fail);
  game.saver().LoadData();
  // The temporary file's name has a random part between the name and ".tmp".
  EXPECT_THAT(
      game.TakeLog(),
      ::testing::ElementsAre(::testing::AllOf(
          ::testing::StartsWith("load failed: " + path +
                                ": the text is not Base64; could not keep a copy: " + kept + "."),
          ::testing::EndsWith(".tmp: injected failure"))));
  game.saver().SaveData();
  auto log = game.TakeLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].rfind("save refused: ", 0), 0u) << log[0];
  EXPECT_EQ(testing_support::ReadFile(path), "not a save!");

  game.saver().LoadData();
  EXPECT_EQ(game.TakeLog(),
            std::vector<std::string>{"load failed: " + path +
                                     ": the text is not Base64; kept a copy at " + kept});
  game.saver().SaveData();
  EXPECT_EQ(game.TakeLog(), std::vector<std::string>{"저장"});
  EXPECT_EQ(testing_support::ReadFile(kept), "not a save!");
}

// A save file that cannot be read at all (no permission) while its previous copy loads: the
// progress came back, and later saves of the process go through instead of being refused.
TEST(DamagedSaveTest, AnUnreadableSaveFileWhosePreviousCopyLoadedDoesNotBlockSaves) {
  testing_support::TempDir data;
  auto fs = std::make_unique<robust::FaultyFileSystem>();
  auto& faulty = *fs;
  robust::GameProcess game(data.path(), std::move(fs));
  const std::string path = game.saver().path();
  game::SaveRecord previous;
  previous.meso = 4321;
  previous["count"] = 7;
  testing_support::WriteFile(path, game::EncodeSave(previous));
  testing_support::WriteFile(game::PreviousCopyPath(path), game::EncodeSave(previous));

  faulty.Arm("ReadAll SaveFile.txt", robust::FaultyFileSystem::Fault::Fail);
  game.saver().LoadData();
  EXPECT_EQ(game.state().meso, 4321);
  game.TakeLog();
  game.state().meso = 5000;
  game.saver().SaveData();
  EXPECT_EQ(game.TakeLog(), std::vector<std::string>{"저장"});
  game::SaveRecord reread;
  ASSERT_EQ(game::DecodeSave(testing_support::ReadFile(path), reread), "");
  EXPECT_EQ(reread.meso, 5000);
  EXPECT_EQ(reread["count"], 7);
}

// The same files through the game's load, with and without a good previous copy beside them.
class DamagedLoadTest : public ::testing::TestWithParam<bool> {};

TEST_P(DamagedLoadTest, EachChangedFileLoadsWholeOrNotAtAll) {
  const bool withPrevious = GetParam();
  const std::string text = game::EncodeSave(Saved());
  std::vector<std::string> files = Truncations(text);
  for (std::size_t at = 0; at < text.size(); ++at) {
    for (char byte : {'\0', 'A', '/', '=', '\n', '\xff', static_cast<char>(text[at] ^ 0x20)}) {
      if (byte == text[at]) continue;
      files.push_back(text);
      files.back()[at] = byte;
    }
  }
  game::SaveRecord previous = Saved();
  previous["count34"] = 99;

  testing_support::TempDir data;
  robust::GameProcess game(data.path());
  const std::string path = game.saver().path();
  long loaded = 0, recovered = 0, refused = 0;
  for (const auto& file : files) {
    SCOPED_TRACE(::testing::PrintToString(file));
    testing_support::WriteFile(path, file);
    if (withPrevious)
      testing_support::WriteFile(game::PreviousCopyPath(path), game::EncodeSave(previous));
    game::ApplyState(Untouched(), game.state());
    game.state().saveFileLoaded = false;
    const game::SaveRecord recordBefore = game.saver().savedata();
    game.TakeLog();

    game.saver().LoadData();

    auto log = game.TakeLog();
    game::SaveRecord expected;
    const bool decodes = game::DecodeSave(file, expected).empty();
    if (decodes) {
      ++loaded;
      ASSERT_EQ(log, std::vector<std::string>{"로드"});
      EXPECT_EQ(game::CaptureState(game.state()), expected);
      EXPECT_LE(FieldsDiffering(expected, Saved()), 2);
    } else if (withPrevious) {
      ++recovered;
      ASSERT_EQ(log.size(), 2u);
      EXPECT_EQ(log[0].rfind(
                    "load recovered from " + game::PreviousCopyPath(path) + ": " + path + ": ", 0),
                0u)
          << log[0];
      EXPECT_EQ(log[1], "로드");
      EXPECT_EQ(game::CaptureState(game.state()), previous);
      EXPECT_EQ(testing_support::ReadFile(game::DamagedCopyPath(path)), file);
    } else {
      ++refused;
      ASSERT_EQ(log.size(), 1u);
      EXPECT_EQ(log[0].rfind("load failed: " + path + ": ", 0), 0u) << log[0];
      EXPECT_EQ(game::CaptureState(game.state()), Untouched())
          << "a refused load changed the state";
      EXPECT_EQ(game.saver().savedata(), recordBefore);
      EXPECT_EQ(testing_support::ReadFile(game::DamagedCopyPath(path)), file);
    }
    EXPECT_EQ(game.saver().savedata(),
              decodes || withPrevious ? game::CaptureState(game.state()) : recordBefore);
    EXPECT_TRUE(game.state().saveFileLoaded) << "saves stay refused after this load";
    if (::testing::Test::HasFailure()) return;
  }
  std::printf("%zu changed files: %ld loaded, %ld recovered from the previous copy, %ld refused\n",
              files.size(), loaded, recovered, refused);
}

INSTANTIATE_TEST_SUITE_P(PreviousCopy, DamagedLoadTest, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "Beside" : "None"; });

}  // namespace
