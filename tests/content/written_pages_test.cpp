// The pages a category's written levels fill, counted here the way a player counts them, twenty
// levels to a page: each written page says "Page N of M" and offers Next only to a page of
// written levels, and so does the clear panel of its last level.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/game_content.h"
#include "content/pack.h"
#include "content/pack_source.h"
#include "engine/engine.h"
#include "engine/widgets.h"
#include "game/components.h"
#include "game/navigation/page_routing.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kPrefix = "Level";

// What one page must show.
struct ExpectedPage {
  std::string subtitle;
  bool next;  // a way on to the page after it
  int tiles;  // one for each of its levels
};

// A new page every twenty levels, the first one holding level 1.
std::vector<ExpectedPage> PagesOf(int levels) {
  std::vector<int> onPage;
  for (int level = 1; level <= levels; ++level) {
    if (onPage.empty() || onPage.back() == 20) onPage.push_back(0);
    ++onPage.back();
  }
  const int count = static_cast<int>(onPage.size());
  std::vector<ExpectedPage> pages;
  for (int page = 1; page <= count; ++page)
    pages.push_back({"Page " + std::to_string(page) + " of " + std::to_string(count), page < count,
                     onPage[static_cast<std::size_t>(page - 1)]});
  return pages;
}

class WrittenPagesTest : public ::testing::Test {
 protected:
  WrittenPagesTest() { game::RegisterGameComponents(engine_.registry()); }

  // A pack with the bundled pack's scenes, templates and prefabs, its categories without levels
  // but the one of kPrefix, which gets `levels` of them.
  std::unique_ptr<content::GameContent> LoadWithLevels(int levels, content::Diagnostics& d) {
    fs::remove_all(pack_.path());
    fs::copy(TOVI_DEFAULT_PACK, pack_.path(), fs::copy_options::recursive);
    content::DirectoryPackSource source(TOVI_DEFAULT_PACK);
    content::Diagnostics readDiagnostics;
    auto categories = content::ReadPack(source, readDiagnostics)->categories;
    std::string toml =
        "[pack]\nname = \"Pages\"\nad_unit_id = \"pages\"\n"
        "sibling_apps = [\"https://a.example\", \"https://b.example\", \"https://c.example\"]\n"
        "[prices]\nhint_item = 800\nhint_item_sell = 400\nhint_bar_unlock = 100\n";
    for (std::size_t c = 0; c < categories.size(); ++c) {
      const auto& category = categories[c];
      toml += "\n[[category]]\nprefix = \"" + category.prefix + "\"\n";
      if (category.code) toml += "code = " + std::to_string(*category.code) + "\n";
      toml += "title = \"Category " + std::to_string(c + 1) + "\"\n";
      if (category.prefix != kPrefix) continue;
      for (int level = 1; level <= levels; ++level)
        toml += "\n[[category.level]]\nquestion = \"Question " + std::to_string(level) +
                "?\"\nanswers = [\"answer " + std::to_string(level) + "\"]\n";
    }
    testing_support::WriteFile(pack_.path() + "/levels.toml", toml);
    content::DirectoryPackSource fixture(pack_.path());
    return content::GameContent::Load(fixture, engine_.registry(), d);
  }

  engine::Engine engine_;
  testing_support::TempDir pack_;
};

TEST_F(WrittenPagesTest, EachPageCountsTheWrittenPagesAndOffersNextOnlyToOneOfThem) {
  const struct {
    const char* name;
    int levels;
  } cases[] = {
      {"one level", 1},
      {"one short of a full page", 19},
      {"exactly one full page", 20},
      {"one into a second page", 21},
      {"exactly two full pages", 40},
      {"one into a third page", 41},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    content::Diagnostics d;
    auto loaded = LoadWithLevels(c.levels, d);
    ASSERT_TRUE(loaded) << d.FirstError();
    const std::vector<ExpectedPage> expected = PagesOf(c.levels);
    ASSERT_FALSE(expected.empty());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const int page = static_cast<int>(i) + 1;
      SCOPED_TRACE("page " + std::to_string(page));
      engine::Object root(engine_, "", nullptr);
      ASSERT_TRUE(loaded->BuildScene(game::PageSceneName(kPrefix, page), root, d))
          << d.FirstError();
      EXPECT_EQ(root.Find("Header/Subtitle")->Get<engine::Label>()->text(), expected[i].subtitle);
      EXPECT_EQ(root.Find("Nav/Next")->activeSelf(), expected[i].next);
      ASSERT_EQ(root.Find("Tiles")->children().size(), static_cast<std::size_t>(expected[i].tiles));
      const std::string last = "Levels/L" + std::to_string(expected[i].tiles);
      EXPECT_EQ(root.Find(last + "/Clear/NextPage")->activeSelf(), expected[i].next) << last;
    }
    // The page after the written ones offers no Next either.
    engine::Object root(engine_, "", nullptr);
    const int after = static_cast<int>(expected.size()) + 1;
    ASSERT_TRUE(loaded->BuildScene(game::PageSceneName(kPrefix, after), root, d)) << d.FirstError();
    EXPECT_EQ(root.Find("Header/Subtitle")->Get<engine::Label>()->text(),
              std::to_string(c.levels) + " levels, all cleared");
    EXPECT_FALSE(root.Find("Nav/Next")->activeSelf());
  }
}

}  // namespace
