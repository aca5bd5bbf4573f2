// tovi save show: what the game finds in the save directory of a data directory, and what it
// will do with it at its next start, with the values it will play from.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "app/commands.h"
#include "engine/files.h"
#include "game/state/save_files.h"
#include "game/state/save_n_load.h"

namespace app {
namespace {

void PrintValues(const game::SaveRecord& record) {
  for (const auto& field : game::SaveFields())
    std::printf("  %-9.*s %d\n", static_cast<int>(field.key.size()), field.key.data(),
                record[field.key]);
}

void PrintFresh(const char* why) {
  std::printf("%s: the game starts afresh with 1000 coins and every category at 1\n", why);
}

}  // namespace

int SaveShow(const std::string& dataDirectory) {
  std::string data = dataDirectory.empty() ? DefaultDataDirectory() : dataDirectory;
  const std::string path = game::SaveFilePath(data, game::kSaveFileName);
  // Reads without the data directory's lock, beside a running game: a save replaces the file
  // by a rename, so what is read is one whole save. It reads only what the game's start reads,
  // and decides as it does (game::FindAtStart), changing nothing.
  struct stat st {};
  if (::stat(data.c_str(), &st) != 0 && errno == ENOENT) {
    PrintFresh(("no data directory at " + data).c_str());
    return 0;
  }
  engine::PosixFileSystem files;
  if (engine::Status opened = files.OpenDataDirectory(data); !opened) {
    std::fprintf(stderr, "%s\n", opened.error.c_str());
    return 1;
  }
  engine::OpenedDirectory saves(files, game::kSaveDirectoryName);
  if (!saves.status() && saves.status().code == ENOENT) {
    PrintFresh(("no save file at " + path).c_str());
    return 0;
  }
  if (!saves.status()) {
    PrintFresh((saves.status().error + ", so the game cannot read its save file").c_str());
    return 1;
  }
  const game::StartFinding finding = game::FindAtStart(files, saves.get());
  using Found = game::ExaminedFile::Found;
  const game::ExaminedFile& main = finding.main;
  if (main.found == Found::Good) {
    std::printf("%s: the game loads it\n", path.c_str());
    PrintValues(main.record);
    return 0;
  }
  if (main.found == Found::Missing) {
    const std::string previous = game::SaveFilePath(data, game::kPreviousCopyName);
    PrintFresh(("no save file at " + path).c_str());
    if (game::ExamineSaveFile(files, saves.get(), game::kPreviousCopyName).found != Found::Missing)
      std::printf(
          "(%s is not used: a save never leaves the save file missing, so a missing one "
          "was removed)\n",
          previous.c_str());
    return 0;
  }
  const bool damaged = main.found == Found::Damaged;
  std::printf("%s %s: %s; the game keeps %s\n", path.c_str(),
              damaged ? "is damaged" : "cannot be read", main.problem.c_str(),
              damaged ? "a copy of it aside" : "it aside, unread, at its first save");
  const game::ExaminedFile& previous = *finding.previous;
  if (const game::ExaminedFile* source = finding.source()) {
    std::printf("%s: the game plays from this previous copy, one save older\n",
                previous.path.c_str());
    PrintValues(source->record);
  } else if (previous.found == Found::Missing) {
    PrintFresh(("no previous copy at " + previous.path).c_str());
  } else {
    PrintFresh(
        ("the previous copy " + previous.path + " is no save either (" + previous.problem + ")")
            .c_str());
  }
  return 1;
}

}  // namespace app
