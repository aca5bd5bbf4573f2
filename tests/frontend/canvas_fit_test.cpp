// The canvas that fills the screen: screen sizes and the scaler's match give the canvas; anchors
// in a parent as it landed give an object's rect; the composer asks for frames until the fit,
// which follows the match a frame late, holds still.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/engine.h"
#include "engine/widgets.h"
#include "frontend/canvas/canvas_fit.h"
#include "frontend/canvas/frame_composer.h"
#include "frontend/canvas/scene_view.h"

namespace frontend::canvas {
// Rectangles as a failing case shows them.
inline void PrintTo(const CanvasBox& box, std::ostream* out) {
  *out << "[" << box.x << ", " << box.y << ", " << box.w << ", " << box.h << "]";
}
}  // namespace frontend::canvas

namespace {

using engine::Stick;
using frontend::canvas::Anchored;
using frontend::canvas::CanvasBox;
using frontend::canvas::CanvasFit;
using frontend::canvas::Placed;
using frontend::canvas::Screen;

void ExpectNear(const CanvasBox& got, const CanvasBox& wanted, const char* what) {
  EXPECT_NEAR(got.x, wanted.x, 0.01) << what;
  EXPECT_NEAR(got.y, wanted.y, 0.01) << what;
  EXPECT_NEAR(got.w, wanted.w, 0.01) << what;
  EXPECT_NEAR(got.h, wanted.h, 0.01) << what;
}

TEST(CanvasFit, TheScreenAndTheMatchGiveTheCanvas) {
  struct Case {
    const char* name;
    Screen screen;
    float match;
    float scale;
    CanvasBox canvas;     // 0, 0 and the canvas's size, in canvas units
    CanvasBox reference;  // the reference area in it
    CanvasBox safe;
  };
  const Case cases[] = {
      {"9:16 by width: the reference itself",
       {540, 960, {}},
       0,
       1,
       {0, 0, 540, 960},
       {0, 0, 540, 960},
       {0, 0, 540, 960}},
      {"9:16 by height: the same",
       {1080, 1920, {}},
       1,
       2,
       {0, 0, 540, 960},
       {0, 0, 540, 960},
       {0, 0, 540, 960}},
      {"9:19.5 by width: taller, to the screen's top and bottom",
       {1080, 2340, {}},
       0,
       2,
       {0, 0, 540, 1170},
       {0, 105, 540, 960},
       {0, 0, 540, 1170}},
      {"3:4 by height: wider, to the screen's sides",
       {1536, 2048, {}},
       1,
       2048.0f / 960,
       {0, 0, 720, 960},
       {90, 0, 540, 960},
       {0, 0, 720, 960}},
      {"16:9 by height: a landscape canvas, the column in the middle",
       {1920, 1080, {}},
       1,
       1.125f,
       {0, 0, 1706.67f, 960},
       {583.33f, 0, 540, 960},
       {0, 0, 1706.67f, 960}},
      {"3:4 still by width (the first frame after a change): shorter than the reference",
       {1536, 2048, {}},
       0,
       1536.0f / 540,
       {0, 0, 540, 720},
       {0, -120, 540, 960},
       {0, 0, 540, 720}},
      {"a notched phone: the reference in the middle of its safe area",
       {1170, 2532, {141, 0, 102, 0}},
       0,
       1170.0f / 540,
       {0, 0, 540, 1168.62f},
       {0, 113.31f, 540, 960},
       {0, 65.08f, 540, 1056.46f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CanvasFit fit = frontend::canvas::FitScreen(540, 960, c.match, c.screen);
    EXPECT_NEAR(fit.scale, c.scale, 1e-4);
    ExpectNear(fit.Canvas().rect, c.canvas, "the canvas");
    ExpectNear(fit.Reference(), c.reference, "the reference area");
    ExpectNear(fit.safe, c.safe, "the safe area");
    // The canvas is the whole output: nothing is letterboxed.
    EXPECT_NEAR(fit.width * fit.scale, static_cast<float>(c.screen.width), 0.01);
    EXPECT_NEAR(fit.height * fit.scale, static_cast<float>(c.screen.height), 0.01);
  }
}

TEST(CanvasFit, AnchorsPlaceAnObjectInItsParentAsItLanded) {
  // A parent written 540 x 960, landed on a canvas of 720 x 1170 whose safe area leaves 60 at
  // the top and 30 at the bottom.
  const CanvasBox safe{0, 60, 720, 1080};
  const Placed parent{{0, 0, 720, 1170}, safe};
  const CanvasBox bar{0, 0, 540, 100}, button{170, 850, 200, 80}, panel{20, 200, 500, 300};
  struct Case {
    const char* name;
    engine::Anchor anchor;
    CanvasBox rect;
    CanvasBox wanted;
    CanvasBox span;  // where its children lay out
  };
  const Case cases[] = {
      {"the default keeps its place in the middle of the reference area",
       {},
       button,
       {170 + 90, 60 + 850 + 60, 200, 80},
       {260, 970, 200, 80}},
      {"start keeps its distance from the start edges of the safe area",
       {Stick::Start, Stick::Start},
       button,
       {170, 60 + 850, 200, 80},
       {170, 910, 200, 80}},
      {"end keeps its distance from the end edges",
       {Stick::End, Stick::End},
       button,
       {720 - 170 - 200, 1140 - 30 - 80, 200, 80},
       {350, 1030, 200, 80}},
      {"center on one axis, end on the other",
       {Stick::Center, Stick::End},
       button,
       {260, 1030, 200, 80},
       {260, 1030, 200, 80}},
      {"stretch keeps both margins",
       {Stick::Stretch, Stick::Stretch},
       panel,
       {20, 60 + 200, 720 - 20 - 20, 1080 - 200 - 460},
       {20, 260, 680, 420}},
      {"a bar flush with the top and both sides reaches the screen's edges, its children below "
       "the notch",
       {Stick::Stretch, Stick::Start},
       bar,
       {0, 0, 720, 160},
       {0, 60, 720, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Placed placed = Anchored(c.anchor, c.rect, 540, 960, parent, safe);
    ExpectNear(placed.rect, c.wanted, "its rect");
    ExpectNear(placed.span, c.span, "its children's span");
  }
}

// An object of the scene placed through its parents: world positions stay the reference's.
TEST(CanvasFit, ObjectsArePlacedThroughTheirParents) {
  engine::Engine engine;
  engine::Object& level = engine.sceneRoot().AddChild("Level");
  level.width = 540;
  level.height = 960;
  level.anchor = {Stick::Stretch, Stick::Stretch};
  engine::Object& back = level.AddChild("Back");
  back.SetLocalPosition({45, 862, 0});
  back.width = 200;
  back.height = 72;
  back.anchor = {Stick::Center, Stick::End};
  engine::Object& bar = level.AddChild("HintBar1");
  bar.SetWorldPosition({45, 293, 0});
  bar.width = 450;
  bar.height = 66;
  CanvasFit fit = frontend::canvas::FitScreen(540, 960, 1, {1280, 720, {}});
  // 1280 x 720 by height, at 0.75 pixels a unit: a canvas of 1706.67 x 960, the reference at
  // 583.33.
  ExpectNear(fit.Place(level).rect, {0, 0, 1706.67f, 960}, "the level's panel fills the canvas");
  ExpectNear(fit.Place(back).rect, {583.33f + 45, 862, 200, 72}, "Back keeps its column");
  ExpectNear(fit.Place(bar).rect, {583.33f + 45, 293, 450, 66},
             "a place the game gives in world space stays in the reference area");
  EXPECT_EQ(bar.WorldPosition(), (engine::Vec3{45, 293, 0}));

  fit = frontend::canvas::FitScreen(540, 960, 0, {540, 1170, {}});
  ExpectNear(fit.Place(back).rect, {45, 1170 - 98, 200, 72}, "Back at the foot of a tall phone");
  ExpectNear(fit.Place(bar).rect, {45, 105 + 293, 450, 66}, "the bar in the middle");
}

// The composer's fit, which a front end asks after each step: it asks for another frame while
// it changes, so the canvas scaler's match, a frame late, is painted as soon as it comes.
TEST(CanvasFit, TheComposerAsksForFramesUntilTheFitHoldsStill) {
  engine::Engine engine;
  engine::Object& canvas = engine.sceneRoot().AddChild("Canvas");
  auto& scaler = canvas.Add<engine::CanvasScaler>();
  const std::vector<engine::Object*> visible = frontend::canvas::VisibleObjects(engine);
  frontend::canvas::FrameComposer composer;
  // Each step as a front end runs it: the engine steps (MatchCanvas hands the scaler the match
  // it worked out in the step before), the composer is asked for the fit, and a frame is
  // painted while it asks for one.
  struct Step {
    const char* name;
    Screen screen;
    float match;  // the scaler's after the engine's step
    bool refitting;
  };
  const Step steps[] = {
      {"the first fit", {540, 960, {}}, 0, true},
      {"it holds: no frame asked for", {540, 960, {}}, 0, false},
      {"a tablet, still by width", {1536, 2048, {}}, 0, true},
      {"the match follows a step later", {1536, 2048, {}}, 1, true},
      {"by height, and it holds", {1536, 2048, {}}, 1, false},
      {"rotated: a landscape screen, at once by height", {2048, 1536, {}}, 1, true},
      {"it holds", {2048, 1536, {}}, 1, false},
  };
  struct NoText : frontend::canvas::TextMeasure {
    int Width(std::string_view, int, bool) override { return 0; }
    int Ascent(int, bool) override { return 0; }
    int LineHeight(int, bool) override { return 0; }
  } measure;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    scaler.matchWidthOrHeight = s.match;
    composer.Fit(visible, s.screen);
    EXPECT_EQ(composer.Refitting(), s.refitting);
    if (!composer.Refitting()) continue;
    frontend::canvas::FrameInput input;
    input.screen = s.screen;
    composer.Compose(visible, input, measure);
    EXPECT_EQ(composer.frame().fit, composer.fit()) << "a tap hits what is painted";
    EXPECT_TRUE(composer.Refitting()) << "a new fit asks for one step more";
  }

  // The page tells the core of a new screen between steps and paints at once: the steps after
  // that still ask for frames until the match, two steps later, has landed.
  scaler.matchWidthOrHeight = 0;
  composer.Fit(visible, {540, 960, {}});
  frontend::canvas::FrameInput input;
  composer.Compose(visible, input, measure);
  composer.Fit(visible, {540, 960, {}});
  ASSERT_FALSE(composer.Refitting());
  input.screen = {1536, 2048, {}};
  composer.Compose(visible, input, measure);
  EXPECT_TRUE(composer.Refitting()) << "painted on the new screen before any step";
  const Step afterwards[] = {
      {"the first step on the new screen, MatchCanvas still hands the old match",
       {1536, 2048, {}},
       0,
       true},
      {"the match lands", {1536, 2048, {}}, 1, true},
      {"it holds", {1536, 2048, {}}, 1, false},
  };
  for (const Step& s : afterwards) {
    SCOPED_TRACE(s.name);
    scaler.matchWidthOrHeight = s.match;
    composer.Fit(visible, s.screen);
    if (composer.Refitting()) composer.Compose(visible, input, measure);
    EXPECT_EQ(composer.Refitting(), s.refitting);
  }
}

}  // namespace
