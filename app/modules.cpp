/*
 * Finds a module file beside the running program or in its library directory, loads it and calls
 * its entry for the table, whose version the OpenModule template then compares.
 */
#include "app/modules.h"

#include <dlfcn.h>

#include <filesystem>

namespace app {

const void* OpenModuleTable(const char* file, const char* entry, std::string& error) {
  std::error_code ec;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) {
    error = "cannot tell where the program lies: " + ec.message();
    return nullptr;
  }
  std::filesystem::path here = program.parent_path();
  std::string tried;
  // The first file that exists decides: if it fails to load or lacks the entry, the second
  // directory is not tried.
  for (const std::filesystem::path& directory : {here, here / TOVI_WINDOW_MODULE_DIR}) {
    std::filesystem::path path = (directory / file).lexically_normal();
    if (!std::filesystem::exists(path, ec)) {
      tried += (tried.empty() ? "" : ", ") + path.string();
      continue;
    }
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      error = dlerror();
      return nullptr;
    }
    using Entry = const void* (*)();
    auto call = reinterpret_cast<Entry>(dlsym(handle, entry));
    const void* table = call ? call() : nullptr;
    if (!table) error = path.string() + " has no entry " + entry + " (another build?)";
    // The handle stays open on success, since closing it could unmap the table and the code it
    // points to.
    return table;
  }
  error = std::string(file) + " is missing (looked for " + tried + ")";
  return nullptr;
}

}  // namespace app
