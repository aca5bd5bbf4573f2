#include "game/state/save_files.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <vector>

namespace game {
namespace {

std::string PathIn(engine::FileSystem& fs, const engine::Directory& saves,
                   const std::string& name) {
  return engine::PathOf(fs.dataDirectory(), saves, name);
}

// Errors that a second read may not meet: a busy or failing disk, a full table of files. A link,
// a file that is not regular or one too long stays what it is.
bool WorthRetrying(int code) {
  return code == EIO || code == EAGAIN || code == EINTR || code == ENOMEM || code == ENFILE ||
         code == EMFILE || code == EBUSY;
}

// Whether `name` is a temporary file of ours: of the save file, of its previous copy (made by a
// link or a copy), or of a copy kept aside.
bool IsOurTemporary(const std::string& name) {
  for (const char* file : {kSaveFileName, kPreviousCopyName})
    if (engine::IsTemporaryNameOf(name, file)) return true;
  // The single damaged copy of earlier versions, and its temporary file.
  if (engine::IsTemporaryNameOf(name, std::string(kSaveFileName) + ".damaged") ||
      engine::IsTemporaryNameOf(name, std::string(kPreviousCopyName) + ".damaged"))
    return true;
  for (KeptKind kind : {KeptKind::Damaged, KeptKind::Unread}) {
    for (const char* file : {kSaveFileName, kPreviousCopyName}) {
      const std::string base = KeptPrefix(file, kind);
      if (name.rfind(base, 0) != 0) continue;
      // "<kept name>.<random>.tmp": the kept name is the base and a time.
      const std::size_t end = name.size() >= 17 ? name.size() - 17 : 0;
      if (end > base.size() && engine::IsTemporaryNameOf(name, name.substr(0, end))) return true;
    }
  }
  return false;
}

// Removes the oldest copies of `prefix` beyond kKeptCopies.
void PruneKeptCopies(engine::FileSystem& fs, const engine::Directory& saves, engine::Log& log,
                     const std::string& prefix) {
  std::vector<std::string> names;
  if (!fs.List(saves, names)) return;
  std::vector<std::string> kept;
  for (const std::string& name : names)
    if (name.rfind(prefix, 0) == 0 && !IsOurTemporary(name)) kept.push_back(name);
  if (kept.size() <= kKeptCopies) return;
  // The names end in the time they were kept, which sorts as it reads.
  std::sort(kept.begin(), kept.end());
  for (std::size_t i = 0; i + kKeptCopies < kept.size(); ++i) {
    if (engine::Status removed = fs.Remove(saves, kept[i]); !removed)
      log.Write("old kept copy left in place: " + removed.error);
    else
      log.Write("removed " + PathIn(fs, saves, kept[i]) + ": only the " +
                std::to_string(kKeptCopies) + " newest copies of the kind are kept");
  }
}

// The answers of a file system that has no hard links, or none for this file.
bool NoHardLinks(int code) {
  return code == EMLINK || code == EPERM || code == EXDEV || code == ENOTSUP ||
         code == EOPNOTSUPP || code == ENOSYS;
}

// The previous copy: a second name of the save file (a link, or where there are none a copy of
// its bytes), made beside the old copy and renamed over it, so that the save file never leaves
// its own name.
engine::Status MakePreviousCopy(engine::FileSystem& fs, const engine::Directory& saves,
                                const std::string& bytes) {
  std::string made = engine::TemporaryNameFor(kPreviousCopyName);
  engine::Status second = fs.Link(saves, kSaveFileName, made);
  if (!second && NoHardLinks(second.code))
    second = engine::WriteSyncedTemporary(fs, saves, kPreviousCopyName, bytes, made);
  if (!second) return second;
  engine::Status renamed = fs.Rename(saves, made, kPreviousCopyName);
  if (!renamed) (void)fs.Remove(saves, made);
  return renamed;
}

}  // namespace

std::string SaveFilePath(const std::string& dataDirectory, std::string_view name) {
  return engine::PathOf(dataDirectory, engine::Directory{-1, kSaveDirectoryName}, name);
}

std::string KeptPrefix(const std::string& name, KeptKind kind) {
  return name + (kind == KeptKind::Damaged ? ".damaged-" : ".unread-");
}

ExaminedFile ExamineSaveFile(engine::FileSystem& fs, const engine::Directory& saves,
                             const std::string& name) {
  ExaminedFile file;
  file.name = name;
  file.path = PathIn(fs, saves, name);
  engine::Status read;
  do {
    ++file.attempts;
    read = fs.ReadAll(saves, name, file.text, kMaxSaveFileBytes);
  } while (!read && WorthRetrying(read.code) && file.attempts < kReadAttempts);
  if (engine::FileIdentity identity; fs.Identify(saves, name, identity)) file.identity = identity;
  if (!read && read.code == ENOENT) {
    file.found = ExaminedFile::Found::Missing;
    file.problem = "the file is missing";
    return file;
  }
  if (!read) {
    file.found = ExaminedFile::Found::Unreadable;
    file.problem = read.error;
    if (file.attempts > 1) file.problem += " (" + std::to_string(file.attempts) + " reads)";
    file.text.clear();
    return file;
  }
  if (std::string why = DecodeSave(file.text, file.record); !why.empty()) {
    file.found = ExaminedFile::Found::Damaged;
    file.problem = why;
    return file;
  }
  file.found = ExaminedFile::Found::Good;
  return file;
}

const ExaminedFile* StartFinding::source() const {
  if (main.found == ExaminedFile::Found::Good) return &main;
  if (previous && previous->found == ExaminedFile::Found::Good) return &*previous;
  return nullptr;
}

StartFinding FindAtStart(engine::FileSystem& fs, const engine::Directory& saves) {
  StartFinding finding{ExamineSaveFile(fs, saves, kSaveFileName), std::nullopt};
  const auto found = finding.main.found;
  if (found == ExaminedFile::Found::Damaged || found == ExaminedFile::Found::Unreadable)
    finding.previous = ExamineSaveFile(fs, saves, kPreviousCopyName);
  return finding;
}

void RemoveStrayTemporaries(engine::FileSystem& fs, const engine::Directory& saves,
                            engine::Log& log) {
  std::vector<std::string> names;
  if (!fs.List(saves, names)) return;
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    if (!IsOurTemporary(name)) continue;
    if (engine::Status removed = fs.Remove(saves, name); !removed)
      log.Write("stray temporary file left in place: " + removed.error);
    else
      log.Write("removed " + PathIn(fs, saves, name) + ": a save that did not finish left it");
  }
}

