#include "game/state/save_machine.h"

#include <cerrno>
#include <cstring>

#include "engine/engine.h"
#include "game/state/save_files.h"
#include "game/state/save_n_load.h"

namespace game {
namespace {

// The reason a player reads: no path, no temporary file, what it means for them.
std::string ForThePlayer(const engine::Status& failed) {
  switch (failed.code) {
    case ENOSPC:
    case EDQUOT:
      return "the disk is full";
    case EROFS:
      return "the disk is read-only";
    case EACCES:
    case EPERM:
      return "the game may not write to its save folder";
    case ENOENT:
      return "the save folder is missing";
    case ENOTDIR:
    case ELOOP:
      return "the save folder is a link or a file, not a folder";
    case EIO:
      return "the disk reported an error";
    case EFBIG:
      return "the file is larger than the system allows";
    case 0:
      return "the save could not be written";
    default:
      return std::strerror(failed.code);
  }
}

std::string MainPath(engine::Engine& engine) {
  return SaveFilePath(engine.app().dataDirectory, kSaveFileName);
}

// Keeps the bytes of a damaged or unread file that a load met aside, before any save could
// replace it; what the log says of it is added to `line`. Whether they are safe; then `kept`
// holds the identity of the file at the name, as the second name left it (a link changes a
// file's change time).
bool KeepMetFileAside(engine::FileSystem& fs, const engine::Directory& saves, engine::Log& log,
                      const ExaminedFile& file, std::string& line,
                      std::optional<engine::FileIdentity>* keptIdentity = nullptr) {
  const bool read = file.found == ExaminedFile::Found::Damaged;
  std::string kept;
  bool moved = false;
  engine::Status done =
      KeepAside(fs, saves, log, file.name, read ? KeptKind::Damaged : KeptKind::Unread,
                read ? &file.text : nullptr, kept, moved);
  if (!done) {
    line += "; could not keep it aside: " + done.error;
    return false;
  }
  const std::string at = engine::PathOf(fs.dataDirectory(), saves, kept);
  line += read ? "; kept a copy at " + at : "; set it aside unread as " + at;
  if (keptIdentity) {
    keptIdentity->reset();
    if (engine::FileIdentity identity; fs.Identify(saves, file.name, identity))
      *keptIdentity = identity;
  }
  return true;
}

}  // namespace

const char* OnDiskName(OnDisk disk) {
  switch (disk) {
    case OnDisk::NotRead:
      return "not read";
    case OnDisk::Current:
      return "current";
    case OnDisk::Missing:
      return "missing";
    case OnDisk::Damaged:
      return "damaged";
    case OnDisk::Unreadable:
      return "unreadable";
  }
  return "?";
}

bool SaveFileMachine::Save(engine::Engine& engine, const SaveRecord& record) {
  if (disk_ == OnDisk::NotRead) {
    // Saves refused this way leave nothing unsaved behind: the load that must come first
    // replaces the state anyway, as a load of the rules does.
    engine.log().Write("save refused: " + MainPath(engine) +
                       " has not been read in this process, and saving now would replace the "
                       "stored progress");
    engine.Notify(kSaveFailedNotice + std::string("the save file has not been read yet"));
    return false;
  }
  if (engine::Status written =
          WriteSaveFiles(engine.files(), engine.log(), marks_, EncodeSave(record));
      !written) {
    unsaved_ = true;
    engine.log().Write("save failed: " + written.error);
    engine.Notify(kSaveFailedNotice + ForThePlayer(written));
    return false;
  }
  disk_ = OnDisk::Current;
  unsaved_ = false;
  engine.log().Write("저장");
  return true;
}

bool SaveFileMachine::Load(engine::Engine& engine, const SaveRecord& inMemory, SaveRecord& loaded) {
  // Memory is newer than the file: the file may replace the state only once it holds it.
  if (unsaved_ && !Save(engine, inMemory)) {
    engine.log().Write("load skipped: " + MainPath(engine) +
                       " lacks progress that could not be saved; the state in memory stays");
    return false;
  }
  const bool atStart = disk_ == OnDisk::NotRead;
  engine::OpenedDirectory opened(engine.files(), kSaveDirectoryName);
  if (!opened.status()) {
    // No save directory: no save file, as on a first start.
    if (opened.status().code == ENOENT) {
      disk_ = OnDisk::Missing;
      marks_.good.reset();
      return false;
    }
    disk_ = OnDisk::Unreadable;
    marks_.good.reset();
    engine.log().Write("load failed: " + opened.status().error + "; the state in memory stays");
    if (atStart) engine.Notify("The save file could not be read: playing from a fresh start");
    return false;
  }
  RemoveStrayTemporaries(engine.files(), opened.get(), engine.log());
  return atStart ? Start(engine, opened.get(), loaded) : DuringPlay(engine, opened.get(), loaded);
}

bool SaveFileMachine::Start(engine::Engine& engine, const engine::Directory& saves,
                            SaveRecord& loaded) {
  engine::FileSystem& fs = engine.files();
  StartFinding finding = FindAtStart(fs, saves);
  const ExaminedFile& main = finding.main;
  marks_ = {};
  using Found = ExaminedFile::Found;
  switch (main.found) {
    case Found::Good:
      return TakeGood(main, loaded);
    case Found::Missing:
      // A save never leaves the save file missing: no file is a first start or a file the
      // player removed, and either way the game starts afresh, whatever copies lie beside.
      disk_ = OnDisk::Missing;
      return false;
    case Found::Damaged:
      disk_ = OnDisk::Damaged;
      break;
    case Found::Unreadable:
      disk_ = OnDisk::Unreadable;
      break;
  }
  // Nothing has been loaded yet, so the previous copy is the best there is.
  std::string line = main.path + ": " + main.problem;
  if (main.found == Found::Damaged) {
    KeepMetFileAside(fs, saves, engine.log(), main, line, &marks_.keptAside);
  } else {
    line += "; the next save sets it aside unread before it writes";
  }
  const ExaminedFile& previous = *finding.previous;
  const std::string what = main.found == Found::Damaged ? "The save file was damaged"
                                                        : "The save file could not be read";
  if (const ExaminedFile* source = finding.source()) {
    engine.log().Write("load recovered from " + previous.path + ": " + line);
    engine.Notify(what + ": playing from the previous copy, one save older");
    loaded = source->record;
    return true;
  }
  if (previous.found != Found::Missing) {
    line += "; previous copy " + previous.path + ": " + previous.problem;
    KeepMetFileAside(fs, saves, engine.log(), previous, line);
  }
  engine.log().Write("load failed: " + line);
  engine.Notify(what + ": playing from a fresh start");
  return false;
}

bool SaveFileMachine::TakeGood(const ExaminedFile& file, SaveRecord& loaded) {
  disk_ = OnDisk::Current;
  if (file.identity) marks_.good = KnownSaveFile{*file.identity, file.text};
  loaded = file.record;
  return true;
}

bool SaveFileMachine::DuringPlay(engine::Engine& engine, const engine::Directory& saves,
                                 SaveRecord& loaded) {
  engine::FileSystem& fs = engine.files();
  ExaminedFile main = ExamineSaveFile(fs, saves, kSaveFileName);
  marks_.good.reset();
  using Found = ExaminedFile::Found;
  switch (main.found) {
    case Found::Good:
      marks_.keptAside.reset();
      return TakeGood(main, loaded);
    case Found::Missing:
      // The rules' own case: the state keeps its values and the next save creates the file.
      disk_ = OnDisk::Missing;
      return false;
    case Found::Damaged: {
      // Not the previous copy: what the player has seen since is newer than it. The state stays
      // and the next save writes it.
      disk_ = OnDisk::Damaged;
      std::string line = "load failed: " + main.path + ": " + main.problem;
      if (marks_.keptAside && main.identity && *marks_.keptAside == *main.identity) {
        line += "; its copy is kept already";
      } else {
        KeepMetFileAside(fs, saves, engine.log(), main, line, &marks_.keptAside);
      }
      engine.log().Write(line + "; the state in memory stays");
      return false;
    }
    case Found::Unreadable:
      disk_ = OnDisk::Unreadable;
      engine.log().Write("load failed: " + main.path + ": " + main.problem +
                         "; the state in memory stays, and the next save sets the file aside "
                         "unread before it writes");
      return false;
  }
  return false;
}

}  // namespace game
