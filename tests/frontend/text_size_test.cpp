// The player's text size: a text grows to it, wrapping within its rectangle before it shrinks and
// never drawn below its own size; and every kind of text of the bundled level screen (labels,
// the hint bars, locked or not, the answer field's placeholder and typed text) follows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "content/game_content.h"
#include "engine/engine.h"
#include "engine/widgets.h"
#include "frontend/canvas/look.h"
#include "frontend/canvas/paint_list.h"
#include "game/components.h"
#include "support/half_width_font.h"

namespace {

using frontend::canvas::PaintStep;
using testing_support::HalfWidthFont;

struct FitCase {
  const char* name;
  const char* text;
  float width, height;  // the rectangle less its padding, in pixels (a unit a pixel)
  float textScale;
  int pixelSize;  // what the text is drawn at
  int lines;
};

TEST(TextFit, ATextWrapsAtThePlayersSizeBeforeItShrinksAndNeverGoesBelowItsOwn) {
  // Fonts of 20 units: in the made-up font a code point is half its size wide, a line its size.
  const FitCase cases[] = {
      {"at 100 % as written", "Hello there", 200, 40, 1, 20, 1},
      {"one line at 150 %", "Hello", 200, 40, 1.5f, 30, 1},
      {"two lines at 150 % rather than one shrunk", "Hello there", 120, 70, 1.5f, 30, 2},
      {"the largest size that fits where 150 % does not", "Hello there", 120, 55, 1.5f, 27, 2},
      {"shrunk only as far as it must", "Hello there", 120, 40, 1.5f, 21, 1},
      {"never below its own size", "Hello there", 60, 20, 1.5f, 20, 2},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine engine;
    auto& label = engine.sceneRoot().AddChild("Caption").Add<engine::Label>();
    label.SetText(c.text);
    label.fontSize = 20;
    HalfWidthFont font;
    frontend::canvas::FittedText fitted =
        frontend::canvas::FitLabelText(label, c.width, c.height, 1, c.textScale, font);
    std::set<int> lines;
    for (const auto& run : fitted.layout.runs) {
      EXPECT_EQ(run.pixelSize, c.pixelSize) << run.text;
      lines.insert(run.y);
    }
    EXPECT_EQ(static_cast<int>(lines.size()), c.lines);
    EXPECT_FLOAT_EQ(fitted.grow * 20, static_cast<float>(c.pixelSize));
  }
}

TEST(TextFit, AFieldsLineGrowsAsFarAsItsHeightHoldsIt) {
  struct Case {
    const char* name;
    float height;
    float textScale;
    int pixelSize;
  } cases[] = {
      {"at 100 %", 40, 1, 20},
      {"at 150 % with room", 40, 1.5f, 30},
      {"at 150 % with room for less", 25, 1.5f, 25},
      {"never below its own size", 10, 1.5f, 20},
  };
  for (const Case& c : cases) {
    HalfWidthFont font;
    EXPECT_EQ(frontend::canvas::FittedLineSize(20, c.height, 1, c.textScale, font), c.pixelSize)
        << c.name;
  }
}

// The bundled pack's first page with its first level open.
struct BundledLevel {
  BundledLevel() {
    game::RegisterGameComponents(engine.registry());
    content::DirectoryPackSource source(TOVI_DEFAULT_PACK);
    content::Diagnostics d;
    loaded = content::GameContent::Load(source, engine.registry(), d);
    EXPECT_TRUE(loaded) << d.FirstError();
    if (loaded) {
      EXPECT_TRUE(loaded->BuildScene("Level", root, d)) << d.FirstError();
    }
  }
  engine::Engine engine;
  std::unique_ptr<content::GameContent> loaded;
  engine::Object root{engine, "", nullptr};
};

// The pixel size a text of `object` is drawn at on a 1080 x 1920 screen (two pixels a canvas
// unit) at `textScale`: a label's largest run, or the field's line with `typed` in it.
int DrawnSize(engine::Object& object, float textScale, const char* typed) {
  const frontend::canvas::CanvasFit fit =
      frontend::canvas::FitScreen(540, 960, 0, frontend::canvas::Screen{1080, 1920, {}});
  frontend::canvas::EstimatedMeasure measure;
  std::vector<PaintStep> steps;
  if (auto* input = object.Get<engine::TextInput>()) {
    input->SetText(typed);
    frontend::canvas::PaintState state;
    state.textScale = textScale;
    steps = frontend::canvas::PaintList({&object}, fit, state, measure);
  } else if (auto* label = object.Get<engine::Label>()) {
    steps =
        frontend::canvas::LabelSteps(*label, fit.ToPixels(object), fit.scale, textScale, measure);
  }
  int size = 0;
  for (const PaintStep& step : steps) {
    if (step.kind == PaintStep::Kind::Line) size = std::max(size, step.pixelSize);
    for (const auto& run : step.layout.runs) size = std::max(size, run.pixelSize);
  }
  return size;
}

TEST(TextSize, EveryKindOfTextOnTheLevelScreenFollowsThePlayersSize) {
  struct Case {
    const char* name;
    const char* path;
    const char* typed = "";  // for the answer field
  } cases[] = {
      {"the question", "Levels/L1/Question"},
      {"a hint bar", "Levels/L1/HintBar1/Cover/Text"},
      {"a locked hint bar", "Levels/L1/HintBar2/Lock/Pad/Text"},
      {"a hint shown on its bar", "Levels/L1/HintBar1/Text"},
      {"the placeholder", "Levels/L1/Input"},
      {"the typed text", "Levels/L1/Input", "São Paulo"},
      {"Check answer", "Levels/L1/Answer/Text"},
      {"Not solved yet", "Levels/L1/NoClear"},
      {"a button at the foot", "Levels/L1/Back/Text"},
      {"the clear panel's answer", "Levels/L1/Clear/Answer"},
  };
  BundledLevel level;
  ASSERT_TRUE(level.loaded);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Object* object = level.root.Find(c.path);
    ASSERT_NE(object, nullptr) << c.path;
    const int own = DrawnSize(*object, 1, c.typed);
    const int middle = DrawnSize(*object, 1.25f, c.typed);
    const int large = DrawnSize(*object, 1.5f, c.typed);
    ASSERT_GT(own, 0) << "nothing drawn";
    // Each grows as far as its box holds it: some to the player's size, the rest part of the way.
    EXPECT_GT(middle, own);
    EXPECT_GE(large, middle);
    EXPECT_GT(large, own);
  }
}

