// tovi check: loads every scene of a pack, resolves every reference and binding, and reports
// each problem with its place, and draws every picture (app/check_media.h); what an editor would
// send back (content/editorial.h), a solved level that leaves its acting controls in reach, and
// texts that overflow, overlap or lack contrast (frontend/check/layout_check.h) are warnings.
#include <cstdio>
#include <iterator>
#include <vector>

#include "app/check_media.h"
#include "app/commands.h"
#include "content/editorial.h"
#include "engine/engine.h"
#include "frontend/canvas/look.h"
#include "frontend/check/layout_check.h"
#include "frontend/check/level_reach.h"
#include "game/components.h"

namespace app {
namespace {

std::size_t ObjectsUnder(const engine::Object& object) {
  std::size_t count = 0;
  for (const auto& child : object.children()) count += 1 + ObjectsUnder(*child);
  return count;
}

void Append(const content::Diagnostics& from, content::Diagnostics& to) {
  for (const auto& d : from.all()) {
    if (d.note)
      to.Note(d.where, d.message);
    else if (d.warning)
      to.Warning(d.where, d.message);
    else
      to.Error(d.where, d.message);
  }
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
  MediaCheck media;
  if (gameContent) {
    content::CheckEditorial(gameContent->pack(), diagnostics);
    for (const std::string& name : gameContent->SceneNames()) {
      engine::Object root(scratch, "", nullptr);
      if (gameContent->BuildScene(name, root, diagnostics)) ++scenes;
      media.Collect(name, root);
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
    frontend::CheckClearedLevels(*gameContent, scratch, diagnostics);
    // At each of the player's text sizes, over one build of each scene; each size's warnings
    // come after the size before it, as if each were checked on its own.
    std::vector<content::Diagnostics> atScale(std::size(frontend::canvas::kTextScales));
    std::vector<frontend::LayoutCheck> layout;
    for (std::size_t k = 0; k < atScale.size(); ++k)
      layout.emplace_back(atScale[k], frontend::canvas::kTextScales[k]);
    std::vector<frontend::LayoutCheck*> checks;
    for (auto& check : layout) checks.push_back(&check);
    frontend::CheckPackAtScales(checks, *gameContent, scratch);
    for (const auto& found : atScale) Append(found, diagnostics);
    media.Check(gameContent->pack(), *source, diagnostics);
  }
  for (const auto& d : diagnostics.all()) std::printf("%s\n", d.ToString().c_str());
  std::printf(
      "%s: %s: %zu categories, %zu levels, %zu scenes, %zu pictures; %d error(s), %d warning(s)\n",
      source->Describe().c_str(), diagnostics.HasErrors() ? "refused" : "good",
      gameContent ? gameContent->pack().categories.size() : 0, levels, scenes, media.pictures(),
      diagnostics.errors(), diagnostics.warnings());
  return diagnostics.HasErrors() ? 1 : 0;
}

}  // namespace app
