// Fuzzes the reading of levels.toml and the editorial and flag checks of what was read: any
// text is read and checked without a crash, and a pack is refused exactly when a problem was
// reported as an error, each with its place in the file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "check/editorial.h"
#include "check/flag_check.h"
#include "content/pack.h"
#include "fuzz/memory_pack.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::MemoryPack source(
      {{"levels.toml", std::string(reinterpret_cast<const char*>(data), size)}});
  content::Diagnostics diagnostics;
  auto pack = content::ReadPack(source, diagnostics);
  if (!pack) std::abort();
  const int errors = diagnostics.errors();
  check::CheckEditorial(*pack, diagnostics);
  check::CheckFlags(*pack, diagnostics);
  if (diagnostics.errors() != errors) std::abort();  // the editorial check only warns
  for (const auto& d : diagnostics.all()) {
    if (d.where.file != "levels.toml" || d.message.empty()) {
      std::fprintf(stderr, "levels.toml fuzzer: a problem without its place: %s\n",
                   d.ToString().c_str());
      std::abort();
    }
  }
  // What was read must hold together: answers within the slots, hints within three.
  for (const auto& category : pack->categories)
    for (const auto& level : category.levels)
      if (!diagnostics.HasErrors() &&
          (level.answers.empty() || level.answers.size() > 16 || level.hints.size() > 3))
        std::abort();
  return 0;
}