// The largest run of the text steps that say `text`.
int SizeOf(const std::vector<PaintStep>& steps, const std::string& text) {
  int size = 0;
  for (const PaintStep& step : steps)
    if (step.text == text)
      for (const auto& run : step.layout.runs) size = std::max(size, run.pixelSize);
  return size;
}

TEST(TextSize, TheGamesOwnNoticesAndTheAdsTextsFollowThePlayersSize) {
  const frontend::canvas::CanvasFit fit =
      frontend::canvas::FitScreen(540, 960, 0, frontend::canvas::Screen{1080, 1920, {}});
  struct Case {
    const char* name;
    const char* text;
    std::vector<PaintStep> (*paint)(const frontend::canvas::CanvasFit&, float textScale);
  } cases[] = {
      {"good news", "+1000 Tovi Coins",
       [](const frontend::canvas::CanvasFit& f, float textScale) {
         frontend::canvas::EstimatedMeasure measure;
         return frontend::canvas::NoticeList(f, "+1000 Tovi Coins", true, textScale, measure);
       }},
      {"a failure", "Progress could not be saved",
       [](const frontend::canvas::CanvasFit& f, float textScale) {
         frontend::canvas::EstimatedMeasure measure;
         return frontend::canvas::NoticeList(f, "Progress could not be saved", false, textScale,
                                             measure);
       }},
      {"the ad's Close", "Close",
       [](const frontend::canvas::CanvasFit& f, float textScale) {
         frontend::canvas::EstimatedMeasure measure;
         return frontend::canvas::AdOverlayList(
             f, 1080, 1920, {3, 5}, frontend::canvas::CloseLook::Normal, textScale, measure);
       }},
      {"the ad's note", "The reward comes when the countdown ends.",
       [](const frontend::canvas::CanvasFit& f, float textScale) {
         frontend::canvas::EstimatedMeasure measure;
         return frontend::canvas::AdOverlayList(
             f, 1080, 1920, {3, 5}, frontend::canvas::CloseLook::Normal, textScale, measure);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int own = SizeOf(c.paint(fit, 1), c.text);
    ASSERT_GT(own, 0) << "nothing drawn";
    EXPECT_GT(SizeOf(c.paint(fit, 1.5f), c.text), own);
  }
}

}  // namespace
