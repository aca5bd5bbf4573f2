// The preference store: integers under string keys, kept in one file of the data directory
// that every change replaces atomically. Without a data directory the store lives in memory
// only: nothing is ever read or written outside the data directory.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/files.h"
#include "engine/log.h"

namespace engine {

class PreferenceStore {
 public:
  // A store in memory only.
  PreferenceStore() = default;
  // The store of the file `name` in the data directory of `fs`; in memory only when `fs` has
  // none open.
  PreferenceStore(FileSystem& fs, Log& log, std::string name);

  bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
  std::int32_t GetInt(const std::string& key, std::int32_t fallback = 0) const;
  void SetInt(const std::string& key, std::int32_t value);
  // Whether the store has a file (in the data directory) behind it.
  bool kept() const { return fs_ != nullptr; }

 private:
  FileSystem* fs_ = nullptr;
  Log* log_ = nullptr;
  std::string name_;
  std::map<std::string, std::int32_t> values_;
};

}  // namespace engine
