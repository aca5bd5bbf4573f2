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

// Saving over a damaged file whose bytes could not be kept elsewhere would destroy them: the
// save keeps them aside itself first, and fails while it cannot, the file left as it was.
TEST(DamagedSaveTest, ADamagedFileIsNeverSavedOverBeforeItIsKeptAside) {
  testing_support::TempDir data;
  auto fs = std::make_unique<robust::FaultyFileSystem>();
  auto& faulty = *fs;
  robust::GameProcess game(data.path(), std::move(fs));
  const std::string path = game.saver().path();
  testing_support::WriteFile(path, "not a save!");

  faulty.Break("OpenForWrite SaveFile.txt.damaged-T.tmp", ENOSPC);
  game.saver().LoadData();
  EXPECT_THAT(game.TakeLog(),
              ::testing::ElementsAre(::testing::AllOf(
                  ::testing::StartsWith("load failed: " + path +
                                        ": the text is not Base64; could not keep it aside: "),
                  ::testing::HasSubstr("injected failure: No space left on device"))));
  game.state().meso = 1234;
  game.saver().SaveData();
  auto log = game.TakeLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].rfind("save failed: ", 0), 0u) << log[0];
  EXPECT_EQ(game.engine().notice(), std::string(game::kSaveFailedNotice) + "the disk is full");
  EXPECT_EQ(testing_support::ReadFile(path), "not a save!");
  EXPECT_TRUE(testing_support::KeptCopies(data.path(), game::KeptKind::Damaged).empty());

  faulty.Mend();
  game.saver().SaveData();
  log = game.TakeLog();
  ASSERT_EQ(log.size(), 2u) << ::testing::PrintToString(log);
  EXPECT_EQ(log[0].rfind("kept " + path + " (the text is not Base64) aside as ", 0), 0u) << log[0];
  EXPECT_EQ(log[1], "저장");
  const auto kept = testing_support::KeptCopies(data.path(), game::KeptKind::Damaged);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(testing_support::ReadFile(kept[0]), "not a save!");
  game::SaveRecord saved;
  ASSERT_EQ(game::DecodeSave(testing_support::ReadFile(path), saved), "");
  EXPECT_EQ(saved.meso, 1234);
}

// A save file that cannot be read at all (no permission) while its previous copy loads: the
// progress came back, and later saves of the process go through, setting the unread file aside
// by a second name first.
TEST(DamagedSaveTest, AnUnreadableSaveFileWhosePreviousCopyLoadedDoesNotBlockSaves) {
  testing_support::TempDir data;
  auto fs = std::make_unique<robust::FaultyFileSystem>();
  auto& faulty = *fs;
  robust::GameProcess game(data.path(), std::move(fs));
  const std::string path = game.saver().path();
  game::SaveRecord previous;
  previous.meso = 4321;
  previous["count"] = 7;
  game::SaveRecord unread = previous;
  unread.meso = 9999;
  testing_support::WriteFile(path, game::EncodeSave(unread));
  testing_support::WriteFile(game::SaveFilePath(data.path(), game::kPreviousCopyName),
                             game::EncodeSave(previous));

  faulty.Break("ReadAll SaveFile.txt", EACCES);
  game.saver().LoadData();
  EXPECT_EQ(game.state().meso, 4321);
  EXPECT_EQ(game.engine().notice(),
            "The save file could not be read: playing from the previous copy, one save older");
  game.TakeLog();
  game.state().meso = 5000;
  game.saver().SaveData();
  auto log = game.TakeLog();
  ASSERT_EQ(log.size(), 2u) << ::testing::PrintToString(log);
  EXPECT_THAT(log[0], ::testing::HasSubstr(" aside as " + path + ".unread-"));
  EXPECT_EQ(log[1], "저장");
  const auto kept = testing_support::KeptCopies(data.path(), game::KeptKind::Unread);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(testing_support::ReadFile(kept[0]), game::EncodeSave(unread)) << "its bytes, unread";
  game::SaveRecord reread;
  ASSERT_EQ(game::DecodeSave(testing_support::ReadFile(path), reread), "");
  EXPECT_EQ(reread.meso, 5000);
  EXPECT_EQ(reread["count"], 7);
}

// The newest damaged copy kept aside in the data directory.
std::string Newest(const std::string& dataDirectory) {
  const auto kept = testing_support::KeptCopies(dataDirectory, game::KeptKind::Damaged);
  EXPECT_FALSE(kept.empty());
  return kept.empty() ? "" : kept.back();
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
      testing_support::WriteFile(game::SaveFilePath(data.path(), game::kPreviousCopyName),
                                 game::EncodeSave(previous));
    for (const auto& kept : testing_support::KeptCopies(data.path(), game::KeptKind::Damaged))
      std::filesystem::remove(kept);
    game::ApplyState(Untouched(), game.state());
    // Each file meets a game that starts: the previous copy counts only then.
    game.state().saveFile = game::SaveFileMachine();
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
      EXPECT_EQ(log[0].rfind("load recovered from " +
                                 game::SaveFilePath(data.path(), game::kPreviousCopyName) + ": " +
                                 path + ": ",
                             0),
                0u)
          << log[0];
      EXPECT_EQ(log[1], "로드");
      EXPECT_EQ(game::CaptureState(game.state()), previous);
      EXPECT_EQ(testing_support::ReadFile(Newest(data.path())), file);
    } else {
      ++refused;
      ASSERT_EQ(log.size(), 1u);
      EXPECT_EQ(log[0].rfind("load failed: " + path + ": ", 0), 0u) << log[0];
      EXPECT_EQ(game::CaptureState(game.state()), Untouched())
          << "a refused load changed the state";
      EXPECT_EQ(game.saver().savedata(), recordBefore);
      EXPECT_EQ(testing_support::ReadFile(Newest(data.path())), file);
    }
    EXPECT_EQ(game.saver().savedata(),
              decodes || withPrevious ? game::CaptureState(game.state()) : recordBefore);
    EXPECT_NE(game.state().saveFile.disk(), game::OnDisk::NotRead)
        << "saves stay refused after this load";
    if (::testing::Test::HasFailure()) return;
  }
  std::printf("%zu changed files: %ld loaded, %ld recovered from the previous copy, %ld refused\n",
              files.size(), loaded, recovered, refused);
}

INSTANTIATE_TEST_SUITE_P(PreviousCopy, DamagedLoadTest, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "Beside" : "None"; });

}  // namespace
