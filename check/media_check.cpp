/*
 * Notes the sprites and clips that built scenes name, then reads, draws and judges them together.
 * Collect walks one scene, Add merges what a later scene's checker noted, and Seen takes in what
 * the layout check saw behind the pictures; all of this has to come before Check, which is const
 * and works on what was gathered. Check hands each picture name to CheckPicture on several
 * threads, reports the errors in name order, and passes the looks that came back to Judge, which
 * warns about contrast. Sounds come last.
 */
#include "check/media_check.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "check/parallel.h"
#include "content/game_content.h"
#include "content/pack_assets.h"
#include "engine/widgets.h"
#include "frontend/canvas/look.h"
#include "frontend/sdl/picture_check.h"

namespace check {
namespace {

// An icon's ink against what is behind it, as for large text; an edge sample that melts into
// its background, and the share of the edge (one in kMeltingShare) that asks for an outline.
constexpr double kIconContrast = 3.0;
constexpr double kMeltingContrast = 1.5;
constexpr int kMeltingShare = 8;

// The screens a picture is drawn on: the reference canvas, and a 2160 x 3840 portrait screen.
constexpr float kScales[] = {1, 4};
constexpr unsigned kDrawingThreads = 4;

// The file that put an object into a scene: a fixed scene's own file, or for a page the level
// prefab (its levels) or the page template.
std::string SourceFile(const std::string& sceneName, const std::string& objectPath) {
  // A fixed scene's name wins over the object's path. Otherwise the path must start with "Levels/"
  // for the prefab: "Levels/L1/Picture" gives prefabs/level.json, while "Header/Levels/Icon" gives
  // templates/page.json.
  for (const char* fixed : content::kFixedScenes)
    if (sceneName == fixed) return "scenes/" + sceneName + ".json";
  return objectPath.rfind("Levels/", 0) == 0 ? "prefabs/level.json" : "templates/page.json";
}

}  // namespace

void MediaCheck::CheckPicture(const std::string& name, const Use& use, bool ofALevel,
                              const content::Position& at, const content::PackSource& source,
                              const frontend::sdl::PictureCheck* pictureCheck,
                              const std::string& moduleError, content::Diagnostics& found,
                              std::optional<frontend::sdl::PictureLook>& look) {
  std::string what = "the picture \"" + name + "\" (" + use.where + ")";
  // Missing alt text does not end the check, so one picture can report this and a loading or
  // drawing error. Each later problem returns at once, so at most one of those is added.
  if (!use.hasAlt) found.Error(at, what + " has no alt text; say what it shows");
  if (std::string why = content::AssetProblem(source, name); !why.empty()) {
    // A level's missing file was reported when the pack was read.
    if (!ofALevel) found.Error(at, what + ": " + why);
    return;
  }
  if (!pictureCheck) {
    found.Error(at, what + " cannot be drawn: " + moduleError);
    return;
  }
  auto read = content::AssetBytes(source, name);
  if (!read) {
    found.Error(at, what + " cannot be read");
    return;
  }
  const std::string bytes = std::move(*read);
  for (float scale : kScales) {
    // Rounded to the nearest pixel at each scale on its own: a width of 100.3 is drawn at 100 and
    // then at 401, not 400.
    int w = static_cast<int>(std::lround(use.width * scale));
    int h = static_cast<int>(std::lround(use.height * scale));
    std::string error;
    if (!pictureCheck->draws(name, bytes, w, h, error)) {
      found.Error(at, what + " cannot be drawn at " + std::to_string(w) + " x " +
                          std::to_string(h) + " pixels: " + error);
      // The first size that fails ends the check. `look` stays empty, so Judge passes over this
      // picture instead of warning about something that was not drawn.
      return;
    }
  }
  // Filled apart from `look`, which is set only on success. A failure here is not reported; the
  // picture just goes unjudged.
  frontend::sdl::PictureLook drawn;
  std::string error;
  if (pictureCheck->looks(name, bytes, drawn, error)) look = drawn;
}

void MediaCheck::Seen(const std::vector<PictureSeen>& seen) {
  for (const PictureSeen& picture : seen) {
    // The background is part of the key, so one picture at one place is kept once for each colour
    // it is seen on. Of equal sightings the first stays, and its `what` is the one a warning
    // quotes.
    std::string key = picture.sprite + '\0' + picture.where.file + ':' +
                      std::to_string(picture.where.line) + ':' +
                      std::to_string(picture.where.column) + ':' + std::to_string(picture.behind) +
                      (picture.outlined ? "o" : "");
    if (seenKeys_.insert(std::move(key)).second) seen_.push_back(picture);
  }
}

void MediaCheck::Judge(const std::map<std::string, frontend::sdl::PictureLook>& looks,
                       content::Diagnostics& diagnostics) const {
  // Drops the low alpha byte: 0x336699ff becomes "#336699", which with its terminator fills the
  // eight characters.
  auto hex = [](std::uint32_t c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(c >> 8));
    return std::string(text);
  };
  // Unlike the key in Seen, this one leaves out the background, so a place that fails on several
  // colours is warned of for the first failing one only.
  std::set<std::string> warned;  // once for each place and picture
  for (const PictureSeen& seen : seen_) {
    auto found = looks.find(seen.sprite);
    if (found == looks.end()) continue;
    const frontend::sdl::PictureLook& look = found->second;
    const std::string key = seen.where.file + ':' + std::to_string(seen.where.line) + ':' +
                            std::to_string(seen.where.column) + ':' + seen.sprite;
    char figures[96];
    if (seen.icon) {
      // The ink is made fully opaque before blending, so its own alpha does not weaken the
      // contrast.
      engine::Color ink = frontend::canvas::Blend(seen.behind, look.ink | 0xff);
      double ratio = frontend::canvas::ContrastRatio(ink, seen.behind);
      // The small tolerance lets a ratio that rounding left just below 3 pass. The key is inserted
      // only once the ratio has failed; a good background therefore does not use up the place's
      // one warning.
      if (ratio + 1e-9 >= kIconContrast || !warned.insert(key).second) continue;
      std::snprintf(figures, sizeof figures, "%.2f:1 (%s on %s), under %.1f:1", ratio,
                    hex(ink).c_str(), hex(seen.behind).c_str(), kIconContrast);
      diagnostics.Warning(seen.where, seen.what + ": the icon \"" + seen.sprite +
                                          "\" has a contrast of " + figures +
                                          "; draw it in a colour that stands out from what is "
                                          "behind it");
      continue;
    }
    if (seen.outlined || look.edges == 0) continue;
    int melting = 0;
    std::uint32_t nearest = look.edge[0];
    // Above the largest possible contrast ratio, 21:1, so the first sample always replaces it.
    double least = 100;
    for (int i = 0; i < look.edges; ++i) {
      double ratio = frontend::canvas::ContrastRatio(look.edge[i], seen.behind);
      melting += ratio < kMeltingContrast;
      if (ratio < least) least = ratio, nearest = look.edge[i];
    }
    // Measured against the full kEdgeSamples, not `look.edges`, so samples the picture lacks count
    // as not melting. If kEdgeSamples were 64, 8 melting samples would warn (8 * 8 = 64) and 7
    // would not.
    if (melting * kMeltingShare < frontend::sdl::PictureLook::kEdgeSamples ||
        !warned.insert(key).second)
      continue;
    std::snprintf(figures, sizeof figures, "%s on %s, %.2f:1", hex(nearest).c_str(),
                  hex(seen.behind).c_str(), least);
    diagnostics.Warning(
        seen.where, seen.what + ": the picture \"" + seen.sprite +
                        "\" meets a background of nearly its colour along " +
                        std::to_string(100 * melting / frontend::sdl::PictureLook::kEdgeSamples) +
                        " % of its edge (" + figures +
                        "); give its Image an outline of a colour that stands out from both");
  }
}

