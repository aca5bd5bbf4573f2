// The save file and its companions on disk, in the directory `Saves` of the data directory:
// SaveFile.txt, its previous copy SaveFile.txt.bak, and the copies of damaged or unread files
// kept aside. These are the actions of the save file's state machine (save_machine.h), which
// decides when each runs: reading the files, writing a save, keeping a file aside.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/files.h"
#include "engine/log.h"
#include "game/state/save_machine.h"
#include "game/state/save_n_load.h"

namespace game {

// A save is about 300 bytes; a file a hundred times longer than any save with white space is
// not one, and is kept aside without being read whole.
inline constexpr std::size_t kMaxSaveFileBytes = 64 * 1024;

inline constexpr const char* kSaveDirectoryName = "Saves";
inline constexpr const char* kSaveFileName = "SaveFile.txt";
inline constexpr const char* kPreviousCopyName = "SaveFile.txt.bak";
// A read that fails with an I/O error is tried this many times before the file counts as
// unreadable.
inline constexpr int kReadAttempts = 3;
// The copies kept aside of each kind; a new one beyond these removes the oldest.
inline constexpr std::size_t kKeptCopies = 5;

// The path a person reads for the file `name` of the save directory: every message forms it
// here.
std::string SaveFilePath(const std::string& dataDirectory, std::string_view name);

// Why a file is kept aside, which its name says: "SaveFile.txt.damaged-<time>" holds the bytes
// of a file that was read and did not decode, "SaveFile.txt.unread-<time>" a file that could not
// be read, set aside by a second name without a byte of it read.
enum class KeptKind { Damaged, Unread };
// The start of the kept copies' names of the file `name` ("SaveFile.txt.damaged-").
std::string KeptPrefix(const std::string& name, KeptKind kind);

// One file as a read found it.
struct ExaminedFile {
  enum class Found {
    Missing,
    Good,
    Damaged,     // read whole, and not a save
    Unreadable,  // there, but not read: an I/O error that stayed, a link, not a file, too long
  };
  std::string name;  // in the save directory
  std::string path;  // for messages
  Found found = Found::Missing;
  std::string text;                              // Good and Damaged: the bytes read
  SaveRecord record;                             // Good
  std::string problem;                           // why it is not a save, for the log
  int attempts = 0;                              // the reads it took
  std::optional<engine::FileIdentity> identity;  // of the name, when it is a regular file
};

// Reads `name`, trying a read that fails with an I/O error again, up to kReadAttempts times.
ExaminedFile ExamineSaveFile(engine::FileSystem& fs, const engine::Directory& saves,
                             const std::string& name);

// What a start of the game finds: the save file, and its previous copy when the save file
// cannot be loaded. A missing save file means a first start or a file the player removed: the
// previous copy is then not looked at, since a save never leaves the save file missing.
struct StartFinding {
  ExaminedFile main;
  std::optional<ExaminedFile> previous;
  // The file the game plays from: &main, &*previous, or nullptr for a fresh start.
  const ExaminedFile* source() const;
};
StartFinding FindAtStart(engine::FileSystem& fs, const engine::Directory& saves);

// Removes the temporary files that an interrupted save left. Removing a name never follows a
// link, and only this process saves there (the program holds the data directory's lock).
void RemoveStrayTemporaries(engine::FileSystem& fs, const engine::Directory& saves,
                            engine::Log& log);

// Puts the file `name` aside under a name of its own with the time: a file that was read as a
// copy of its `bytes`, a file of its own; one that was not read (`bytes` null) by a second name,
// a hard link, which reads none of it, or where there are none by a rename (`moved` then says
// that `name` is gone). Removes the oldest copies of the kind beyond kKeptCopies. The kept name
// in `kept`.
engine::Status KeepAside(engine::FileSystem& fs, const engine::Directory& saves, engine::Log& log,
                         const std::string& name, KeptKind kind, const std::string* bytes,
                         std::string& kept, bool& moved);

// One save of `text`: the file at the name becomes the previous copy if it is a good save, and
// is kept aside first if it is anything else; then the new file, written and synced beside it,
// is renamed over it, so that the save file is never missing. Stops at the first failure; the
// save file then still holds what it held before.
engine::Status WriteSaveFiles(engine::FileSystem& fs, engine::Log& log, SaveFileMarks& marks,
                              std::string_view text);

}  // namespace game
