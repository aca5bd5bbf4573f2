#include "game/navigation/page_routing.h"

#include "engine/engine.h"
#include "engine/registry.h"
#include "game/state/save_n_load.h"

namespace game {

std::string PageSceneName(std::string_view prefix, std::int32_t page) {
  std::string name(prefix);
  if (page != 1) {
    name += ' ';
    name += std::to_string(page);
  }
  return name;
}

std::vector<std::string> AllPageSceneNames() {
  std::vector<std::string> names;
  auto addPages = [&](std::string_view prefix, std::int32_t from, std::int32_t to) {
    for (std::int32_t page = from; page <= to; ++page) names.push_back(PageSceneName(prefix, page));
  };
  for (const Category& category : Categories())
    if (!category.prefix.empty()) addPages(category.prefix, 1, kPageCount);
  addPages(CategoryFor(18).prefix, kPageCount + 1, kLongPageCount);
  return names;
}

void EntryScene::LevelSceneMove() {
  theSaveNLoad->LoadData();
  engine().LoadScene(PageSceneName(category_.prefix, PageFor(*category_.counter, pages_)));
}

template <class T>
void EntryScene::ReflectAs(engine::Registry& registry, const char* name) {
  registry.Add<T>(name)
      .Field("theSaveNLoad", &EntryScene::theSaveNLoad)
      .Op("LevelSceneMove", &EntryScene::LevelSceneMove);
}

namespace {
void GoBack(engine::Engine& engine, const Category& category) {
  engine.LoadSceneAsync(PageSceneName(category.prefix, PageFor(*category.counter, kPageCount)));
}
}  // namespace

void DirectScript::BackMain() {
  GoBack(engine(), CategoryFor(mycode));
}
void DirectScript::BackMain2() {
  GoBack(engine(), UncodedCategory());
}
void DirectScript::BackMain34() {
  GoBack(engine(), CategoryFor(34));
}

// The entry components are registered by a friend-free route: ReflectAs is a member of their
// base, so it may name the private reference field.
struct EntryRegistrar : EntryScene {
  static void All(engine::Registry& registry) {
    ReflectAs<StartScene>(registry, "StartScene");
    ReflectAs<Start2Scene>(registry, "Start2Scene");
    ReflectAs<StartScene8>(registry, "StartScene8");
    ReflectAs<StartScene9>(registry, "StartScene9");
    ReflectAs<StartScene18>(registry, "StartScene18");
    ReflectAs<StartScene34>(registry, "StartScene34");
    ReflectAs<StartScene56>(registry, "StartScene56");
    ReflectAs<StartScene78>(registry, "StartScene78");
  }
};

void RegisterPageRouting(engine::Registry& registry) {
  DirectScript::Reflect(registry);
  EntryRegistrar::All(registry);
}

}  // namespace game