// Starts at the children: components on the root itself are not looked at.
void MediaCheck::Collect(const std::string& sceneName, const engine::Object& root) {
  for (const auto& child : root.children()) CollectObject(sceneName, *child);
}

void MediaCheck::CollectObject(const std::string& sceneName, const engine::Object& object) {
  for (const auto& component : object.components()) {
    if (auto* image = engine::As<engine::Image>(component.get()); image && !image->sprite.empty()) {
      // The first use fixes the file and place that messages name; later uses only widen the
      // entry.
      auto [it, added] = pictures_.try_emplace(image->sprite);
      Use& use = it->second;
      if (added) {
        use.file = SourceFile(sceneName, object.Path());
        use.where = sceneName + ": " + object.Path();
      }
      use.Widen(object.width, object.height, !image->alt.empty());
    }
    if (auto* source = engine::As<engine::AudioSource>(component.get());
        source && !source->clip.empty())
      sounds_.try_emplace(source->clip, Use{SourceFile(sceneName, object.Path()),
                                            sceneName + ": " + object.Path()});
  }
  for (const auto& child : object.children()) CollectObject(sceneName, *child);
}

// Width and height grow separately, so the result may match no single use: 100 x 50 and then 80 x
// 60 gives 100 x 60. One use without alt text clears `hasAlt` for good.
void MediaCheck::Use::Widen(float w, float h, bool alt) {
  width = std::max(width, w);
  height = std::max(height, h);
  hasAlt = hasAlt && alt;
}

