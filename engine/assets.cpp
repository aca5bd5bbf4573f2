/*
 * Checks asset names part by part, returning the first problem found as text or an empty string,
 * and supplies the Read of a service that has no pack.
 */
#include "engine/assets.h"

namespace engine {

std::string AssetNameProblem(std::string_view name) {
  if (name.empty()) return "the name is empty";
  if (name.size() > 200) return "the name is longer than 200 bytes";
  if (name.front() == '/') return "the name is absolute; name a file inside the pack";
  std::size_t start = 0;
  // The bound includes name.size() so that a trailing slash is caught: for "a/" start becomes 2,
  // equal to the size, and the part cut there is empty.
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view part = name.substr(start, end - start);
    if (part.empty()) return "the name has an empty part (\"//\" or a trailing \"/\")";
    if (part == "." || part == "..")
      return "the name leads out of its folder (\"" + std::string(part) +
             "\"); name a file inside the pack";
    for (char c : part) {
      bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                   c == '_' || c == '-' || c == '.';
      if (!plain)
        return "the name holds the character '" + std::string(1, c) +
               "'; use letters, digits, '_', '-', '.' and '/'";
    }
    start = end + 1;
  }
  return {};
}

Status NoAssets::Read(std::string_view name, std::string& bytes) const {
  // Cleared first so the caller is not left with an earlier asset's bytes.
  bytes.clear();
  return Status::Fail("no pack is open to read \"" + std::string(name) + "\" from");
}

}  // namespace engine
