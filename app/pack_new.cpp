// tovi pack new DIR: a small pack that plays at once, its levels.toml written to teach the
// format by its comments, with a README that says the next three steps.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/commands.h"

namespace app {
namespace {

// Starts a new quiz pack on disk from two texts held in the program. PackNew refuses a path that
// already has contents, makes the directory, then has Write put kLevels and kReadme into it, and
// returns 1 at the first step that fails, with the reason on stderr, or 0 once both files are
// written. The raw string needs its own delimiter, toml: a hint such as "(4 letters)" ends in a
// parenthesis and a quote, which would close a plain one early.
constexpr const char* kLevels =
    R"toml(# A quiz of your own. Change the questions, add levels, then run `tovi check .` here and
# `tovi play --pack .` to play it. Everything this pack leaves out (the scenes, the sounds,
# the prices) comes from the game's built-in pack. The whole format: docs/level-packs.md.

[pack]
name = "My First Quiz"

# How a typed answer may differ from the written one and still count.
[matching]
forms = ["lower-case", "capitalised", "upper-case", "trailing space"]

# A category: the game has fifteen, each named by its first page (its prefix) and its code.
# Select shows only the categories that have levels. Twenty levels make a page.
[[category]]
prefix = "Level"
code = 1
title = "Animals"

# A level: a question, the answers it accepts (the first is the main one) and up to three
# hints, from vague to strong; the third spells the answer's letters out.
[[category.level]]
question = "Which animal is known as the king of the jungle?"
answers = ["Lion"]
hints = ["It is a big cat.", "The male has a mane.", "L _ _ _ (4 letters)"]

[[category.level]]
question = "Which bird cannot fly but runs faster than a horse?"
answers = ["Ostrich"]
hints = ["It is the largest bird alive.", "It lays the biggest eggs.", "O _ _ _ _ _ _ (7 letters)"]

# A level may show a picture beside its question: add picture = "pictures/NAME.svg" (a file
# in this pack) and alt = "what the picture shows", for screen readers and the terminal.
[[category.level]]
question = "How many legs does a spider have?"
answers = ["8", "Eight"]
hints = ["It has more than an insect.", "They come in four pairs.", "_ (1 digit)"]
)toml";

constexpr const char* kReadme =
    R"(A quiz for Tovi Quiz: levels.toml holds its questions and answers.
Edit levels.toml: a [[category.level]] table for each question.
Check it: tovi check .
Play it: tovi play --pack .  (tovi play --pack . --text plays in the terminal)
The format, and a pack made from a spreadsheet: docs/level-packs.md.
)";

// Replaces whatever the file held. A failed open leaves the stream in a failed state, so the final
// test catches that too.
bool Write(const std::filesystem::path& path, const char* text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  // Closing flushes the buffer, so a full disk may show only here; the stream is tested afterwards
  // for that reason.
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

int PackNew(const std::string& directory) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // A missing path skips the second test. When is_empty itself fails it gives false, so a
  // directory that cannot be read is refused as well.
  if (fs::exists(directory, ec) && !fs::is_empty(directory, ec)) {
    std::fprintf(stderr, "tovi: %s is not empty; name a new directory for the pack\n",
                 directory.c_str());
    return 1;
  }
  fs::create_directories(directory, ec);
  // The error code is tested, not the return value, which is false also for an empty directory
  // that was already there.
  if (ec) {
    std::fprintf(stderr, "tovi: cannot make %s: %s\n", directory.c_str(), ec.message().c_str());
    return 1;
  }
  const fs::path root(directory);
  // README is tried only after levels.toml succeeds.
  if (!Write(root / "levels.toml", kLevels) || !Write(root / "README", kReadme)) {
    std::fprintf(stderr, "tovi: cannot write the pack in %s: %s\n", directory.c_str(),
                 std::strerror(errno));
    return 1;
  }
  std::printf(
      "A new pack in %s: edit %s/levels.toml, check it with `tovi check %s`, play it "
      "with `tovi play --pack %s`.\n",
      directory.c_str(), directory.c_str(), directory.c_str(), directory.c_str());
  return 0;
}

}  // namespace app
