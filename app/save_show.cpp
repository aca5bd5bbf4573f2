// tovi save show: decodes the save file of a data directory and prints its values.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/commands.h"
#include "game/state/save_n_load.h"

namespace app {

int SaveShow(const std::string& dataDirectory) {
  std::string data = dataDirectory.empty() ? DefaultDataDirectory() : dataDirectory;
  std::string path = data + "/Saves/SaveFile.txt";
  if (!std::filesystem::is_regular_file(path)) {
    std::printf("no save file at %s: the game starts with 1000 coins and every category at 1\n",
                path.c_str());
    return 0;
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  game::SaveRecord record;
  if (std::string why = game::DecodeSave(text.str(), record); !why.empty()) {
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
