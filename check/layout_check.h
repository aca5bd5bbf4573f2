// The layout and contrast check of a pack: every scene laid out (the fixed scenes as they open,
// each written page, each of its levels with every popup of the level open in turn, its clear
// panel and its hint image), with the texts the game writes at their longest, on four screens:
// the reference canvas (9:16), a tall phone (9:19.5, with a notch's safe areas), a tablet (3:4)
// and a landscape screen (16:9), each canvas as MatchCanvas fits it and every object placed by
// its anchors. Warned, at the object's place in its scene file, template or prefab: a text whose
// lines do not fit its rectangle, a text closer to the edge of the box it is drawn on (a button,
// a bar, a panel, its own backing) than the padding of look.h, two shown texts drawn over each
// other, a text whose contrast against what is drawn behind it is under 4.5:1 (3:1 from 24
// canvas units on), a text under 18 canvas units or a control under 66 x 66 (12 and 44 CSS
// pixels on a 360-wide phone), a control or a text outside the screen's safe area, a notice (the
// coin counter's sign, a message label with its backing, the game's notice band across the top)
// over a control, and a layer that covers a control on the reference canvas but not on another
// screen or the other way round (the reachability rule judges covers on the reference canvas).
// Text is measured with frontend::canvas::EstimatedMeasure, so the check needs no font.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "check/scene_places.h"
#include "content/diagnostics.h"
#include "content/game_content.h"
#include "frontend/canvas/canvas_fit.h"
#include "frontend/canvas/look.h"
#include "frontend/canvas/rich_text.h"

namespace engine {
class Engine;
class Label;
class Object;
}  // namespace engine

namespace check {

// The screens every view is laid out on, in pixels; the first is the reference canvas, which
// warnings do not name.
struct ScreenShape {
  const char* name;
  frontend::canvas::Screen screen;
};
inline constexpr ScreenShape kScreenShapes[] = {
    {"", {1080, 1920, {}}},
    {"9:19.5", {1170, 2532, {141, 0, 102, 0}}},
    {"3:4", {1536, 2048, {}}},
    {"16:9", {1920, 1080, {}}},
};
inline constexpr std::size_t kScreenShapeCount = std::size(kScreenShapes);

// A warning found by a check that keeps its findings, with what makes it one per place and kind.
struct LayoutFinding {
  std::string key;
  content::Position where;
  std::string message;
};

// A picture as a view shows it on the reference canvas, for the media check to judge by its
// pixels (MediaCheck::Judge): an icon (smaller than a control) stands out by its ink, a picture
// by its edge unless it has an outline.
struct PictureSeen {
  std::string sprite;
  std::uint32_t behind = 0;  // 0xRRGGBBAA, opaque: what is drawn under its middle
  bool icon = false;
  bool outlined = false;
  content::Position where;
  std::string what;  // its object and view, for the warning: "\"Levels/L1/Picture\" (level 1 ...)"
};

class LayoutCheck {
 public:
  // `textScale` is the player's text size (1, 1.25, 1.5): every label's font grows towards it as
  // the front ends grow it (frontend::canvas::FitLabelText).
  // Warnings go to `diagnostics`, one per place and kind.
  LayoutCheck(content::Diagnostics& diagnostics, float textScale)
      : diagnostics_(&diagnostics), textScale_(textScale) {}
  // Warnings are kept (TakeFindings) for a check that reports them later in order: the scenes
  // of a pack are looked at on several threads, each with checks of its own.
  explicit LayoutCheck(float textScale) : textScale_(textScale) {}

  // Checks what is shown under `root` now; `view` names it in the warnings ("level 3 of
  // \"Animals\" with its clear panel").
  void CheckView(engine::Object& root, const PlaceOf& place, const std::string& view);
  struct Shown;  // what a view shows, found once for the checks of every text size
  void CheckView(const Shown& shown, const PlaceOf& place, const std::string& view);

