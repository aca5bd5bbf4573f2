// The game's content: a checked level pack turned into the scenes the engine loads by name,
// the five fixed scenes from their files and the 240 page scenes from the page template, the
// tile prefab and the level prefab, with each level's fields set from levels.toml.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/diagnostics.h"
#include "content/pack.h"
#include "content/pack_source.h"
#include "content/scene_loader.h"

namespace engine {
class Engine;
class Object;
class Registry;
}  // namespace engine

namespace content {

inline constexpr std::array<const char*, 5> kFixedScenes = {"Start", "Select", "Shop", "Loading",
                                                            "Sword"};
inline constexpr int kLevelsPerPage = 20;
// Every scene of a pack together, as `tovi check` builds them one after another; each scene on
// its own stays under kMaxObjectsPerScene.
inline constexpr std::size_t kMaxObjectsPerPack = 1'000'000;

// The pages of a category that its written levels fill (at least one), of those its routing can
// reach (PageCountOf, pack.h): what the player is shown and offered.
int WrittenPageCount(const AuthoredCategory& category);

// How much of the scenes Load builds to check them. Building resolves every reference and
// binding; the fixed scenes and the first page of each category cover every scene file, the
// page template and both prefabs.
enum class SceneCheck {
  Sample,  // the fixed scenes and the first page of each category
  Skip,    // none, and the pack read with PackChecks::BuiltIn: for the built-in pack, which
           // the tests and the release build check whole
};

class GameContent {
 public:
  // Reads and checks the pack and, unless told to skip it, builds a sample of its scenes to
  // check them; nullptr when anything is wrong (see `diagnostics`). `passedBefore`, when given,
  // says whether these very files (Pack::fingerprint) passed the sample before in this very
  // program; the sample is then not built again. Only then are the files hashed as they are
  // read.
  static std::unique_ptr<GameContent> Load(
      const PackSource& source, const engine::Registry& registry, Diagnostics& diagnostics,
      SceneCheck check = SceneCheck::Sample,
      const std::function<bool(const Pack&)>& passedBefore = {});

  const Pack& pack() const { return *pack_; }
  // The five fixed scenes and every page scene.
  std::vector<std::string> SceneNames() const;
  // Builds the scene `name` under `root`. False (with diagnostics) when it cannot.
  bool BuildScene(const std::string& name, engine::Object& root, Diagnostics& diagnostics) const;
  // Makes every scene loadable by name in `engine`.
  void RegisterScenes(engine::Engine& engine) const;

 private:
  GameContent(std::unique_ptr<Pack> pack, const engine::Registry& registry);
  void BuildPage(const AuthoredCategory& category, int page, engine::Object& root,
                 SceneLoader& loader, Diagnostics& diagnostics) const;

  std::unique_ptr<Pack> pack_;
  const engine::Registry& registry_;
  SlotScope packSlots_;
  // Every scene is built from the plans of its objects, made once for all the builds of the
  // pack's scenes (the game's page changes, the check's threads).
  mutable ScenePlans plans_;
};

}  // namespace content
