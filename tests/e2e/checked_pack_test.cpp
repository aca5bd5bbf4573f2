// A pack from a directory whose sample of scenes passed the check before play is remembered in
// the data directory, and a start with the very same files skips the sample; a pack changed in
// any byte after it passed is checked again and refused when broken. Only such a pack is hashed
// at start: the built-in one never is.
#include <gtest/gtest.h>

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
