#include "content/game_content.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/registry.h"
#include "game/economy/coin_text.h"
#include "game/navigation/page_routing.h"
#include "game/quiz/input_button.h"
#include "game/state/categories.h"
#include "game/state/game_state.h"

namespace content {
namespace {

constexpr const char* kPageTemplate = "templates/page.json";
constexpr int kTileColumns = 4;
// Four columns of tiles, centred on the 540-wide canvas.
constexpr float kTileSize = 108, kTileGap = 16, kTilesLeft = 30, kTilesTop = 214;
// Select's category buttons, two columns under its header.
constexpr int kSelectColumns = 2;
constexpr float kSelectLeft = 20, kSelectTop = 130, kSelectWidth = 245, kSelectHeight = 78,
                kSelectGap = 10;
// The level prefab's question, alone on its line or beside the level's picture.
constexpr float kQuestionWidth = 430, kQuestionWidthBesidePicture = 248;
// Its font: a little smaller beside a picture, where the lines are short.
constexpr float kQuestionSize = 26, kQuestionSizeBesidePicture = 24;

// "seven categories", "one category", "758 levels": small counts in words, as the game's texts
// name them where they are first met.
std::string Counted(std::size_t n, const std::string& one, const std::string& many) {
  static constexpr const char* kWords[] = {
      "no",       "one",     "two",     "three",     "four",     "five",     "six",
      "seven",    "eight",   "nine",    "ten",       "eleven",   "twelve",   "thirteen",
      "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen", "twenty"};
  const std::string count =
      n < std::size(kWords) ? kWords[n] : game::Grouped(static_cast<std::int64_t>(n));
  return count + " " + (n == 1 ? one : many);
}

std::string Capitalized(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 32);
  return text;
}

std::string SceneFile(const std::string& name) {
  return "scenes/" + name + ".json";
}

// The page that `sceneName` names, with its category; false for other names.
bool ParsePageName(const Pack& pack, const std::string& sceneName,
                   const AuthoredCategory*& category, int& page) {
  for (const auto& c : pack.categories) {
    for (int p = 1; p <= PageCountOf(c); ++p) {
      if (game::PageSceneName(c.prefix, p) == sceneName) {
        category = &c;
        page = p;
        return true;
      }
    }
  }
  return false;
}

// The component's type must have a field of this name, since the lookup is used unchecked.
void SetField(engine::Component& c, const std::string& field, engine::FieldValue value) {
  c.type()->Field(field)->set(c, std::move(value));
}

// Where a page stands in its category.
struct PagePlace {
  const AuthoredCategory& category;
  int page;
  int pages;     // the pages its written levels fill
  int authored;  // the levels written
  int first;     // the number of the first level on the page

