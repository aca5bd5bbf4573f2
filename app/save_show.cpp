// tovi save show: decodes the save file of a data directory and prints its values.
#include <cstdio>
#include "app/commands.h"
#include "engine/files.h"
#include "game/state/save_files.h"
#include "game/state/save_n_load.h"

namespace app {

int SaveShow(const std::string& dataDirectory) {
  std::string data = dataDirectory.empty() ? DefaultDataDirectory() : dataDirectory;
  std::string path = data + "/Saves/SaveFile.txt";
  // Reads without the data directory's lock, beside a running game: a save replaces the file
  // by a rename, so what is read is one whole save.
  engine::PosixFileSystem files;
  if (!files.Exists(path)) {
    std::printf("no save file at %s: the game starts with 1000 coins and every category at 1\n",
                path.c_str());
    return 0;
  }
  std::string text;
  if (engine::Status read = files.ReadAll(path, text, game::kMaxSaveFileBytes); !read) {
    std::fprintf(stderr, "%s\n", read.error.c_str());
    return 1;
  }
  game::SaveRecord record;
  if (std::string why = game::DecodeSave(text, record); !why.empty()) {
    std::fprintf(stderr, "%s: cannot be read: %s\n", path.c_str(), why.c_str());
    return 1;
  }
  std::printf("%s\n", path.c_str());
  for (const auto& field : game::SaveFields())
    std::printf("  %-9.*s %d\n", static_cast<int>(field.key.size()), field.key.data(),
                record[field.key]);
  return 0;
}

}  // namespace app
