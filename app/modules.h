// The program's modules (frontend/sdl): the window, and its media that `tovi check` also uses to
// draw a pack's pictures. They lie beside the program in the build tree, and in the program's
// library directory once installed (libexec/tovi: TOVI_WINDOW_MODULE_DIR, relative to the program's
// directory). Each has one entry that returns a table starting with its version.
#pragma once

#include <string>

namespace app {

// The entry `entry` of the module file `file`, called: its table, or nullptr with `error` set.
const void* OpenModuleTable(const char* file, const char* entry, std::string& error);

template <typename Table>
const Table* OpenModule(const char* file, const char* entry, int version, std::string& error) {
  auto* table = static_cast<const Table*>(OpenModuleTable(file, entry, error));
  if (table && table->version != version) {
    error = std::string(file) + " is not this program's module (another build?)";
    return nullptr;
  }
  return table;
}

}  // namespace app
