/*
 * Traces a built object back to the JSON it came from by matching names. The names from just below
 * the tree's root down to the object form a path, and that path is followed through nested lists
 * of JSON objects. The functions returned here choose which JSON tree to walk and how much of the
 * path to skip. They capture the pack or the file by reference, so it must outlive them.
 */
#include "check/scene_places.h"

#include <algorithm>
#include <string>

#include "engine/object.h"

namespace check {
namespace {

// The position of the object named by `names` in a list of scene-file objects.
content::Position Walk(const content::JsonValue* object, const content::JsonValue* list,
                       const std::vector<std::string>& names, std::size_t from) {
  content::Position where = object ? object->where : content::Position{};
  for (std::size_t i = from; i < names.size() && list; ++i) {
    const content::JsonValue* found = nullptr;
    // The search does not stop at a match, so of several items with the same name the last one
    // counts.
    for (const auto& item : list->items)
      if (const auto* n = item.Member("name"); n && n->string == names[i]) found = &item;
    // An unmatched name ends the walk with the position of the deepest ancestor found so far.
    if (!found) break;
    where = found->where;
    list = found->Member("children");
  }
  return where;
}

std::vector<std::string> Names(const engine::Object& o) {
  std::vector<std::string> names;
  // An object without a parent adds no name, so the root is left out of the path and has an empty
  // path itself.
  for (const engine::Object* p = &o; p && p->parent(); p = p->parent()) names.push_back(p->name());
  std::reverse(names.begin(), names.end());
  return names;
}

void Under(engine::Object& o, std::vector<engine::Object*>& out) {
  out.push_back(&o);
  for (auto& child : o.children()) Under(*child, out);
}

}  // namespace

PlaceOf PagePlaces(const content::Pack& pack) {
  return [&pack](const engine::Object& o) {
    std::vector<std::string> names = Names(o);
    for (const char* part : {"Tiles", "Levels"}) {
      // The first name is the part and the second the single tile or level in it, neither of which
      // the prefab lists; the walk through the prefab's children therefore starts at index 2.
      if (names.size() >= 2 && names[0] == part) {
        const content::JsonValue* prefab = pack.Prefab(names[0] == "Tiles" ? "tile" : "level");
        const content::JsonValue* root = prefab ? prefab->Member("prefab") : nullptr;
        if (root) return Walk(root, root->Member("children"), names, 2);
      }
    }
    const content::JsonValue* page = pack.files.at("templates/page.json").get();
    return Walk(page, page->Member("objects"), names, 0);
  };
}

PlaceOf ScenePlaces(const content::JsonValue& file) {
  return
      [&file](const engine::Object& o) { return Walk(&file, file.Member("objects"), Names(o), 0); };
}

std::vector<engine::Object*> AllUnder(engine::Object& root) {
  std::vector<engine::Object*> all;
  Under(root, all);
  return all;
}

}  // namespace check
