// A pack from a directory whose sample of scenes passed the check before play is remembered in
// the data directory, and a start with the very same files skips the sample; a pack changed in
// any byte after it passed is checked again and refused when broken. Only such a pack is hashed
// at start: the built-in one never is.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/session.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

std::string Lines(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(CheckedPack, APassedPackIsRememberedAndAChangedOneIsCheckedAgain) {
  TempDir data, packs;
  const std::string pack = packs.path() + "/pack";
  fs::copy(TOVI_DEFAULT_PACK, pack, fs::copy_options::recursive);
  app::SessionOptions options{pack, data.path(), false};
  const std::string remembered = data.path() + "/checked-packs.txt";

  ASSERT_TRUE(app::Session::Start(options));
  const std::string first = Lines(remembered);
  EXPECT_EQ(first.size(), 65u) << "one key and its line break";

  ASSERT_TRUE(app::Session::Start(options));
  EXPECT_EQ(Lines(remembered), first) << "the same files, the same key, nothing new";

  // The same size, one byte other: a component type that does not exist.
  const std::string scene = pack + "/scenes/Start.json";
  std::string text = Lines(scene);
  const std::size_t at = text.find("\"type\": \"");
  ASSERT_NE(at, std::string::npos);
  text[at + 9] = 'Q';
  std::ofstream(scene, std::ios::trunc) << text;
  EXPECT_FALSE(app::Session::Start(options)) << "a pack changed after its check is checked again";
  EXPECT_EQ(Lines(remembered), first) << "a refused pack is never remembered";
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

// Start after start, the check is found again where the session keeps its data (--data-dir, or
// the pack's own directory under the default one), and an edit of the pack's own levels.toml
// makes the next start check it again.
TEST(CheckedPack, ASecondStartFindsTheCheckAndAnEditDropsIt) {
  TempDir home, data, packs;
  const std::string pack = packs.path() + "/pack";
  fs::copy(TOVI_DEFAULT_PACK, pack, fs::copy_options::recursive);
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const std::string xdgBefore = xdg ? xdg : "";
  ::setenv("XDG_DATA_HOME", home.path().c_str(), 1);
  struct Case {
    const char* name;
    std::string dataDirectory;
  };
  const Case cases[] = {
      {"with --data-dir", data.path()},
      {"in the pack's own data directory", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const app::SessionOptions options{pack, c.dataDirectory, false};
    const std::string where = app::DataDirectoryOf(options);
    const std::string said = "its scenes were not built again";
    struct Start {
      const char* name;
      bool edit;
      std::size_t rememberedSoFar, keys;
    };
    const Start starts[] = {
        {"the first start checks", false, 0, 1},
        {"the second finds it", false, 1, 1},
        {"an edit of levels.toml checks again", true, 1, 2},
        {"and the start after finds the new key", false, 2, 2},
    };
    for (const Start& s : starts) {
      SCOPED_TRACE(s.name);
      if (s.edit) {
        std::string levels = Lines(pack + "/levels.toml");
        const std::size_t at = levels.find("question = \"");
        ASSERT_NE(at, std::string::npos);
        levels.insert(at + 12, "Now: ");
        std::ofstream(pack + "/levels.toml", std::ios::trunc) << levels;
      }
      ASSERT_TRUE(app::Session::Start(options));
      EXPECT_EQ(Count(Lines(where + "/tovi.log"), said), s.rememberedSoFar);
      EXPECT_EQ(Count(Lines(where + "/checked-packs.txt"), "\n"), s.keys);
    }
  }
  if (xdg)
    ::setenv("XDG_DATA_HOME", xdgBefore.c_str(), 1);
  else
    ::unsetenv("XDG_DATA_HOME");
}

TEST(CheckedPack, OnlyAPackFromADirectoryIsHashedAtStart) {
  TempDir data, packs;
  const std::string copy = packs.path() + "/pack";
  fs::copy(TOVI_DEFAULT_PACK, copy, fs::copy_options::recursive);
  struct Case {
    const char* name;
    std::string packDirectory;
    bool hashed;
  };
  const Case cases[] = {
      {"the built-in pack", "", false},
      {"a copy of it in a directory", copy, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto session = app::Session::Start({c.packDirectory, data.path(), false});
    ASSERT_TRUE(session);
    EXPECT_EQ(session->content().pack().fingerprint.size(), c.hashed ? 64u : 0u);
  }
}

}  // namespace