  // Past the written pages: a counter past the last level lands here.
  bool past() const { return page > pages; }
  bool hasNext() const { return page < pages; }
  std::string nextScene() const {
    return game::PageSceneName(category.prefix, hasNext() ? page + 1 : pages);
  }
};

// Only the pages of written levels are counted, offered and linked; the routing's other pages
// exist and say the category is done.
void SetPageSlots(SlotScope& slots, const PagePlace& at) {
  const AuthoredCategory& category = at.category;
  slots.Set("page.title", category.title);
  slots.Set("page.subtitle",
            at.past() ? std::to_string(at.authored) + " levels, all cleared"
                      : "Page " + std::to_string(at.page) + " of " + std::to_string(at.pages));
  slots.Set("page.code", category.code.value_or(0));
  slots.Set("page.prefix", category.prefix);
  slots.Set("page.hasPrev", at.page > 1);
  slots.Set("page.prevScene", game::PageSceneName(category.prefix, at.past()     ? at.pages
                                                                   : at.page > 1 ? at.page - 1
                                                                                 : 1));
  slots.Set("page.hasNext", at.hasNext());
  slots.Set("page.nextScene", at.nextScene());
  slots.Set("page.empty", at.first > at.authored);
  slots.Set("page.notice",
            at.authored == 0
                ? "No levels are written for " + category.title + " yet."
                : "You have cleared every level of " + category.title + ".\nWell done!");
  slots.Set("page.backCall", std::string(category.code ? "Director:DirectScript.BackMain"
                                                       : "Director:DirectScript.BackMain2"));
}

// The tile of level `number`, the `index`th on its page (from 0): four to a row, locked until the
// level before it is cleared. A category's first level has no lock at all: whatever its counter
// holds (a save file without the key reads 0), the player can always begin.
void SetTileSlots(SlotScope& slots, int index, int number) {
  slots.Set("tile.x",
            kTilesLeft + static_cast<float>(index % kTileColumns) * (kTileSize + kTileGap));
  slots.Set("tile.y",
            kTilesTop + static_cast<float>(index / kTileColumns) * (kTileSize + kTileGap));
  slots.Set("tile.label", std::to_string(number));
  slots.Set("tile.level", "Levels/L" + std::to_string(index + 1));
  slots.Set("tile.openAt", number);
  slots.Set("tile.solvedAt", number + 1);
  slots.Set("tile.lockable", number > 1);
  slots.Set("tile.authored", true);  // every tile stands for a written level
  // A locked tile says what opens it: the level before it.
  slots.Set("tile.lockWhy", "clear " + std::to_string(number - 1));
  slots.Set("tile.lockTell", "Clear level " + std::to_string(number - 1) + " to open level " +
                                 std::to_string(number) + ".");
}

// The level prefab's texts, its answer control's type and where its clear panel leads.
void SetLevelSlots(SlotScope& slots, const PagePlace& at, const AuthoredLevel& level, int index,
                   const std::string& inputType) {
  const int number = at.first + index;
  const bool lastOnPage = index + 1 == kLevelsPerPage || number + 1 > at.authored;
  slots.Set("level.inputType", inputType);
  slots.Set("level.answerCall", ".:" + inputType + ".Inputbutton");
  slots.Set("level.hintUseCall", ".:" + inputType + ".HintUse");
  slots.Set("level.question", level.question);
  // A picture sits to the right of a narrower question.
  slots.Set("level.hasPicture", !level.picture.empty());
  slots.Set("level.picture", level.picture);
  slots.Set("level.alt", level.alt);
  slots.Set("level.questionWidth",
            level.picture.empty() ? kQuestionWidth : kQuestionWidthBesidePicture);
  slots.Set("level.questionSize",
            level.picture.empty() ? kQuestionSize : kQuestionSizeBesidePicture);
  slots.Set("level.caption", "Level " + std::to_string(number));
  slots.Set("level.answer", level.answers.front());
  for (int k = 0; k < 3; ++k) {
    bool has = static_cast<std::size_t>(k) < level.hints.size();
    slots.Set("level.hint" + std::to_string(k + 1),
              has ? level.hints[static_cast<std::size_t>(k)] : std::string("No hint here."));
  }
  slots.Set("level.hasNextOnPage", !lastOnPage);
  slots.Set("level.next", lastOnPage ? std::string(".") : "Levels/L" + std::to_string(index + 2));
  slots.Set("level.hasNextPage", lastOnPage && at.hasNext() && number < at.authored);
  slots.Set("level.isLast", number == at.authored);
  // The last level of a category clears with a fanfare, the others with a short burst.
  slots.Set("level.burstClip",
            std::string(number == at.authored ? "sounds/fanfare.wav" : "sounds/burst.wav"));
  slots.Set("level.completeText",
            "That was the last level of " + at.category.title + ":\nthe category is complete!");
  slots.Set("level.nextPage", at.nextScene());
}

}  // namespace

