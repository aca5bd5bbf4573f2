// The bundled pack's first page of every category, started with the category's counter at
// values that a save file can hold: the first level's tile is open whatever the counter says
// (a file without the counter's key reads 0), and every later level keeps its lock until the
// counter reaches it.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "content/game_content.h"
#include "content/pack.h"
#include "content/pack_source.h"
#include "game/navigation/page_routing.h"
#include "game/state/categories.h"
#include "support/game_fixture.h"

namespace {

class FirstLevelTest : public testing_support::GameFixture {
 protected:
  FirstLevelTest() {
    content::DirectoryPackSource source(TOVI_DEFAULT_PACK);
    content::Diagnostics d;
    content_ = content::GameContent::Load(source, engine_.registry(), d);
    EXPECT_TRUE(content_) << d.FirstError();
    if (content_) content_->RegisterScenes(engine_);
  }
  bool Active(const std::string& path) {
    const engine::Object* object = engine_.sceneRoot().Find(path);
    EXPECT_TRUE(object) << path;
    return object && object->activeSelf();
  }
  std::unique_ptr<content::GameContent> content_;
};

TEST_F(FirstLevelTest, TheFirstLevelIsOpenWhateverTheCounterSays) {
  ASSERT_TRUE(content_);
  const struct {
    const char* name;
    std::int32_t counter;
  } cases[] = {
      {"the lowest counter", INT32_MIN},
      {"a negative counter", -1},
      {"a counter of 0", 0},
      {"a fresh counter", 1},
      {"level 1 cleared", 2},
  };
  int pages = 0;
  for (const content::AuthoredCategory& category : content_->pack().categories) {
    if (category.levels.size() < 2) continue;
    const game::Category* row = game::CategoryByPrefix(category.prefix);
    ASSERT_TRUE(row) << category.prefix;
    for (const auto& c : cases) {
      SCOPED_TRACE(category.prefix + ", " + c.name);
      state_.Counter(*row) = c.counter;
      ASSERT_TRUE(engine_.LoadSceneNow(game::PageSceneName(category.prefix, 1)));
      engine_.Step(engine::kFixedFrameTime);  // the locks act as they start
      EXPECT_FALSE(Active("Tiles/T1/Lock")) << "level 1 carries no lock";
      EXPECT_EQ(Active("Tiles/T1/Open"), c.counter < 2) << "open until it is cleared";
      // The rule itself stands for every later level.
      EXPECT_EQ(Active("Tiles/T2/Lock"), c.counter < 2);
      ++pages;
    }
  }
  EXPECT_GT(pages, 0);
}

}  // namespace