// Names already here keep their own file and place, so merging in scene order makes messages name
// the earliest scene.
void MediaCheck::Add(const MediaCheck& later) {
  for (const auto& [name, use] : later.pictures_) {
    auto [it, added] = pictures_.try_emplace(name, use);
    if (!added) it->second.Widen(use.width, use.height, use.hasAlt);
  }
  for (const auto& [name, use] : later.sounds_) sounds_.try_emplace(name, use);
  Seen(later.seen_);
}

void MediaCheck::Check(const content::Pack& pack, const content::PackSource& source,
                       const OpenPictureCheck& openPictureCheck,
                       content::Diagnostics& diagnostics) const {
  // A level's picture is reported at its line in levels.toml.
  std::map<std::string, content::Position> levelLines;
  // When several levels share a picture, the first one's line is kept.
  for (const auto& category : pack.categories)
    for (const auto& level : category.levels)
      if (!level.picture.empty()) levelLines.try_emplace(level.picture, level.pictureWhere);

  // The window's own decoder draws them: asked for only by a pack that has pictures, so that
  // checking one without them loads no SDL.
  const frontend::sdl::PictureCheck* pictureCheck = nullptr;
  std::string moduleError;
  // Called once, before the threads start. If it gives nullptr, CheckPicture reports `moduleError`
  // for each picture that gets that far.
  if (!pictures_.empty()) pictureCheck = openPictureCheck(moduleError);
  // Each picture is read and drawn on a thread of the check, into its own diagnostics, reported
  // in the order of the pictures' names. Few threads: a picture drawn for a 4K screen takes tens
  // of megabytes while it is drawn.
  std::vector<std::pair<const std::string*, const Use*>> all;
  // The pointers refer to entries of `pictures_`, which stays unchanged while the threads run.
  for (const auto& [name, use] : pictures_) all.emplace_back(&name, &use);
  // One slot per picture, here and in `drawnLooks`: each thread writes only to the index it took,
  // so no lock is needed.
  std::vector<content::Diagnostics> found(all.size());
  std::vector<std::optional<frontend::sdl::PictureLook>> drawnLooks(all.size());
  std::atomic<std::size_t> next{0};
  OnThreads(std::min<unsigned>(CheckThreads(kDrawingThreads), all.size()), [&] {
    // Each index is handed out once. With 3 pictures the threads take 0, 1 and 2 between them, and
    // any later number ends a thread's loop.
    for (std::size_t i; (i = next.fetch_add(1)) < all.size();) {
      const std::string& name = *all[i].first;
      const Use& use = *all[i].second;
      auto line = levelLines.find(name);
      content::Position at =
          line != levelLines.end() ? line->second : content::Position{use.file, 0, 0};
      CheckPicture(name, use, line != levelLines.end(), at, source, pictureCheck, moduleError,
                   found[i], drawnLooks[i]);
    }
  });
  for (const auto& picture : found)
    for (const auto& d : picture.all()) diagnostics.Error(d.where, d.message);
  std::map<std::string, frontend::sdl::PictureLook> looks;
  for (std::size_t i = 0; i < all.size(); ++i)
    if (drawnLooks[i]) looks.emplace(*all[i].first, *drawnLooks[i]);
  Judge(looks, diagnostics);
  // Sounds are tested by AssetProblem alone, without decoding, and reported at the file that first
  // named them.
  for (const auto& [name, use] : sounds_)
    if (std::string why = content::AssetProblem(source, name); !why.empty())
      diagnostics.Error({use.file, 0, 0}, "the sound \"" + name + "\" (" + use.where + "): " + why);
}

}  // namespace check
