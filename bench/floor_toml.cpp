// The floor `tovi drive` is measured against: a program that reads the pack's levels.toml with
// toml++, as the game does, and prints one JSON line about it (its categories and levels), as
// the driver's first reply does. No engine, no scenes, no save file.
//
//   tovi_floor_toml PATH/levels.toml
#include <cstdio>

#include <toml++/toml.h>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tovi_floor_toml PATH/levels.toml\n");
    return 2;
  }
  toml::table parsed;
  try {
    parsed = toml::parse_file(argv[1]);
  } catch (const toml::parse_error& error) {
    std::fprintf(stderr, "%s: %s\n", argv[1], std::string(error.description()).c_str());
    return 1;
  }
  std::size_t categories = 0, levels = 0;
  if (const toml::array* list = parsed["category"].as_array())
    for (const toml::node& category : *list) {
      ++categories;
      if (const toml::table* table = category.as_table())
        if (const toml::array* entries = (*table)["level"].as_array()) levels += entries->size();
    }
  std::printf("{\"reply\":\"ready\",\"categories\":%zu,\"levels\":%zu}\n", categories, levels);
  std::fflush(stdout);
  return 0;
}