engine::Status KeepAside(engine::FileSystem& fs, const engine::Directory& saves, engine::Log& log,
                         const std::string& name, KeptKind kind, const std::string* bytes,
                         std::string& kept, bool& moved) {
  moved = false;
  // The previous copy's kept copies are named after it: "SaveFile.txt.bak.damaged-<time>".
  const std::string prefix = KeptPrefix(name, kind);
  const std::string stamp = fs.TimeStamp();
  // A file that was read is kept as a file of its own with its bytes, which no later write at the
  // name can reach; one that could not be read gets a second name, which reads none of it.
  std::string copy;
  if (bytes) {
    if (engine::Status written =
            engine::WriteSyncedTemporary(fs, saves, prefix + stamp, *bytes, copy);
        !written)
      return written;
  }
  const std::string& from = bytes ? copy : name;
  engine::Status made;
  // Two copies within one microsecond get a number after the time, of two digits so that the
  // names still sort in the order they were made. A link never replaces a name that is taken.
  for (int n = 1; n <= 99; ++n) {
    kept = prefix + stamp + (n == 1 ? "" : (n < 10 ? "-0" : "-") + std::to_string(n));
    made = fs.Link(saves, from, kept);
    if (made.code != EEXIST) break;
  }
  if (!made && NoHardLinks(made.code)) {
    made = fs.Rename(saves, from, kept);
    moved = made && !bytes;
  }
  if (bytes) (void)fs.Remove(saves, copy);
  if (!made) return made;
  (void)fs.SyncDirectory(saves);
  PruneKeptCopies(fs, saves, log, prefix);
  return made;
}

engine::Status WriteSaveFiles(engine::FileSystem& fs, engine::Log& log, SaveFileMarks& marks,
                              std::string_view text) {
  engine::OpenedDirectory opened(fs, kSaveDirectoryName);
  if (engine::Status failed = opened.status(); !failed) {
    failed.error = SaveFilePath(fs.dataDirectory(), kSaveFileName) + ": " + failed.error;
    return failed;
  }
  const engine::Directory& saves = opened.get();

  // What stands at the name decides what becomes of it: a good save becomes the previous copy,
  // anything else is kept aside first; nothing at the name is replaced unseen.
  std::optional<std::string> previousBytes;  // the good save at the name
  std::optional<ExaminedFile> aside;         // a file to keep aside
  engine::FileIdentity now;
  if (marks.good && fs.IdentifyOpened(saves, kSaveFileName, now) && now == marks.good->identity) {
    previousBytes = marks.good->text;
  } else {
    ExaminedFile main = ExamineSaveFile(fs, saves, kSaveFileName);
    if (main.found == ExaminedFile::Found::Good)
      previousBytes = main.text;
    else if (main.found != ExaminedFile::Found::Missing &&
             !(marks.keptAside && main.identity && *main.identity == *marks.keptAside))
      aside = std::move(main);
  }
  // From here until the save is whole, the file at the name is not known to be good.
  marks.good.reset();

  std::string temporary;
  if (engine::Status written =
          engine::WriteSyncedTemporary(fs, saves, kSaveFileName, text, temporary);
      !written)
    return written;
  auto abandon = [&](engine::Status failed) {
    if (engine::Status removed = fs.Remove(saves, temporary); !removed)
      failed.error += "; " + removed.error;
    return failed;
  };

  if (previousBytes) {
    // The previous copy is a second name of the current file, made beside it and renamed over
    // the old copy: the save file itself never goes missing.
    if (engine::Status copied = MakePreviousCopy(fs, saves, *previousBytes); !copied)
      return abandon(copied);
  }
  std::string kept;
  bool moved = false;
  if (aside) {
    const bool read = aside->found == ExaminedFile::Found::Damaged;
    if (engine::Status keptAside =
            KeepAside(fs, saves, log, kSaveFileName, read ? KeptKind::Damaged : KeptKind::Unread,
                      read ? &aside->text : nullptr, kept, moved);
        !keptAside)
      return abandon(keptAside);
    // A second name changes a file's change time: it is known by what it is now.
    marks.keptAside.reset();
    if (engine::FileIdentity identity; !moved && fs.Identify(saves, kSaveFileName, identity))
      marks.keptAside = identity;
    log.Write("kept " + aside->path + " (" + aside->problem + ") aside as " +
              PathIn(fs, saves, kept) + " before saving over it");
  }

  engine::Status committed = engine::CommitTemporary(fs, saves, temporary, kSaveFileName);
  // Set aside by a rename, where there are no hard links: it goes back to its name.
  if (!committed && moved) (void)fs.Rename(saves, kept, kSaveFileName);
  // A directory that could not be synced leaves the renames' fate open: the next save reads.
  if (committed) {
    marks.keptAside.reset();
    if (engine::FileIdentity identity; fs.Identify(saves, kSaveFileName, identity))
      marks.good = KnownSaveFile{identity, std::string(text)};
  }
  return committed;
}

}  // namespace game
