// The browser's core carries no flag pictures: the page fetches each one beside itself when a
// level shows it, so that they are not in the core's first download.
#include "content/embedded_pack.h"

namespace content {

std::span<const EmbeddedFile> EmbeddedFlagFiles() {
  return {};
}

}  // namespace content
