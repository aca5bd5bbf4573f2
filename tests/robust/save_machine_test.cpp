// The save file's state machine, transition by transition: what is at the save file's name
// (current, damaged, missing, unreadable) against whether the game holds progress the file lacks
// (a save failed since), and each event (the start, a load during play, a save, on a sound disk
// and on one that refuses every write) with the files, the state, what the game knows and what
// the player is told afterwards.
#include <gtest/gtest.h>

#include <filesystem>

#include "faulty_file_system.h"
#include "game_process.h"
#include "support/game_fixture.h"

namespace {

using robust::FaultyFileSystem;
using OnDisk = game::OnDisk;

// The coins of each save of the story: the previous copy, the file the game starts from, the
// progress the player makes after the start, and the progress of the event's own save.
constexpr std::int32_t kPrevious = 500, kStarted = 600, kProgress = 700, kEventSave = 800;
constexpr std::int32_t kFresh = 1000;
// What SaveFile.txt holds when it is not a save, or is not there.
constexpr std::int32_t kDamagedBytes = -1, kNoFile = -2;

enum class Disk { Current, Damaged, Missing, Unreadable };
enum class Event { Start, Load, LoadOnFailingDisk, Save, SaveOnFailingDisk };

const std::string kDiskFull = std::string(game::kSaveFailedNotice) + "the disk is full";
const std::string kFromPreviousDamaged =
    "The save file was damaged: playing from the previous copy, one save older";
const std::string kFromPreviousUnread =
    "The save file could not be read: playing from the previous copy, one save older";

struct Transition {
  const char* name;
  Disk disk;
  bool unsaved;  // a save failed since the file last took the state
  Event event;
  bool previous;  // for the start: a good previous copy beside the file
  // Afterwards:
  std::int32_t meso;  // in the state
  std::int32_t file;  // in SaveFile.txt, read by the test itself
  int keptDamaged, keptUnread;
  OnDisk knows;
  bool unsavedAfter;
  std::string notice;
};

class SaveMachineTest : public ::testing::Test {
 protected:
  static std::string Encoded(std::int32_t meso) {
    game::SaveRecord record = game::CaptureState(game::GameState());
    record.meso = meso;
    return game::EncodeSave(record);
  }
  static std::int32_t FileIn(const std::string& data) {
    const std::string path = game::SaveFilePath(data, game::kSaveFileName);
    if (!std::filesystem::exists(path)) return kNoFile;
    game::SaveRecord record;
    if (!game::DecodeSave(testing_support::ReadFile(path), record).empty()) return kDamagedBytes;
    return record.meso;
  }
};

TEST_F(SaveMachineTest, EveryTransitionKeepsWhatThePlayerHasSeen) {
  using D = Disk;
  using E = Event;
  const Transition table[] = {
      // The start: nothing has been loaded, so the previous copy is the best there is, except
      // when the save file is missing, which a save never leaves: the player removed it.
      {"start on a good file", D::Current, false, E::Start, true, kStarted, kStarted, 0, 0,
       OnDisk::Current, false, ""},
      {"start on a damaged file", D::Damaged, false, E::Start, true, kPrevious, kDamagedBytes, 1, 0,
       OnDisk::Damaged, false, kFromPreviousDamaged},
      {"start on a missing file", D::Missing, false, E::Start, true, kFresh, kNoFile, 0, 0,
       OnDisk::Missing, false, ""},
      {"start on an unreadable file", D::Unreadable, false, E::Start, true, kPrevious, kStarted, 0,
       0, OnDisk::Unreadable, false, kFromPreviousUnread},
      {"start on a damaged file alone", D::Damaged, false, E::Start, false, kFresh, kDamagedBytes,
       1, 0, OnDisk::Damaged, false, "The save file was damaged: playing from a fresh start"},
      {"start on an unreadable file alone", D::Unreadable, false, E::Start, false, kFresh, kStarted,
       0, 0, OnDisk::Unreadable, false,
       "The save file could not be read: playing from a fresh start"},

      // A load during play takes a good file; anything else leaves the state as it is. With
      // progress the file lacks, it saves first, and is skipped while that fails.
      {"load, current", D::Current, false, E::Load, false, kProgress, kProgress, 0, 0,
       OnDisk::Current, false, ""},
      {"load, current, unsaved: saves first", D::Current, true, E::Load, false, kProgress,
       kProgress, 0, 0, OnDisk::Current, false, ""},
      {"load, damaged: the state stays", D::Damaged, false, E::Load, false, kProgress,
       kDamagedBytes, 1, 0, OnDisk::Damaged, false, ""},
      {"load, damaged, unsaved: saves first", D::Damaged, true, E::Load, false, kProgress,
       kProgress, 1, 0, OnDisk::Current, false, ""},
      {"load, missing: the state stays", D::Missing, false, E::Load, false, kProgress, kNoFile, 0,
       0, OnDisk::Missing, false, ""},
      {"load, missing, unsaved: saves first", D::Missing, true, E::Load, false, kProgress,
       kProgress, 0, 0, OnDisk::Current, false, ""},
      {"load, unreadable: the state stays", D::Unreadable, false, E::Load, false, kProgress,
       kProgress, 0, 0, OnDisk::Unreadable, false, ""},
      {"load, unreadable, unsaved: sets it aside and saves first", D::Unreadable, true, E::Load,
       false, kProgress, kProgress, 0, 1, OnDisk::Unreadable, false, ""},

      {"load on a failing disk, current", D::Current, false, E::LoadOnFailingDisk, false, kProgress,
       kProgress, 0, 0, OnDisk::Current, false, ""},
      {"load on a failing disk, current, unsaved: skipped", D::Current, true, E::LoadOnFailingDisk,
       false, kProgress, kStarted, 0, 0, OnDisk::Current, true, kDiskFull},
      {"load on a failing disk, damaged", D::Damaged, false, E::LoadOnFailingDisk, false, kProgress,
       kDamagedBytes, 1, 0, OnDisk::Damaged, false, ""},
      {"load on a failing disk, damaged, unsaved: skipped", D::Damaged, true, E::LoadOnFailingDisk,
       false, kProgress, kDamagedBytes, 0, 0, OnDisk::Current, true, kDiskFull},
      {"load on a failing disk, missing", D::Missing, false, E::LoadOnFailingDisk, false, kProgress,
       kNoFile, 0, 0, OnDisk::Missing, false, ""},
      {"load on a failing disk, missing, unsaved: skipped", D::Missing, true, E::LoadOnFailingDisk,
       false, kProgress, kNoFile, 0, 0, OnDisk::Current, true, kDiskFull},
      {"load on a failing disk, unreadable", D::Unreadable, false, E::LoadOnFailingDisk, false,
       kProgress, kProgress, 0, 0, OnDisk::Unreadable, false, ""},
      {"load on a failing disk, unreadable, unsaved: skipped", D::Unreadable, true,
       E::LoadOnFailingDisk, false, kProgress, kStarted, 0, 0, OnDisk::Current, true, kDiskFull},

      // A save writes the state over whatever is there, keeping aside what is not a save first.
      {"save, current", D::Current, false, E::Save, false, kEventSave, kEventSave, 0, 0,
       OnDisk::Current, false, ""},
      {"save, current, unsaved", D::Current, true, E::Save, false, kEventSave, kEventSave, 0, 0,
       OnDisk::Current, false, ""},
      {"save, damaged: kept aside first", D::Damaged, false, E::Save, false, kEventSave, kEventSave,
       1, 0, OnDisk::Current, false, ""},
      {"save, damaged, unsaved: kept aside first", D::Damaged, true, E::Save, false, kEventSave,
       kEventSave, 1, 0, OnDisk::Current, false, ""},
      {"save, missing", D::Missing, false, E::Save, false, kEventSave, kEventSave, 0, 0,
       OnDisk::Current, false, ""},
      {"save, missing, unsaved", D::Missing, true, E::Save, false, kEventSave, kEventSave, 0, 0,
       OnDisk::Current, false, ""},
      // The file the last save wrote, by its identity: no read is needed to keep it.
      {"save, unreadable but the one it wrote: it becomes the previous copy", D::Unreadable, false,
       E::Save, false, kEventSave, kEventSave, 0, 0, OnDisk::Current, false, ""},
      {"save, unreadable, unsaved: set aside unread first", D::Unreadable, true, E::Save, false,
       kEventSave, kEventSave, 0, 1, OnDisk::Current, false, ""},

      // A save that fails leaves the file as it was and the state as the player sees it.
      {"save on a failing disk, current", D::Current, false, E::SaveOnFailingDisk, false,
       kEventSave, kProgress, 0, 0, OnDisk::Current, true, kDiskFull},
      {"save on a failing disk, current, unsaved", D::Current, true, E::SaveOnFailingDisk, false,
       kEventSave, kStarted, 0, 0, OnDisk::Current, true, kDiskFull},
      {"save on a failing disk, damaged", D::Damaged, false, E::SaveOnFailingDisk, false,
       kEventSave, kDamagedBytes, 0, 0, OnDisk::Current, true, kDiskFull},
      {"save on a failing disk, damaged, unsaved", D::Damaged, true, E::SaveOnFailingDisk, false,
       kEventSave, kDamagedBytes, 0, 0, OnDisk::Current, true, kDiskFull},
      {"save on a failing disk, missing", D::Missing, false, E::SaveOnFailingDisk, false,
       kEventSave, kNoFile, 0, 0, OnDisk::Current, true, kDiskFull},
      {"save on a failing disk, missing, unsaved", D::Missing, true, E::SaveOnFailingDisk, false,
       kEventSave, kNoFile, 0, 0, OnDisk::Current, true, kDiskFull},
      {"save on a failing disk, unreadable", D::Unreadable, false, E::SaveOnFailingDisk, false,
       kEventSave, kProgress, 0, 0, OnDisk::Current, true, kDiskFull},
      {"save on a failing disk, unreadable, unsaved", D::Unreadable, true, E::SaveOnFailingDisk,
       false, kEventSave, kStarted, 0, 0, OnDisk::Current, true, kDiskFull},
  };
  const std::string failingWrite = "OpenForWrite SaveFile.txt.tmp";
  for (const Transition& t : table) {
    SCOPED_TRACE(t.name);
    testing_support::TempDir data;
    const std::string main = game::SaveFilePath(data.path(), game::kSaveFileName);
    std::filesystem::create_directories(game::SaveFilePath(data.path(), ""));
    if (t.event != Event::Start || t.previous)
      testing_support::WriteFile(game::SaveFilePath(data.path(), game::kPreviousCopyName),
                                 Encoded(kPrevious));
    testing_support::WriteFile(main, Encoded(kStarted));
    auto fs = std::make_unique<FaultyFileSystem>();
    FaultyFileSystem& disk = *fs;
    robust::GameProcess game(data.path(), std::move(fs));
    game::GameState& state = game.state();
    auto put = [&] {
      if (t.disk == Disk::Damaged) testing_support::WriteFile(main, "not a save!");
      if (t.disk == Disk::Missing) std::filesystem::remove(main);
      if (t.disk == Disk::Unreadable) disk.Break("ReadAll SaveFile.txt", EIO);
    };

    if (t.event == Event::Start) {
      put();
      game.saver().LoadData();
    } else {
      game.saver().LoadData();
      ASSERT_EQ(state.meso, kStarted);
      state.meso = kProgress;
      if (t.unsaved) disk.Break(failingWrite, ENOSPC);
      game.saver().SaveData();
      disk.Mend();
      ASSERT_EQ(state.saveFile.unsaved(), t.unsaved);
      put();
      game.engine().Notify("");
      if (t.event == Event::LoadOnFailingDisk || t.event == Event::SaveOnFailingDisk)
        disk.Break(failingWrite, ENOSPC);
      if (t.event == Event::Save || t.event == Event::SaveOnFailingDisk) {
        state.meso = kEventSave;
        game.saver().SaveData();
      } else {
        game.saver().LoadData();
      }
    }

    EXPECT_EQ(state.meso, t.meso);
    EXPECT_EQ(FileIn(data.path()), t.file);
    EXPECT_EQ(testing_support::KeptCopies(data.path(), game::KeptKind::Damaged).size(),
              static_cast<std::size_t>(t.keptDamaged));
    EXPECT_EQ(testing_support::KeptCopies(data.path(), game::KeptKind::Unread).size(),
              static_cast<std::size_t>(t.keptUnread));
    EXPECT_EQ(state.saveFile.disk(), t.knows)
        << "knows " << game::OnDiskName(state.saveFile.disk());
    EXPECT_EQ(state.saveFile.unsaved(), t.unsavedAfter);
    EXPECT_EQ(game.engine().notice(), t.notice);

    // And once the disk is sound again, the next save writes what the player sees.
    disk.Mend();
    game.saver().SaveData();
    EXPECT_EQ(FileIn(data.path()), state.meso);
    EXPECT_FALSE(state.saveFile.unsaved());
  }
}

}  // namespace
