// A pack of one's own over the built-in pack: each file it leaves out comes from the built-in
// pack and one it brings replaces only that file; levels.toml must be its own; and the key of
// its remembered check follows its own files and which files it takes from the built-in pack.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "content/embedded_pack.h"
#include "content/pack.h"
#include "content/pack_source.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// One category with one level and nothing else. The text ends inside the level's table, so a key
// appended to it, such as hints, belongs to that level and the file stays valid.
constexpr const char* kLevels =
    "[[category]]\nprefix = \"Level\"\ncode = 1\ntitle = \"Birds\"\n\n[[category.level]]\n"
    "question = \"Which bird lays the largest egg?\"\nanswers = [\"Ostrich\"]\n";

class OverlayPackTest : public ::testing::Test {
 protected:
  // The pack's folder starts with levels.toml alone, so whatever else a test reads through the
  // overlay has to come from the built-in pack unless the test writes it first.
  OverlayPackTest() { testing_support::WriteFile(pack_.path() + "/levels.toml", kLevels); }
  // Opens a new source on each call, so the key reflects the files as they are on disk at that
  // moment and a test can edit the folder between two calls.
  std::string Fingerprint() const {
    content::OverlayPackSource source(pack_.path());
    content::Diagnostics found;
    auto pack = content::ReadPack(source, found, content::PackFingerprint::Files);
    EXPECT_FALSE(found.HasErrors()) << found.FirstError();
    return pack->fingerprint;
  }
  testing_support::TempDir pack_;
};

TEST_F(OverlayPackTest, EachFileComesFromThePackOrElseTheBuiltInOne) {
  fs::create_directories(pack_.path() + "/scenes");
  // These bytes differ from the built-in Shop scene, which lets the comparison below tell the two
  // origins apart.
  testing_support::WriteFile(pack_.path() + "/scenes/Shop.json", "{\"objects\": []}");
  content::OverlayPackSource source(pack_.path());
  content::EmbeddedPackSource builtIn;
  struct Case {
    const char* file;
    bool builtIn;
  };
  const Case cases[] = {
      {"levels.toml", false},        {"scenes/Shop.json", false},  {"scenes/Start.json", true},
      {"templates/page.json", true}, {"prefabs/level.json", true}, {"sounds/chime.wav", true},
  };
  // Two of the names exist in both packs, levels.toml and scenes/Shop.json. A count of exactly one
  // shows that the list merges them instead of naming a file twice.
  const std::vector<std::string> files = source.Files();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(std::count(files.begin(), files.end(), c.file), 1);
    EXPECT_EQ(source.BuiltIn(c.file), c.builtIn);
    // BuiltIn only states the origin; comparing the bytes with the embedded pack's shows that Read
    // follows the same choice.
    EXPECT_EQ(source.Read(c.file) == builtIn.Read(c.file), c.builtIn);
  }
  EXPECT_EQ(*source.Read("scenes/Shop.json"), "{\"objects\": []}");
}

TEST_F(OverlayPackTest, LevelsTomlIsThePacksOwn) {
  fs::remove(pack_.path() + "/levels.toml");
  content::OverlayPackSource source(pack_.path());
  // The built-in pack has a levels.toml, but it must not step in here: the file neither reads nor
  // appears in the list.
  EXPECT_FALSE(source.Read("levels.toml"));
  const std::vector<std::string> files = source.Files();
  EXPECT_EQ(std::count(files.begin(), files.end(), "levels.toml"), 0);
}

TEST_F(OverlayPackTest, WhatItLeavesOutOfPackAndPricesIsTheBuiltInPacks) {
  content::Diagnostics found;
  // The expected values are taken from the built-in pack itself, so changing its prices or name
  // needs no change here.
  const content::PackConfig builtIn =
      content::ReadPack(content::EmbeddedPackSource(), found)->config;
  // With an empty name, the comparison below would hold even if the overlay took nothing over.
  ASSERT_FALSE(builtIn.name.empty());
  struct Case {
    const char* name;
    std::string levels;
    std::int32_t hintItemPrice;
  };
  const Case cases[] = {
      {"neither table", kLevels, builtIn.hintItemPrice},
      {"one price of its own", std::string("[prices]\nhint_item = 5\n\n") + kLevels, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case overwrites the levels.toml of the one before, and a new source then reads it.
    testing_support::WriteFile(pack_.path() + "/levels.toml", c.levels);
    const content::PackConfig config =
        content::ReadPack(content::OverlayPackSource(pack_.path()), found)->config;
    EXPECT_FALSE(found.HasErrors()) << found.FirstError();
    EXPECT_EQ(config.name, builtIn.name);
    EXPECT_EQ(config.adUnitId, builtIn.adUnitId);
    EXPECT_EQ(config.siblingApps, builtIn.siblingApps);
    // In the second case only this price becomes 5. The sell price and the hint bar's price stay
    // as built in, so values are filled in one by one and not a whole table at a time.
    EXPECT_EQ(config.hintItemPrice, c.hintItemPrice);
    EXPECT_EQ(config.hintItemSellPrice, builtIn.hintItemSellPrice);
    EXPECT_EQ(config.hintBarUnlockPrice, builtIn.hintBarUnlockPrice);
  }
}

TEST_F(OverlayPackTest, TheRememberedCheckKeysOnItsOwnFilesAndWhatItTakesBuiltIn) {
  ASSERT_FALSE(content::EmbeddedPackDigest().empty());
  const std::string first = Fingerprint();
  EXPECT_EQ(Fingerprint(), first) << "the same files give the same key";

  testing_support::WriteFile(pack_.path() + "/levels.toml",
                             std::string(kLevels) + "hints = [\"It cannot fly.\"]\n");
  const std::string edited = Fingerprint();
  EXPECT_NE(edited, first) << "an edit of its own file";

  fs::create_directories(pack_.path() + "/scenes");
  // The bytes are the built-in ones, so only the file's origin changes. The key is compared with
  // the edited one, since levels.toml has already moved it away from the first.
  testing_support::WriteFile(pack_.path() + "/scenes/Sword.json",
                             *content::EmbeddedPackSource().Read("scenes/Sword.json"));
  EXPECT_NE(Fingerprint(), edited) << "a built-in file that it now brings itself, byte for byte";
}

}  // namespace