int WrittenPageCount(const AuthoredCategory& category) {
  const int authored = static_cast<int>(category.levels.size());
  // Rounds up, so one level more than a full page makes a second page. A category with no levels
  // still gets page 1, which shows the notice, and the upper bound keeps the count within the
  // pages the routing has.
  return std::clamp((authored + kLevelsPerPage - 1) / kLevelsPerPage, 1, PageCountOf(category));
}

GameContent::GameContent(std::unique_ptr<Pack> pack, const engine::Registry& registry)
    : pack_(std::move(pack)), registry_(registry) {
  const PackConfig& c = pack_->config;
  packSlots_.Set("pack.name", c.name);
  packSlots_.Set("pack.adUnitId", c.adUnitId);
  packSlots_.Set("pack.app1", c.siblingApps[0]);
  packSlots_.Set("pack.app2", c.siblingApps[1]);
  packSlots_.Set("pack.app3", c.siblingApps[2]);
  packSlots_.Set("price.hintItem", c.hintItemPrice);
  packSlots_.Set("price.hintItemSell", c.hintItemSellPrice);
  packSlots_.Set("price.hintBarUnlock", c.hintBarUnlockPrice);
  // Every control that spends says its price, with its unit.
  const std::string unlock = game::Grouped(c.hintBarUnlockPrice);
  for (int bar : {2, 3}) {
    const std::string n = std::to_string(bar);
    packSlots_.Set("text.unlockBar" + n,
                   "Hint " + n + ": " + game::ToviCoins(c.hintBarUnlockPrice) + " to unlock");
    packSlots_.Set("text.unlockAsk" + n, "Unlock hint " + n + " for " +
                                             game::ToviCoins(c.hintBarUnlockPrice) +
                                             "?\nIt shows at once and stays open while you are "
                                             "on this level.");
  }
  packSlots_.Set("text.payUnlock", "Pay " + unlock);
  // The reset's categories that have levels, by title, in the order of the categories' table;
  // its popup counts them and the written categories it keeps, as this pack has them.
  std::string resetNames;
  std::size_t writtenCategories = 0, reset = 0, levels = 0;
  for (const auto& category : pack_->categories) {
    if (category.levels.empty()) continue;
    ++writtenCategories;
    levels += category.levels.size();
    if (!game::CategoryByPrefix(category.prefix)->reset) continue;
    ++reset;
    resetNames += (resetNames.empty() ? "" : ", ") + category.title;
  }
  packSlots_.Set("text.resetNames", resetNames);
  packSlots_.Set(
      "text.resetAsk",
      reset == 0   ? std::string("No category of this pack goes back to level 1.")
      : reset == 1 ? std::string("This category goes back to level 1:")
                   : "These " + Counted(reset, "category", "categories") + " go back to level 1:");
  const std::size_t kept = writtenCategories - reset;
  packSlots_.Set("text.resetKeeps",
                 kept == 0 ? std::string("Your coins and your hint items stay as they are.")
                           : "Your coins, your hint items and the other " +
                                 (kept == 1 ? std::string("category")
                                            : Counted(kept, "category", "categories")) +
                                 " stay as they are.");
  packSlots_.Set("text.payHintItem", "Pay " + game::Grouped(c.hintItemPrice));
  // What the answer check accepts, told as the pack's matching makes it true.
  const std::string accepted = AcceptedSpellings(pack_->matching.forms, pack_->matching.compare);
  packSlots_.Set("text.about",
                 Capitalized(Counted(writtenCategories, "category", "categories")) + ", " +
                     Counted(levels, "level", "levels") +
                     (levels > static_cast<std::size_t>(kLevelsPerPage)
                          ? " in all, " + Counted(kLevelsPerPage, "level", "levels") + " a page."
                          : std::string(".")) +
                     "\n\nEvery answer you get right pays 50 Tovi Coins and is saved at once.\n\n" +
                     accepted);
  packSlots_.Set("text.guide",
                 "Type the answer and press \"Check answer\".\n" + accepted +
                     "\n\nReveal hints from the bars, pay Tovi Coins to unlock the last "
                     "two, spend a hint item to answer at once, or watch an ad for "
                     "1,000 Tovi Coins.");
  // Select shows the categories that have levels, two to a row in the order levels.toml
  // writes them; the others are hidden after them.
  int shown = 0;
  for (bool written : {true, false}) {
    for (const auto& category : pack_->categories) {
      if (category.levels.empty() == written) continue;
      const float column = static_cast<float>(shown % kSelectColumns);
      const float row = static_cast<float>(shown / kSelectColumns);
      packSlots_.Set("select." + category.prefix + ".shown", written);
      packSlots_.Set("select." + category.prefix + ".x",
                     kSelectLeft + column * (kSelectWidth + kSelectGap));
      packSlots_.Set("select." + category.prefix + ".y",
                     kSelectTop + row * (kSelectHeight + kSelectGap));
      ++shown;
    }
  }
  for (const auto& category : pack_->categories) {
    packSlots_.Set("title." + category.prefix, category.title);
    packSlots_.Set("levels." + category.prefix, static_cast<std::int32_t>(category.levels.size()));
  }
}

