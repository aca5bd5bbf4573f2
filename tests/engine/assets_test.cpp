// Asset names: only plain names inside the pack are taken; anything that could leave it is not.
#include <gtest/gtest.h>

#include "engine/assets.h"
#include "engine/engine.h"

namespace {

// Compares the text that engine::AssetNameProblem gives for a table of names with the exact
// wording expected, an empty text meaning the name is taken, then asks a fresh engine's asset
// service for a file before it has a pack. Both tests pin whole messages, so a reworded refusal
// must be changed here too.
TEST(AssetNames, OnlyPlainNamesInsideThePackAreTaken) {
  struct Case {
    const char* name;
    const char* problem;  // "" when the name is taken
  };
  const Case cases[] = {
      {"pictures/flag_france.svg", ""},
      {"sounds/chime.wav", ""},
      {"a-b_c.1.png", ""},
      {"", "the name is empty"},
      {"../outside.svg", "the name leads out of its folder (\"..\"); name a file inside the pack"},
      {"pictures/../../x.svg",
       "the name leads out of its folder (\"..\"); name a file inside the pack"},
      {"pictures/./x.svg", "the name leads out of its folder (\".\"); name a file inside the pack"},
      {"/etc/passwd", "the name is absolute; name a file inside the pack"},
      {"pictures//x.svg", "the name has an empty part (\"//\" or a trailing \"/\")"},
      {"pictures/", "the name has an empty part (\"//\" or a trailing \"/\")"},
      {"pictures\\x.svg",
       "the name holds the character '\\'; use letters, digits, '_', '-', '.' and '/'"},
      {"pictures/a b.svg",
       "the name holds the character ' '; use letters, digits, '_', '-', '.' and '/'"},
      {"C:x.svg", "the name holds the character ':'; use letters, digits, '_', '-', '.' and '/'"},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::AssetNameProblem(c.name), c.problem) << c.name;
  // All 201 bytes are permitted letters, one more than the limit, so only the length can cause
  // this refusal.
  EXPECT_EQ(engine::AssetNameProblem(std::string(201, 'a')), "the name is longer than 200 bytes");
}

TEST(AssetService, TheEngineHasNoAssetsUntilAPackIsSet) {
  engine::Engine engine;
  // Filled beforehand so that the final check shows a failed Read empties the caller's buffer.
  std::string bytes = "left over";
  engine::Status read = engine.assets().Read("pictures/x.svg", bytes);
  EXPECT_FALSE(read);
  EXPECT_EQ(read.error, "no pack is open to read \"pictures/x.svg\" from");
  EXPECT_EQ(bytes, "");
}

}  // namespace
