// The save file's state machine: what is on disk at the save file's name against whether the
// game holds progress that the file lacks. Every save and every load of the game is an event of
// this machine, and save_machine.cpp alone decides what each does (docs/robustness.md draws the
// whole table). It never takes back progress the player has seen, and it never writes over a
// file whose bytes it has neither read nor kept aside.
#pragma once

#include <optional>
#include <string>

#include "engine/files.h"

namespace engine {
class Engine;
}

namespace game {

struct ExaminedFile;
struct SaveRecord;

// What the game knows is at the save file's name.
enum class OnDisk {
  NotRead,     // nothing looked at in this process: a save now would replace unseen progress
  Current,     // a good save, the one the game last read or wrote
  Missing,     // no file: a first start, or the player removed it
  Damaged,     // a file that reads but does not decode; a copy of its bytes is kept aside
  Unreadable,  // a file that could not be read; a save sets it aside unread before it writes
};
const char* OnDiskName(OnDisk disk);

// The save file that a save knows as good without reading it: while the file at the name keeps
// this identity (inode, size, times), it is that save, with these bytes.
struct KnownSaveFile {
  engine::FileIdentity identity;
  std::string text;
};
// What the saves keep in mind between calls.
struct SaveFileMarks {
  std::optional<KnownSaveFile> good;
  // The file at the name whose bytes are kept aside already: saving over it needs no new copy.
  std::optional<engine::FileIdentity> keptAside;
};

// What the player reads when a save failed or was refused; the reason follows.
inline constexpr const char* kSaveFailedNotice = "Progress could not be saved: ";

class SaveFileMachine {
 public:
  OnDisk disk() const { return disk_; }
  // Whether memory holds progress that the file lacks: a save failed since the file last took
  // the state, so a load must not replace the state with the file.
  bool unsaved() const { return unsaved_; }

  // A save of `record`, the state's saved part. True once it is on disk whole ("저장"); a
  // failure is logged and told to the player.
  bool Save(engine::Engine& engine, const SaveRecord& record);
  // A load, with `inMemory` the state's saved part now. True when the state must take `loaded`;
  // false when it stays as it is.
  bool Load(engine::Engine& engine, const SaveRecord& inMemory, SaveRecord& loaded);

 private:
  bool Start(engine::Engine& engine, const engine::Directory& saves, SaveRecord& loaded);
  bool DuringPlay(engine::Engine& engine, const engine::Directory& saves, SaveRecord& loaded);
  // A good save file read, at start or in play: it is the file on disk and the state takes it.
  bool TakeGood(const ExaminedFile& file, SaveRecord& loaded);

  OnDisk disk_ = OnDisk::NotRead;
  bool unsaved_ = false;
  SaveFileMarks marks_;
};

}  // namespace game
