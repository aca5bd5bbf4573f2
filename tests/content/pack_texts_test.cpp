// The texts the game writes about a pack from the pack itself: About counts the categories and
// levels it has, and the reset's popup counts and names the categories it starts over and the
// written ones it keeps, whatever categories a pack of one's own writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/game_content.h"
#include "content/pack_source.h"
#include "engine/engine.h"
#include "engine/widgets.h"
#include "game/components.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// One row of a pack the test writes for itself: Load turns it into a [[category]] table of
// levels.toml. The prefix also makes the title, so "Level" becomes "Level quiz", which is the name
// the reset's texts are expected to show.
struct WrittenCategory {
  const char* prefix;
  int code;  // 0: the category has none
  int levels;
};

struct TextsCase {
  const char* name;
  std::vector<WrittenCategory> categories;  // empty: the bundled pack
  const char* about;                        // About's first paragraph
  // The Caption, Names and Note labels of the popup's box, in that order. resetNames is "" when
  // the reset covers no category.
  const char *resetAsk, *resetNames, *resetKeeps;
};

class PackTexts : public ::testing::TestWithParam<TextsCase> {
 protected:
  // Has to come before Load, which hands this registry to the loader: a component type the
  // registry does not know is an error in a scene.
  PackTexts() { game::RegisterGameComponents(engine_.registry()); }

  // The bundled pack's scenes with only `categories` written, each titled after its prefix.
  std::unique_ptr<content::GameContent> Load(const std::vector<WrittenCategory>& categories) {
    content::Diagnostics d;
    if (categories.empty()) {
      content::DirectoryPackSource bundled(TOVI_DEFAULT_PACK);
      auto loaded = content::GameContent::Load(bundled, engine_.registry(), d);
      EXPECT_TRUE(loaded) << d.FirstError();
      return loaded;
    }
    // The whole bundled pack is copied first so that its scenes and prefabs are there to build;
    // only levels.toml is replaced below.
    fs::copy(TOVI_DEFAULT_PACK, pack_.path(), fs::copy_options::recursive);
    std::string toml =
        "[pack]\nname = \"Own\"\nad_unit_id = \"own\"\n"
        "sibling_apps = [\"https://a.example\", \"https://b.example\", \"https://c.example\"]\n"
        "[prices]\nhint_item = 800\nhint_item_sell = 400\nhint_bar_unlock = 100\n";
    for (const WrittenCategory& category : categories) {
      toml += "\n[[category]]\nprefix = \"" + std::string(category.prefix) + "\"\ntitle = \"" +
              category.prefix + " quiz\"\n";
      // A code of 0 leaves the key out of the file altogether, so the pack is read as one whose
      // category has no code.
      if (category.code) toml += "code = " + std::to_string(category.code) + "\n";
      for (int level = 1; level <= category.levels; ++level)
        toml += "\n[[category.level]]\nquestion = \"Question " + std::to_string(level) +
                "?\"\nanswers = [\"answer " + std::to_string(level) + "\"]\n";
    }
    // Has to follow the copy, which brought the bundled levels.toml to this same path.
    testing_support::WriteFile(pack_.path() + "/levels.toml", toml);
    content::DirectoryPackSource own(pack_.path());
    auto loaded = content::GameContent::Load(own, engine_.registry(), d);
    EXPECT_TRUE(loaded) << d.FirstError();
    return loaded;
  }

  // Builds the scene afresh under a root of its own and reads one label, so the caller gets the
  // text as the scene shows it right after building, before any frame is stepped.
  std::string TextOf(const content::GameContent& content, const char* scene, const char* path) {
    engine::Object root(engine_, "", nullptr);
    content::Diagnostics d;
    EXPECT_TRUE(content.BuildScene(scene, root, d)) << d.FirstError();
    engine::Object* object = root.Find(path);
    EXPECT_NE(object, nullptr) << path;
    return object ? object->Get<engine::Label>()->text() : "";
  }

  engine::Engine engine_;
  testing_support::TempDir pack_;
};

TEST_P(PackTexts, AboutAndTheResetSayWhatThePackHas) {
  const TextsCase& c = GetParam();
  auto content = Load(c.categories);
  ASSERT_TRUE(content);
  const std::string about = TextOf(*content, "Sword", "Text");
  // About holds more paragraphs than the one compared. If it held no line break, find would give
  // npos and the whole text would be compared.
  EXPECT_EQ(about.substr(0, about.find('\n')), c.about);
  EXPECT_EQ(TextOf(*content, "Start", "ResetPopup/Box/Caption"), c.resetAsk);
  EXPECT_EQ(TextOf(*content, "Start", "ResetPopup/Box/Names"), c.resetNames);
  EXPECT_EQ(TextOf(*content, "Start", "ResetPopup/Box/Note"), c.resetKeeps);
}

// The counts follow from the rows: TwoOfEach has 20 + 2 + 1 + 1 = 24 levels, two categories named
// by the reset and two kept. The packs of one and three levels expect no words about pages, and a
// lone category is written in the singular.
const TextsCase kCases[] = {
    {"Bundled",
     {},
     "Fifteen categories, 758 levels in all, twenty levels a page.",
     "These seven categories go back to level 1:",
     "World Capitals, Science and Nature, World Geography, History, Food and Drink, Sports, Music "
     "and Art",
     "Your coins, your hint items and the other eight categories stay as they are."},
    {"OneCategoryTheResetCovers",
     {{"Level", 1, 3}},
     "One category, three levels.",
     "This category goes back to level 1:",
     "Level quiz",
     "Your coins and your hint items stay as they are."},
    {"OneCategoryTheResetKeeps",
     {{"evel", 0, 1}},
     "One category, one level.",
     "No category of this pack goes back to level 1.",
     "",
     "Your coins, your hint items and the other category stay as they are."},
    {"TwoOfEach",
     {{"Level", 1, 20}, {"Oevel", 8, 2}, {"0Level", 101, 1}, {"0Oevel", 108, 1}},
     "Four categories, 24 levels in all, twenty levels a page.",
     "These two categories go back to level 1:",
     "Level quiz, Oevel quiz",
     "Your coins, your hint items and the other two categories stay as they are."},
};

// The name becomes part of the test's name, so it has to be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Packs, PackTexts, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TextsCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
