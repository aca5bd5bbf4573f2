#include "engine/prefs.h"

#include <cerrno>
#include <cstdint>
#include <nlohmann/json.hpp>

namespace engine {

PreferenceStore::PreferenceStore(FileSystem& fs, Log& log, std::string name)
    : log_(&log), name_(std::move(name)) {
  if (fs.Root().fd < 0) return;
  fs_ = &fs;
  std::string text;
  // A few keys of small integers; anything near this size is not ours.
  constexpr std::size_t kMostBytes = 1 << 20;
  if (Status read = fs.ReadAll(fs.Root(), name_, text, kMostBytes); !read) {
    if (read.code != ENOENT) log.Write("preferences not read: " + read.error);
    return;
  }
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) {
    log.Write("preferences not read: " + PathOf(fs.dataDirectory(), fs.Root(), name_) +
              " is not a JSON object; starting empty");
    return;
  }
  for (auto& [key, value] : json.items()) {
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
  values_[key] = value;
  if (!fs_) return;
  nlohmann::json json(values_);
  // The replace renames over the name itself: a link planted there goes, what it points to stays.
  if (Status written = ReplaceFileAtomically(*fs_, fs_->Root(), name_, json.dump() + "\n");
      !written)
    log_->Write("preferences not written: " + written.error);
}

}  // namespace engine