  // Every view of every scene of `content` (the pages of the written levels, and the first
  // page past them where the routing can reach one).
  void CheckPack(const content::GameContent& content, engine::Engine& scratch);
  // The five fixed scenes alone, without the pages and their levels.
  void CheckFixedScenes(const content::GameContent& content, engine::Engine& scratch);

  // What was found since the last call; the places warned of go with it, so that each batch
  // (a scene) stands alone and Report can merge batches in any order it is given them.
  std::vector<LayoutFinding> TakeFindings() {
    warned_.clear();
    return std::exchange(findings_, {});
  }
  // The pictures seen since the last call, each once by place and background; only a check of
  // the first text size looks at them (their sizes do not follow the text).
  std::vector<PictureSeen> TakePictures() {
    picturesSeen_.clear();
    return std::exchange(pictures_, {});
  }
  // Reports what another check of the same text size found, after what this one reported.
  void Report(const std::vector<LayoutFinding>& found);

 private:
  // Warns once per place and kind; `message()` says what is wrong.
  template <class Message>
  void Warn(const content::Position& where, const std::string& kind, const Message& message);
  // The view as one of kScreenShapes shows it; `at` names the view, the screen and the text size.
  void CheckScreen(const Shown& shown, std::size_t screen, const PlaceOf& place,
                   const std::string& at);
  // The label's text laid out in a rectangle of `width` x `height`, remembered.
  const frontend::canvas::FittedText& LaidOut(const engine::Label& label, float width, float height,
                                              frontend::canvas::TextMeasure& measure);
  static constexpr std::size_t kMostLaidOut = 256;
  // Where the label's sign is drawn in `rect` (LabelSteps' lines), remembered.
  const std::vector<frontend::canvas::PixelRect>& SignLines(const engine::Label& label,
                                                            const frontend::canvas::PixelRect& rect,
                                                            frontend::canvas::TextMeasure& measure);
  // frontend::canvas::ContrastRatio, remembered by the pair of colours.
  double Contrast(std::uint32_t ink, std::uint32_t behind);

  content::Diagnostics* diagnostics_ = nullptr;  // or kept in findings_
  float textScale_;
  std::set<std::string> warned_;  // one warning per place and kind
  std::vector<LayoutFinding> findings_;
  std::vector<PictureSeen> pictures_;
  std::set<std::string> picturesSeen_;
  // The texts laid out lately, in two generations: a full one becomes the one before, and a
  // text found there comes back, so that a prefab's texts, laid out again on every level of a
  // page, stay while the levels' own texts come and go.
  std::unordered_map<std::string, frontend::canvas::FittedText> laidOut_, laidOutBefore_;
  std::unordered_map<std::string, std::vector<frontend::canvas::PixelRect>> signLines_;
  std::string key_;  // the key LaidOut and SignLines look for
  std::unordered_map<std::uint64_t, double> contrast_;
};

// A scene the layout check looks at: a fixed scene (no category) or a page of `category`.
struct LaidOutScene {
  std::string name;
  const content::AuthoredCategory* category = nullptr;
};
// The scenes the check looks at, in the order its warnings come: the fixed scenes, then each
// category's pages of written levels and the first page past them where the routing can reach
// one.
std::vector<LaidOutScene> LaidOutScenes(const content::Pack& pack);

// Each of `checks` (one a text size) looks at every view of `scene`, built under `root`: each
// sees the same views in the same order. The views are shown and hidden in turn, and the texts
// the game writes are filled in (FillWrittenTexts).
void CheckSceneViews(const std::vector<LayoutCheck*>& checks, const content::Pack& pack,
                     const LaidOutScene& scene, engine::Object& root);

// CheckPack of each of `checks` over one build of each scene.
void CheckPackAtScales(const std::vector<LayoutCheck*>& checks, const content::GameContent& content,
                       engine::Engine& scratch);

// The texts the game writes into labels, at their longest, in place of what the scene data
// leaves empty: the feedback messages, the counters, the popup captions, the level caption.
void FillWrittenTexts(engine::Object& root);

}  // namespace check