std::unique_ptr<GameContent> GameContent::Load(
    const PackSource& source, const engine::Registry& registry, Diagnostics& diagnostics,
    SceneCheck check, const std::function<bool(const Pack&)>& passedBefore) {
  // Only a sample that may have passed before needs the files' digest to find out.
  const bool remembered = check == SceneCheck::Sample && passedBefore;
  auto pack =
      ReadPack(source, diagnostics, remembered ? PackFingerprint::Files : PackFingerprint::Skip,
               check == SceneCheck::Skip ? PackChecks::BuiltIn : PackChecks::All);
  for (const auto& refused : source.RefusedFiles())
    diagnostics.Error({source.Describe(), 0, 0}, refused);
  for (const char* name : kFixedScenes)
    if (!pack->HasFile(SceneFile(name)))
      diagnostics.Error({source.Describe(), 0, 0},
                        "scene \"" + std::string(name) + "\" is missing; add " + SceneFile(name));
  if (!pack->HasFile(kPageTemplate))
    diagnostics.Error({source.Describe(), 0, 0},
                      std::string("the page template is missing; add ") + kPageTemplate);
  if (diagnostics.HasErrors()) return nullptr;

  std::unique_ptr<GameContent> content(new GameContent(std::move(pack), registry));
  if (check == SceneCheck::Skip) return content;
  // These very files passed the sample before, in this very program: it would pass again.
  if (remembered && passedBefore(*content->pack_)) return content;
  engine::Engine scratch;
  game::GameState scratchState;  // a sample's components never touch the game's
  scratch.SetGameState(&scratchState);
  for (const char* name : kFixedScenes) {
    engine::Object root(scratch, "", nullptr);
    content->BuildScene(name, root, diagnostics);
  }
  for (const auto& category : content->pack_->categories) {
    engine::Object root(scratch, "", nullptr);
    content->BuildScene(category.prefix, root, diagnostics);
  }
  if (diagnostics.HasErrors()) return nullptr;
  return content;
}

std::vector<std::string> GameContent::SceneNames() const {
  std::vector<std::string> names(kFixedScenes.begin(), kFixedScenes.end());
  // Every page of the routing is listed, also those past the written levels, so a counter that
  // lands there finds a scene.
  for (auto& page : game::AllPageSceneNames()) names.push_back(page);
  return names;
}

