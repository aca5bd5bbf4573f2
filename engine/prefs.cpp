/*
 * Loads a JSON object of integers into a map once, at construction, and answers reads from that
 * map. Each SetInt writes the whole map back to the file. Failures are logged rather than thrown
 * or returned, so callers carry on with what is in memory.
 */
#include "engine/prefs.h"

#include <cstdint>
#include <nlohmann/json.hpp>

namespace engine {

PreferenceStore::PreferenceStore(FileSystem& fs, Log& log, std::string path)
    : fs_(fs), log_(log), path_(std::move(path)) {
  if (!fs_.IsFile(path_)) return;
  std::string text;
  // A few keys of small integers; anything near this size is not ours.
  constexpr std::size_t kMostBytes = 1 << 20;
  if (Status read = fs_.ReadAll(path_, text, kMostBytes); !read) {
    log_.Write("preferences not read: " + read.error);
    return;
  }
  // With exceptions off, a syntax error gives a discarded value, which the object test below also
  // turns away.
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) {
    log_.Write("preferences not read: " + path_ + " is not a JSON object; starting empty");
    return;
  }
  for (auto& [key, value] : json.items()) {
    // Compared in 64 bits before narrowing: 3000000000 is left out instead of wrapping to a
    // negative number.
    if (value.is_number_integer() && value.get<std::int64_t>() >= INT32_MIN &&
        value.get<std::int64_t>() <= INT32_MAX)
      values_[key] = value.get<std::int32_t>();
  }
}

std::int32_t PreferenceStore::GetInt(const std::string& key, std::int32_t fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

void PreferenceStore::SetInt(const std::string& key, std::int32_t value) {
  // Memory changes first, so a failed write still leaves the new value readable, and the next
  // SetInt writes it again.
  values_[key] = value;
  nlohmann::json json(values_);
  if (Status written = ReplaceFileAtomically(fs_, path_, json.dump() + "\n"); !written)
    log_.Write("preferences not written: " + written.error);
}

}  // namespace engine
