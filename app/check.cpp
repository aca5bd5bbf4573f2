// tovi check: loads every scene of a pack, resolves every reference and binding, and reports
// each problem with its place; what an editor would send back (content/editorial.h) is warned
// about.
#include <cstdio>

#include "app/commands.h"
#include "content/editorial.h"
#include "engine/engine.h"
#include "game/components.h"

namespace app {

int Check(const std::string& packDirectory) {
  auto source = OpenPack(packDirectory);
  engine::Engine scratch;
  scratch.log().SetSink(std::make_shared<engine::CaptureLogSink>());
  game::RegisterGameComponents(scratch.registry());
  content::Diagnostics diagnostics;
  auto gameContent = content::GameContent::Load(*source, scratch.registry(), diagnostics);
  std::size_t scenes = 0, levels = 0;
  if (gameContent) {
    content::CheckEditorial(gameContent->pack(), diagnostics);
    for (const std::string& name : gameContent->SceneNames()) {
      engine::Object root(scratch, "", nullptr);
      if (gameContent->BuildScene(name, root, diagnostics)) ++scenes;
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
