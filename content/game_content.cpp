#include "content/game_content.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/registry.h"
#include "game/navigation/page_routing.h"
#include "game/state/categories.h"
#include "game/state/game_state.h"

namespace content {
namespace {

constexpr const char* kPageTemplate = "templates/page.json";
constexpr int kTileColumns = 4;
// Four columns of tiles, centred on the 540-wide canvas.
constexpr float kTileSize = 108, kTileGap = 16, kTilesLeft = 30, kTilesTop = 214;
// The level prefab's question, alone on its line or beside the level's picture.
constexpr float kQuestionWidth = 430, kQuestionWidthBesidePicture = 248;
// Its font: a little smaller beside a picture, where the lines are short.
constexpr float kQuestionSize = 26, kQuestionSizeBesidePicture = 24;

std::string SceneFile(const std::string& name) {
  return "scenes/" + name + ".json";
}

// The page scenes of a category, as the category table gives them.
int PagesOf(const AuthoredCategory& category) {
  return game::CategoryByPrefix(category.prefix)->pages;
}

// The page that `sceneName` names, with its category; false for other names.
bool ParsePageName(const Pack& pack, const std::string& sceneName,
                   const AuthoredCategory*& category, int& page) {
  for (const auto& c : pack.categories) {
    for (int p = 1; p <= PagesOf(c); ++p) {
      if (game::PageSceneName(c.prefix, p) == sceneName) {
        category = &c;
        page = p;
        return true;
      }
    }
  }
  return false;
}

void SetField(engine::Component& c, const std::string& field, engine::FieldValue value) {
  c.type()->Field(field)->set(c, std::move(value));
}

}  // namespace

int WrittenPageCount(const AuthoredCategory& category) {
  const int authored = static_cast<int>(category.levels.size());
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
  // Every control that spends says its price.
  const std::string unlock = std::to_string(c.hintBarUnlockPrice);
  for (int bar : {2, 3}) {
    const std::string n = std::to_string(bar);
    packSlots_.Set("text.unlockBar" + n, "Hint " + n + " is locked: unlock for " + unlock);
    packSlots_.Set("text.unlockAsk" + n, "Unlock hint " + n + " for " + unlock +
                                             " Tovi Coins?\nIt stays open while you are on "
                                             "this level.");
  }
  packSlots_.Set("text.payUnlock", "Pay " + unlock);
  // The reset's seven categories, by title, in the order of the categories' table.
  std::string resetNames;
  for (const auto& category : pack_->categories) {
    if (!game::CategoryByPrefix(category.prefix)->reset) continue;
    resetNames += (resetNames.empty() ? "" : ", ") + category.title;
  }
  packSlots_.Set("text.resetNames", resetNames);
  packSlots_.Set("text.payHintItem", "Pay " + std::to_string(c.hintItemPrice));
  for (const auto& category : pack_->categories) {
    packSlots_.Set("title." + category.prefix, category.title);
    packSlots_.Set("levels." + category.prefix, static_cast<std::int32_t>(category.levels.size()));
  }
}

std::unique_ptr<GameContent> GameContent::Load(
    const PackSource& source, const engine::Registry& registry, Diagnostics& diagnostics,
    SceneCheck check, const std::function<bool(const Pack&)>& passedBefore) {
  auto pack = ReadPack(source, diagnostics);
  if (auto* directory = dynamic_cast<const DirectoryPackSource*>(&source))
    for (const auto& refused : directory->refused())
      diagnostics.Error({source.Describe(), 0, 0}, refused);
  for (const char* name : kFixedScenes)
    if (!pack->files.count(SceneFile(name)))
      diagnostics.Error({source.Describe(), 0, 0},
                        "scene \"" + std::string(name) + "\" is missing; add " + SceneFile(name));
  if (!pack->files.count(kPageTemplate))
    diagnostics.Error({source.Describe(), 0, 0},
                      std::string("the page template is missing; add ") + kPageTemplate);
  for (const auto& row : game::kCategories)
    if (!row.prefix.empty() && !pack->CategoryByPrefix(row.prefix))
      diagnostics.Error({"levels.toml", 0, 0}, "no category with prefix \"" +
                                                   std::string(row.prefix) +
                                                   "\"; every page scene needs its category");
  if (diagnostics.HasErrors()) return nullptr;

  std::unique_ptr<GameContent> content(new GameContent(std::move(pack), registry));
  if (check == SceneCheck::Skip) return content;
  // These very files passed the sample before, in this very program: it would pass again.
  if (passedBefore && passedBefore(*content->pack_)) return content;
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
  for (auto& page : game::AllPageSceneNames()) names.push_back(page);
  return names;
}

bool GameContent::BuildScene(const std::string& name, engine::Object& root,
                             Diagnostics& diagnostics) const {
  SceneLoader loader(registry_, *pack_, diagnostics, &plans_);
  int errorsBefore = diagnostics.errors();
  for (const char* fixed : kFixedScenes) {
    if (name == fixed) {
      loader.BuildScene(*pack_->files.at(SceneFile(name)), root, packSlots_);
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
  // Only the pages of written levels are counted, offered and linked; the routing's other
  // pages exist (a counter past the last level lands on one) and say the category is done.
  const int pages = WrittenPageCount(category);
  const int first = (page - 1) * kLevelsPerPage + 1;  // the first level number on this page
  const int authored = static_cast<int>(category.levels.size());
  const bool uncoded = !category.code.has_value();
  const bool past = page > pages;

  SlotScope pageSlots(&packSlots_);
  pageSlots.Set("page.title", category.title);
  pageSlots.Set("page.subtitle",
                past ? std::to_string(authored) + " levels, all cleared"
                     : "Page " + std::to_string(page) + " of " + std::to_string(pages));
  pageSlots.Set("page.code", category.code.value_or(0));
  pageSlots.Set("page.prefix", category.prefix);
  pageSlots.Set("page.hasPrev", page > 1);
  pageSlots.Set("page.prevScene", game::PageSceneName(category.prefix, past       ? pages
                                                                       : page > 1 ? page - 1
                                                                                  : 1));
  pageSlots.Set("page.hasNext", page < pages);
  pageSlots.Set("page.nextScene",
                game::PageSceneName(category.prefix, page < pages ? page + 1 : pages));
  pageSlots.Set("page.empty", first > authored);
  pageSlots.Set("page.notice",
                authored == 0
                    ? "No levels are written for " + category.title + " yet."
                    : "You have cleared every level of " + category.title + ".\nWell done!");
  pageSlots.Set("page.backCall", std::string(uncoded ? "Director:DirectScript.BackMain2"
                                                     : "Director:DirectScript.BackMain"));
  loader.BuildScene(*pack_->files.at(kPageTemplate), root, pageSlots);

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
  const engine::TypeInfo* inputType = registry_.Find(uncoded ? "InputButton2" : "InputButton");
  for (int i = 0; i < kLevelsPerPage; ++i) {
    const int number = first + i;
    const bool hasLevel = number <= authored;
    if (!hasLevel) break;  // tiles follow the written levels
    const std::string levelName = "L" + std::to_string(i + 1);

    SlotScope tileSlots(&pageSlots);
    tileSlots.Set("tile.x",
                  kTilesLeft + static_cast<float>(i % kTileColumns) * (kTileSize + kTileGap));
    tileSlots.Set("tile.y",
                  kTilesTop + static_cast<float>(i / kTileColumns) * (kTileSize + kTileGap));
    tileSlots.Set("tile.label", std::to_string(number));
    // A tile past the authored levels stays locked: its open faces lead nowhere.
    tileSlots.Set("tile.level", hasLevel ? "Levels/" + levelName : std::string("."));
    tileSlots.Set("tile.openAt", hasLevel ? number : INT32_MAX);
    tileSlots.Set("tile.solvedAt", hasLevel ? number + 1 : INT32_MAX);
    tileSlots.Set("tile.authored", hasLevel);
    // A locked tile says what opens it: the level before it.
    tileSlots.Set("tile.lockWhy", "after " + std::to_string(number - 1));
    tileSlots.Set("tile.lockTell", "Clear level " + std::to_string(number - 1) + " to open level " +
                                       std::to_string(number) + ".");
    loader.Instantiate(*tilePrefab, *tiles, "T" + std::to_string(i + 1), tileSlots);
    if (!hasLevel) continue;

    const AuthoredLevel& level = category.levels[static_cast<std::size_t>(number - 1)];
    const bool lastOnPage = i + 1 == kLevelsPerPage || number + 1 > authored;
    SlotScope levelSlots(&pageSlots);
    levelSlots.Set("level.inputType", inputType->name);
    levelSlots.Set("level.answerCall", ".:" + inputType->name + ".Inputbutton");
    levelSlots.Set("level.hintUseCall", ".:" + inputType->name + ".HintUse");
    levelSlots.Set("level.question", level.question);
    // A picture sits to the right of a narrower question.
    levelSlots.Set("level.hasPicture", !level.picture.empty());
    levelSlots.Set("level.picture", level.picture);
    levelSlots.Set("level.alt", level.alt);
    levelSlots.Set("level.questionWidth",
                   level.picture.empty() ? kQuestionWidth : kQuestionWidthBesidePicture);
    levelSlots.Set("level.questionSize",
                   level.picture.empty() ? kQuestionSize : kQuestionSizeBesidePicture);
    levelSlots.Set("level.caption", "Level " + std::to_string(number));
    levelSlots.Set("level.answer", level.answers.front());
    for (int k = 0; k < 3; ++k) {
      bool has = static_cast<std::size_t>(k) < level.hints.size();
      levelSlots.Set("level.hint" + std::to_string(k + 1),
                     has ? level.hints[static_cast<std::size_t>(k)] : std::string("No hint here."));
    }
    levelSlots.Set("level.hasNextOnPage", !lastOnPage);
    levelSlots.Set("level.next",
                   lastOnPage ? std::string(".") : "Levels/L" + std::to_string(i + 2));
    levelSlots.Set("level.hasNextPage", lastOnPage && page < pages && number < authored);
    levelSlots.Set("level.isLast", number == authored);
    levelSlots.Set("level.completeText",
                   "That was the last level of " + category.title + ":\nthe category is complete!");
    levelSlots.Set("level.nextPage",
                   game::PageSceneName(category.prefix, page < pages ? page + 1 : pages));
    engine::Object* instance = loader.Instantiate(*levelPrefab, *levels, levelName, levelSlots);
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
    // The written answers and the derived spellings the pack asks for; the check stays exact.
    const AnswerSlots slots = SlotsOf(*pack_, level);
    for (std::size_t a = 0; a < slots.slots.size(); ++a)
      SetField(*input, a == 0 ? "answer" : "answer" + std::to_string(a), slots.slots[a]);
  }
}

void GameContent::RegisterScenes(engine::Engine& engine) const {
  for (const std::string& name : SceneNames()) {
    engine.AddScene(name, [this, &engine, name](engine::Object& root) {
      Diagnostics diagnostics;
      if (!BuildScene(name, root, diagnostics))
        for (const auto& d : diagnostics.all()) engine.log().Write(d.ToString());
    });
  }
}

}  // namespace content
