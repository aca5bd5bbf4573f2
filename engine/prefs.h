// The preference store: integers under string keys, kept in one file of the data directory
// that every change replaces atomically.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/files.h"
#include "engine/log.h"

namespace engine {

class PreferenceStore {
 public:
  PreferenceStore(FileSystem& fs, Log& log, std::string path);

  bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
  std::int32_t GetInt(const std::string& key, std::int32_t fallback = 0) const;
  void SetInt(const std::string& key, std::int32_t value);
  const std::string& path() const { return path_; }

 private:
  FileSystem& fs_;
  Log& log_;
  std::string path_;
  std::map<std::string, std::int32_t> values_;
};

}  // namespace engine