bool GameContent::BuildScene(const std::string& name, engine::Object& root,
                             Diagnostics& diagnostics) const {
  SceneLoader loader(registry_, *pack_, diagnostics, &plans_);
  int errorsBefore = diagnostics.errors();
  for (const char* fixed : kFixedScenes) {
    if (name == fixed) {
      loader.BuildScene(*pack_->File(SceneFile(name)), root, packSlots_);
      return loader.Finish() && diagnostics.errors() == errorsBefore;
    }
  }
  const AuthoredCategory* category = nullptr;
  int page = 0;
  if (!ParsePageName(*pack_, name, category, page)) {
    diagnostics.Error({"", 0, 0}, "no scene \"" + name + "\" in this pack");
    return false;
  }
  BuildPage(*category, page, root, loader, diagnostics);
  return loader.Finish() && diagnostics.errors() == errorsBefore;
}

void GameContent::BuildPage(const AuthoredCategory& category, int page, engine::Object& root,
                            SceneLoader& loader, Diagnostics& diagnostics) const {
  const PagePlace at{category, page, WrittenPageCount(category),
                     static_cast<int>(category.levels.size()), (page - 1) * kLevelsPerPage + 1};
  SlotScope pageSlots(&packSlots_);
  SetPageSlots(pageSlots, at);
  loader.BuildScene(*pack_->File(kPageTemplate), root, pageSlots);

  engine::Object* tiles = root.Find("Tiles");
  engine::Object* levels = root.Find("Levels");
  const JsonValue* tilePrefab = pack_->Prefab("tile");
  const JsonValue* levelPrefab = pack_->Prefab("level");
  if (!tiles || !levels || !tilePrefab || !levelPrefab) {
    diagnostics.Error({kPageTemplate, 0, 0},
                      "a page needs objects \"Tiles\" and \"Levels\" and the prefabs "
                      "prefabs/tile.json and prefabs/level.json");
    return;
  }
  const engine::TypeInfo* inputType =
      registry_.Find(category.code ? "InputButton" : "InputButton2");
  // Tiles follow the written levels.
  for (int i = 0; i < kLevelsPerPage && at.first + i <= at.authored; ++i) {
    const int number = at.first + i;
    SlotScope tileSlots(&pageSlots);
    SetTileSlots(tileSlots, i, number);
    loader.Instantiate(*tilePrefab, *tiles, "T" + std::to_string(i + 1), tileSlots);

    const AuthoredLevel& level = category.levels[static_cast<std::size_t>(number - 1)];
    SlotScope levelSlots(&pageSlots);
    SetLevelSlots(levelSlots, at, level, i, inputType->name);
    engine::Object* instance =
        loader.Instantiate(*levelPrefab, *levels, "L" + std::to_string(i + 1), levelSlots);
    if (!instance) continue;
    engine::Component* input = instance->GetByTypeName(inputType->name);
    if (!input) {
      diagnostics.Error(
          {"prefabs/level.json", 0, 0},
          "the level prefab's root needs a {\"type\": {\"slot\": \"level.inputType\"}} "
          "component");
      continue;
    }
    SetField(*input, "verzioncode", category.code.value_or(0));
    SetField(*input, "mylevel", number);
    // The written answers and the derived spellings the pack asks for, compared as it says.
    const AnswerSlots slots = SlotsOf(*pack_, level);
    for (std::size_t a = 0; a < slots.slots.size(); ++a)
      SetField(*input, a == 0 ? "answer" : "answer" + std::to_string(a), slots.slots[a]);
    if (auto* button = dynamic_cast<game::InputButton*>(input))
      button->compare = pack_->matching.compare;
  }
}

void GameContent::RegisterScenes(engine::Engine& engine) const {
  for (const std::string& name : SceneNames()) {
    // The callback holds this object and the engine by address, so both must outlive its last
    // call. The name is copied, because the list it comes from is gone after the loop.
    engine.AddScene(name, [this, &engine, name](engine::Object& root) {
      Diagnostics diagnostics;
      // Each build starts with fresh diagnostics, and they are logged only when it fails; what was
      // built up to then stays under the root.
      if (!BuildScene(name, root, diagnostics))
        for (const auto& d : diagnostics.all()) engine.log().Write(d.ToString());
    });
  }
}

}  // namespace content
