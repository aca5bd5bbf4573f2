// The layout and contrast check of a pack: every scene laid out at the default canvas (the fixed
// scenes as they open, each written page, each of its levels with every popup of the level open
// in turn, its clear panel and its hint image), with the texts the game writes at their longest.
// Warned, at the object's place in its scene file, template or prefab: a text whose lines do not
// fit its rectangle, two shown texts drawn over each other, and a text whose contrast against
// what is drawn behind it is under 4.5:1 (3:1 from 24 canvas units on). Text is measured with
// canvas::EstimatedMeasure, so the check needs no font.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "content/diagnostics.h"
#include "content/game_content.h"
#include "frontend/canvas/rich_text.h"

namespace engine {
class Engine;
class Label;
class Object;
}  // namespace engine

namespace frontend {

// Where an object of a laid-out tree was written.
using PlaceOf = std::function<content::Position(const engine::Object&)>;

class LayoutCheck {
 public:
  // `textScale` is the player's text size (1, 1.25, 1.5): every label's font grows by it.
  LayoutCheck(content::Diagnostics& diagnostics, float textScale)
      : diagnostics_(diagnostics), textScale_(textScale) {}

  // Checks what is shown under `root` now; `view` names it in the warnings ("level 3 of
  // \"Animals\" with its clear panel").
  void CheckView(engine::Object& root, const PlaceOf& place, const std::string& view);

  // Every view of every scene of `content` (the pages of the written levels, and the first
  // page past them where the routing can reach one).
  void CheckPack(const content::GameContent& content, engine::Engine& scratch);
  // Its two halves: the five fixed scenes, and the pages with their levels.
  void CheckFixedScenes(const content::GameContent& content, engine::Engine& scratch);
  void CheckPages(const content::GameContent& content, engine::Engine& scratch);

 private:
  void Warn(const content::Position& where, const std::string& kind, const std::string& message);
  // The label's text laid out in a rectangle of `width` x `height`, remembered.
  const canvas::TextLayout& LaidOut(const engine::Label& label, float width, float height,
                                    canvas::TextMeasure& measure);
  static constexpr std::size_t kMostLaidOut = 4096;
  // canvas::ContrastRatio, remembered by the pair of colours.
  double Contrast(std::uint32_t ink, std::uint32_t behind);

  content::Diagnostics& diagnostics_;
  float textScale_;
  std::set<std::string> warned_;  // one warning per place and kind
  std::unordered_map<std::string, canvas::TextLayout> laidOut_;
  std::unordered_map<std::uint64_t, double> contrast_;
};

// CheckPack of each of `checks` (one a text size, each with its own diagnostics), over one
// build of each scene: each check sees the same views in the same order as on its own.
void CheckPackAtScales(const std::vector<LayoutCheck*>& checks, const content::GameContent& content,
                       engine::Engine& scratch);

// The texts the game writes into labels, at their longest, in place of what the scene data
// leaves empty: the feedback messages, the counters, the popup captions, the level caption.
void FillWrittenTexts(engine::Object& root);

}  // namespace frontend
