// Fuzzes the scene loader: any text as a scene file (with prefabs beside it) is parsed and built
// through the game's component registry without a crash; a scene that is refused says where,
// one that is accepted resolved every reference, and none grows past the loader's limits. Beside
// the card prefab stand one that holds ten copies of itself and a four-level, ten-way tree, so
// that short inputs reach the limits of prefab depth and of objects per scene.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "content/pack.h"
#include "content/scene_loader.h"
#include "engine/engine.h"
#include "game/components.h"

namespace {

constexpr const char* kPrefab =
    R"({"prefab": {"name": "Card", "rect": [0, 0, 100, 50], "components": [{"type": "Image"},
       {"type": "Button", "onClick": [{"hide": "./Text"}]}],
       "children": [{"name": "Text", "components": [{"type": "Label", "text": {"slot": "caption"}}]}]}})";

// A prefab whose object holds ten instances of `child`.
std::string FanOut(const std::string& child) {
  std::string children;
  for (int i = 0; i < 10; ++i)
    children += std::string(i ? ", " : "") + R"({"prefab": ")" + child + R"(", "name": "c)" +
                std::to_string(i) + "\"}";
  return R"({"prefab": {"name": "p", "children": [)" + children + "]}}";
}

struct World {
  World() {
    engine.log().SetSink(std::make_shared<engine::CaptureLogSink>());
    game::RegisterGameComponents(engine.registry());
    content::Diagnostics d;
    pack.files["prefabs/card.json"] = content::ParseJson(kPrefab, "prefabs/card.json", d);
    pack.files["prefabs/loop.json"] = content::ParseJson(FanOut("loop"), "prefabs/loop.json", d);
    for (int level = 1; level <= 3; ++level) {
      const std::string name = "prefabs/tree" + std::to_string(level) + ".json";
      pack.files[name] = content::ParseJson(FanOut("tree" + std::to_string(level + 1)), name, d);
    }
    pack.files["prefabs/tree4.json"] =
        content::ParseJson(R"({"prefab": {"name": "leaf"}})", "prefabs/tree4.json", d);
    if (d.HasErrors()) std::abort();
    slots.Set("caption", std::string("hello"));
    slots.Set("number", std::int32_t{7});
  }
  engine::Engine engine;
  content::Pack pack;
  content::SlotScope slots;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World world;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  content::Diagnostics diagnostics;
  auto scene = content::ParseJson(text, "scene.json", diagnostics);
  if (!scene) {
    if (!diagnostics.HasErrors()) std::abort();
    return 0;
  }
  engine::Object root(world.engine, "", nullptr);
  content::SceneLoader loader(world.engine.registry(), world.pack, diagnostics);
  loader.BuildScene(*scene, root, world.slots);
  bool built = loader.Finish();
  if (built == diagnostics.HasErrors()) std::abort();
  if (loader.objectsBuilt() > content::kMaxObjectsPerScene) {
    std::fprintf(stderr, "scene fuzzer: %zu objects built\n", loader.objectsBuilt());
    std::abort();
  }
  for (const auto& d : diagnostics.all()) {
    if (d.where.line < 1 || d.where.column < 1) {
      std::fprintf(stderr, "scene fuzzer: a problem without its place: %s\n", d.ToString().c_str());
      std::abort();
    }
  }
  return 0;
}
