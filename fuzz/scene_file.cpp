// Fuzzes the scene loader: any text as a scene file (with one prefab beside it) is parsed and
// built through the game's component registry without a crash; a scene that is refused says
// where, and one that is accepted resolved every reference.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "content/pack.h"
#include "content/scene_loader.h"
#include "engine/engine.h"
#include "game/components.h"

namespace {

constexpr const char* kPrefab =
    R"({"prefab": {"name": "Card", "rect": [0, 0, 100, 50], "components": [{"type": "Image"},
       {"type": "Button", "onClick": [{"hide": "./Text"}]}],
       "children": [{"name": "Text", "components": [{"type": "Label", "text": {"slot": "caption"}}]}]}})";

struct World {
  World() {
    engine.log().SetSink(std::make_shared<engine::CaptureLogSink>());
    game::RegisterGameComponents(engine.registry());
    content::Diagnostics d;
    pack.files["prefabs/card.json"] = content::ParseJson(kPrefab, "prefabs/card.json", d);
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
  for (const auto& d : diagnostics.all()) {
    if (d.where.line < 1 || d.where.column < 1) {
      std::fprintf(stderr, "scene fuzzer: a problem without its place: %s\n", d.ToString().c_str());
      std::abort();
    }
  }
  return 0;
}
