// tovi check: loads every scene of a pack, resolves every reference and binding, and reports
// each problem with its place; answers that lack an obvious spelling are warnings.
#include <cstdio>

#include "app/commands.h"
#include "engine/engine.h"
#include "game/components.h"

namespace app {
namespace {

std::size_t ObjectsUnder(const engine::Object& object) {
  std::size_t count = 0;
  for (const auto& child : object.children()) count += 1 + ObjectsUnder(*child);
  return count;
}

}  // namespace

int Check(const std::string& packDirectory) {
  auto source = OpenPack(packDirectory);
  engine::Engine scratch;
  scratch.log().SetSink(std::make_shared<engine::CaptureLogSink>());
  game::RegisterGameComponents(scratch.registry());
  content::Diagnostics diagnostics;
  auto gameContent = content::GameContent::Load(*source, scratch.registry(), diagnostics);
  std::size_t scenes = 0, levels = 0, objects = 0;
  if (gameContent) {
    for (const std::string& name : gameContent->SceneNames()) {
      engine::Object root(scratch, "", nullptr);
      if (gameContent->BuildScene(name, root, diagnostics)) ++scenes;
      objects += ObjectsUnder(root);
      if (objects > content::kMaxObjectsPerPack) {
        diagnostics.Error({source->Describe(), 0, 0},
                          "more than " + std::to_string(content::kMaxObjectsPerPack) +
                              " objects in the pack's scenes together, up to scene \"" + name +
                              "\"; the pages must be lighter");
        break;
      }
    }
    for (const auto& category : gameContent->pack().categories) levels += category.levels.size();
  }
  for (const auto& d : diagnostics.all()) std::printf("%s\n", d.ToString().c_str());
  std::printf("%s: %s: %zu categories, %zu levels, %zu scenes; %d error(s), %d warning(s)\n",
              source->Describe().c_str(), diagnostics.HasErrors() ? "refused" : "good",
              gameContent ? gameContent->pack().categories.size() : 0, levels, scenes,
              diagnostics.errors(), diagnostics.warnings());
  return diagnostics.HasErrors() ? 1 : 0;
}

}  // namespace app
