// What the checks of a pack's built scenes share: where a built object was written (its scene
// file, the page template or a prefab, at the object's line and column), and every object of a
// built tree.
#pragma once

#include <functional>
#include <vector>

#include "content/diagnostics.h"
#include "content/json_doc.h"
#include "content/pack.h"

namespace engine {
class Object;
}

namespace check {

// Where an object of a built tree was written.
using PlaceOf = std::function<content::Position(const engine::Object&)>;

// Places in a page: tiles from the tile prefab, levels from the level prefab, the rest from the
// page template.
PlaceOf PagePlaces(const content::Pack& pack);
// Places in a fixed scene, built from `file`.
PlaceOf ScenePlaces(const content::JsonValue& file);

// `root` and every object under it, in tree order.
std::vector<engine::Object*> AllUnder(engine::Object& root);

}  // namespace check
