#include "game/state/save_files.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace game {
namespace {

// One file of the pair as a load found it; `problem` is empty when it holds a usable save.
struct FoundFile {
  std::string path;
  bool present = false;
  bool readable = false;
  std::string text;
  std::string problem;
  SaveRecord record;
};

FoundFile Examine(engine::FileSystem& fs, const std::string& path) {
  FoundFile file;
  file.path = path;
  if (!fs.Exists(path)) {
    file.problem = "the file is missing";
    return file;
  }
  file.present = true;
  if (engine::Status read = fs.ReadAll(path, file.text, kMaxSaveFileBytes); !read) {
    file.problem = read.error;
    return file;
  }
  file.readable = true;
  file.problem = DecodeSave(file.text, file.record);
  return file;
}

// Describes a file that cannot be used and puts its bytes where no later save overwrites them,
// so that a person can still mend it. Returns whether the bytes are safe.
bool KeepAside(engine::FileSystem& fs, const FoundFile& file, std::string& description) {
  description = file.path + ": " + file.problem;
  if (!file.present) return true;
  const std::string kept = DamagedCopyPath(file.path);
  if (!file.readable) {
    // What could not be read (an I/O error, a file too long, a link) moves aside by its name:
    // no byte of it is read or written, and a link moves as a link.
    if (engine::Status moved = fs.Rename(file.path, kept); !moved) {
      description += "; could not move it aside: " + moved.error;
      return false;
    }
    description += "; moved it unread to " + kept;
    return true;
  }
  if (engine::Status copied = engine::ReplaceFileAtomically(fs, kept, file.text); !copied) {
    description += "; could not keep a copy: " + copied.error;
    return false;
  }
  description += "; kept a copy at " + kept;
  return true;
}

// Only this process saves in the data directory (the program holds its lock), so every
// temporary file of ours there is left over. Removing a name never follows a link.
void RemoveStrayTemporaries(engine::FileSystem& fs, engine::Log& log, const std::string& path) {
  const std::string previous = PreviousCopyPath(path);
  const std::array<std::string, 4> written{path, previous, DamagedCopyPath(path),
                                           DamagedCopyPath(previous)};
  const std::size_t slash = path.find_last_of('/');
  const std::string directory = slash == std::string::npos ? "." : path.substr(0, slash);
  std::vector<std::string> names = fs.List(directory);
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const bool ours = std::any_of(written.begin(), written.end(), [&](const std::string& file) {
      return engine::IsTemporaryNameOf(name, file.substr(file.find_last_of('/') + 1));
    });
    if (!ours) continue;
    const std::string temporary = directory + "/" + name;
    if (engine::Status removed = fs.Remove(temporary); !removed)
      log.Write("stray temporary file left in place: " + removed.error);
    else
      log.Write("removed " + temporary + ": a save that did not finish left it");
  }
}

// Takes the file now at `path` for the good save it is.
void Remember(engine::FileSystem& fs, std::optional<KnownGoodFile>& known,
              const std::string& path) {
  known.reset();
  if (engine::FileIdentity identity; fs.Identify(path, identity))
    known = KnownGoodFile{path, identity};
}

// Whether the file at `path` is a good save: the one known, unchanged, or else read and decoded.
bool IsGoodSaveFile(engine::FileSystem& fs, std::optional<KnownGoodFile>& known,
                    const std::string& path) {
  if (known && known->path == path) {
    engine::FileIdentity now;
    if (fs.IdentifyOpened(path, now) && now == known->identity) return true;
    known.reset();
  }
  std::string current;
  SaveRecord unused;
  return fs.Exists(path) && fs.ReadAll(path, current, kMaxSaveFileBytes) &&
         DecodeSave(current, unused).empty();
}

}  // namespace

engine::Status WriteSaveFiles(engine::FileSystem& fs, std::optional<KnownGoodFile>& known,
                              const std::string& path, std::string_view text) {
  // Only a good save file may become the previous copy: a damaged one must never replace what
  // may be the last good save.
  bool keepCurrent = IsGoodSaveFile(fs, known, path);
  // From here until the save is whole, the file at the name is not known to be good.
  known.reset();
  std::string temporary;
  if (engine::Status written = engine::WriteSyncedTemporary(fs, path, text, temporary); !written)
    return written;
  // The current file becomes the previous copy by its name alone: its bytes were synced when it
  // was written. Until the new save takes its place the save file is missing, and a load then
  // takes the previous copy, so one of the two always holds a whole save.
  if (keepCurrent) {
    if (engine::Status kept = fs.Rename(path, PreviousCopyPath(path)); !kept) {
      if (engine::Status removed = fs.Remove(temporary); !removed)
        kept.error += "; " + removed.error;
      return kept;
    }
  }
  engine::Status committed = engine::CommitTemporary(fs, temporary, path);
  // A directory that could not be synced leaves the renames' fate open: the next save reads.
  if (committed) Remember(fs, known, path);
  return committed;
}

SaveFileRead ReadSaveFiles(engine::FileSystem& fs, engine::Log& log,
                           std::optional<KnownGoodFile>& known, const std::string& path) {
  RemoveStrayTemporaries(fs, log, path);
  SaveFileRead result;
  known.reset();
  FoundFile main = Examine(fs, path);
  if (main.problem.empty()) {
    Remember(fs, known, path);
    result.found = SaveFileFound::Good;
    result.record = main.record;
    return result;
  }
  // A save never leaves the save file missing once a previous copy exists (the rename replaces
  // it in one step), so a missing save file beside a previous copy is a loss, not a first start.
  FoundFile previous = Examine(fs, PreviousCopyPath(path));
  if (!main.present && !previous.present) return result;

  std::string mainDescription;
  result.damageKept = KeepAside(fs, main, mainDescription);
  if (previous.problem.empty()) {
    log.Write("load recovered from " + previous.path + ": " + mainDescription);
    result.found = SaveFileFound::Recovered;
    result.record = previous.record;
    return result;
  }
  std::string line = "load failed: " + mainDescription;
  if (previous.present) {
    std::string previousDescription;
    if (!KeepAside(fs, previous, previousDescription)) result.damageKept = false;
    line += "; previous copy " + previousDescription;
  }
  log.Write(line);
  result.found = SaveFileFound::Unusable;
  return result;
}

}  // namespace game
