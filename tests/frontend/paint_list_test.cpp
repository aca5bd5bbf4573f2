// The paint list that the window and the browser both paint: a table of small scenes, each with
// the steps it must give, measured with a made-up font (every code point half its pixel size
// wide).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/utf8.h"
#include "engine/widgets.h"
#include "frontend/canvas/paint_list.h"
#include "frontend/canvas/scene_view.h"
#include "support/half_width_font.h"
#include "support/scene_box.h"

namespace {

using frontend::canvas::PaintState;
using frontend::canvas::PaintStep;
using Kind = PaintStep::Kind;

using testing_support::HalfWidthFont;

using testing_support::Box;

// Adds a filled box with a button to the scene and returns the object itself, so a case can point
// `state.hovered` or `state.pressed` at it. The scene tree under `root` owns it, so the reference
// is good only as long as that case's engine.
engine::Object& Pressable(engine::Object& root, engine::Color color) {
  engine::Object& button = Box(root, "Button", 10, 20, 100, 40);
  button.Add<engine::Image>().color = color;
  button.Add<engine::Button>().onClick.push_back({.action = [] {}});
  return button;
}

// The field gets no Image, so on its own it paints no box: just a clip, its line and the end of
// the clip. At two pixels a unit the font size of 20 gives lines of 40 pixels and 20 pixels a code
// point. The colour is opaque, which lets the placeholder case see the fading in the alpha byte.
engine::Object& Field(engine::Object& root, const std::string& text) {
  engine::Object& field = Box(root, "Field", 0, 100, 200, 50);
  auto& input = field.Add<engine::TextInput>();
  input.SetText(text);
  input.placeholder = "Your answer";
  input.fontSize = 20;
  input.color = 0x102030ff;
  return field;
}

// One row of the table: a scene, the exact sequence of step kinds it must paint, and optionally a
// closer look at the steps.
struct Case {
  const char* name;
  // Builds the scene under `root` and says what the pointer and keyboard do to it.
  std::function<void(engine::Object& root, PaintState& state)> build;
  // In paint order and complete: a step too many fails the case just as a missing one does.
  std::vector<Kind> kinds;
  // Runs only once the kinds have matched, so it may index `steps` up to the length of `kinds`.
  // Left empty where the kinds alone settle the case.
  std::function<void(const std::vector<PaintStep>& steps)> check = {};
};

const std::vector<Case> kCases = {
    {"a plain image is one fill at the fitted pixels",
     [](engine::Object& root, PaintState&) {
       Box(root, "Panel", 10, 20, 100, 40).Add<engine::Image>().color = 0x336699ff;
     },
     {Kind::Fill},
     [](const std::vector<PaintStep>& steps) {
       // Position and size are both doubled, and the position is moved by the 5 pixel offset: 5 +
       // 10 * 2 = 25, 5 + 20 * 2 = 45, then 100 * 2 and 40 * 2.
       EXPECT_EQ(steps[0].rect, (frontend::canvas::PixelRect{25, 45, 200, 80}));
       EXPECT_EQ(steps[0].color, 0x336699ffu);
     }},
    {"a transparent image paints nothing",
     [](engine::Object& root, PaintState&) {
       // The lowest byte of a colour is its alpha, so this is white with an alpha of 0. The step
       // must be dropped altogether, not painted invisibly.
       Box(root, "Clear", 0, 0, 10, 10).Add<engine::Image>().color = 0xffffff00;
     },
     {}},
    {"a hovered button is lighter",
     [](engine::Object& root, PaintState& state) { state.hovered = &Pressable(root, 0x336699ff); },
     {Kind::Fill},
     [](const std::vector<PaintStep>& steps) {
       // Compares with `Lighten` itself, so this pins which change is applied to the image's
       // colour, not how strong it is.
       EXPECT_EQ(steps[0].color, frontend::canvas::Lighten(0x336699ff));
     }},
    {"a pressed button is darker",
     [](engine::Object& root, PaintState& state) {
       // A pressed button has the pointer over it as well, so both are set: the pressed look must
       // win over the hovered one.
       state.pressed = state.hovered = &Pressable(root, 0x336699ff);
     },
     {Kind::Fill},
     [](const std::vector<PaintStep>& steps) {
       EXPECT_EQ(steps[0].color, frontend::canvas::Darken(0x336699ff));
     }},
    {"a button hovered while another is pressed keeps its colour",
     [](engine::Object& root, PaintState& state) {
       state.hovered = &Pressable(root, 0x336699ff);
       // A bare box without an image or text, so it adds no step of its own and the single fill is
       // still the hovered button's.
       state.pressed = &Box(root, "Other", 0, 0, 1, 1);
     },
     {Kind::Fill},
     [](const std::vector<PaintStep>& steps) { EXPECT_EQ(steps[0].color, 0x336699ffu); }},
    {"a label is laid out and centred in its rectangle",
     [](engine::Object& root, PaintState&) {
       auto& label = Box(root, "Title", 0, 0, 200, 100).Add<engine::Label>();
       // The markup splits the text into two runs, "Hi " and "there". Its 8 visible code points
       // are 8 * 20 = 160 pixels wide, well within the 368 allowed, so it stays on one line.
       label.SetText("Hi <b>there</b>");
       label.fontSize = 20;
     },
     {Kind::Text},
     [](const std::vector<PaintStep>& steps) {
       const PaintStep& text = steps[0];
       ASSERT_EQ(text.layout.runs.size(), 2u);
       EXPECT_EQ(text.layout.runs[1].text, "there");
       EXPECT_TRUE(text.layout.runs[1].bold);
       EXPECT_EQ(text.layout.height, 40);  // one line at 40 pixels
       EXPECT_EQ(text.rect.x, 5 + 16);     // the padding of 8 canvas units
       EXPECT_EQ(text.maxWidth, 400 - 2 * 16);
       EXPECT_EQ(text.rect.y, 5 + (200 - 40) / 2);
     }},
    {"a left-aligned label's sign follows its text at its size and in its own colour",
     [](engine::Object& root, PaintState&) {
       auto& label = Box(root, "Coins", 0, 0, 200, 20).Add<engine::Label>();
       label.SetText("x 50");
       label.fontSize = 20;
       label.align = engine::Align::Left;
       label.SetSign("+50", 0x8ee08eff);
     },
     {Kind::Text, Kind::Line},
     [](const std::vector<PaintStep>& steps) {
       EXPECT_EQ(steps[0].text, "x 50") << "the counter keeps its own text";
       EXPECT_EQ(steps[1].text, "+50");
       EXPECT_EQ(steps[1].color, 0x8ee08effu);
       EXPECT_EQ(steps[1].pixelSize, 40);
       // The four code points of "x 50" take 4 * 20 = 80 pixels from the padded left edge at 21,
       // so the text ends at 101 and the sign starts at 121.
       EXPECT_EQ(steps[1].rect.x, 5 + 16 + 80 + 20);  // the text's end and a gap of 10 units
       EXPECT_EQ(steps[1].rect.y, steps[0].rect.y);
     }},
    {"a right-aligned label's sign comes before its text",
     [](engine::Object& root, PaintState&) {
       auto& label = Box(root, "Coins", 0, 0, 200, 20).Add<engine::Label>();
       label.SetText("x 50");
       label.fontSize = 20;
       label.align = engine::Align::Right;
       label.SetSign("-800", 0xff8a80ff);
     },
     {Kind::Text, Kind::Line},
     [](const std::vector<PaintStep>& steps) {
       EXPECT_EQ(steps[1].text, "-800");
       // Worked from the right: the padded edge is at 5 + 400 - 16 = 389 and the 80 pixel text
       // starts at 309. The sign's right end plus the gap of 20 must meet that point, so the sign
       // ends at 289.
       EXPECT_EQ(steps[1].rect.x + steps[1].rect.w + 20, 5 + 400 - 16 - 80);
     }},
    {"a label without text shows no sign",
     [](engine::Object& root, PaintState&) {
       // Only the sign is set and the text stays empty. The sign is placed relative to the text,
       // and without one nothing at all is painted.
       Box(root, "Coins", 0, 0, 200, 20).Add<engine::Label>().SetSign("+50", 0x8ee08eff);
     },
     {}},
    {"a picture comes over its colour with its alt text laid out",
     [](engine::Object& root, PaintState&) {
       // No colour is set here, so the fill expected beneath the picture comes from the image's
       // default colour.
       auto& image = Box(root, "Flag", 0, 0, 100, 60).Add<engine::Image>();
       image.sprite = "pictures/flag_fr.svg";
       image.alt = "The flag of France";
     },
     {Kind::Fill, Kind::Picture},
     [](const std::vector<PaintStep>& steps) {
       EXPECT_EQ(steps[1].picture, "pictures/flag_fr.svg");
       EXPECT_EQ(steps[1].text, "The flag of France");
       EXPECT_FALSE(steps[1].layout.runs.empty());
       // The alt text may use the full 100 units of the picture's width, without the padding that
       // a label takes off.
       EXPECT_EQ(steps[1].maxWidth, 200);
     }},
    {"a rounded fill under an opaque one of the same shape is left out",
     [](engine::Object& root, PaintState&) {
       // Both bars share one rectangle and radius, and the one added later paints on top. Its
       // alpha of ff hides the first completely, so only the second fill may remain.
       for (engine::Color color : {0xdfe7f2ffu, 0x1f7a70ffu}) {
         auto& image = Box(root, "Bar", 0, 0, 100, 30).Add<engine::Image>();
         image.color = color;
         image.radius = 14;
       }
     },
     {Kind::Fill},
     [](const std::vector<PaintStep>& steps) { EXPECT_EQ(steps[0].color, 0x1f7a70ffu); }},
    {"under a see-through one it stays",
     [](engine::Object& root, PaintState&) {
       // The same pair, but the upper colour has an alpha of 80, so the lower bar shows through
       // and both fills are needed.
       for (engine::Color color : {0xdfe7f2ffu, 0x1f7a7080u}) {
         auto& image = Box(root, "Bar", 0, 0, 100, 30).Add<engine::Image>();
         image.color = color;
         image.radius = 14;
       }
     },
     {Kind::Fill, Kind::Fill}},
    {"a picture that asks for an outline carries its colour and width",
     [](engine::Object& root, PaintState&) {
       auto& image = Box(root, "Flag", 0, 0, 100, 60).Add<engine::Image>();
       image.sprite = "flags/jp.svg";
       image.alt = "The flag of Japan";
       image.outline = 0xa8b3c7ff;
     },
     {Kind::Fill, Kind::Picture},
     [](const std::vector<PaintStep>& steps) {
       // On a picture step the colour is the outline's. The image's own colour belongs to the fill
       // before it.
       EXPECT_EQ(steps[1].color, 0xa8b3c7ffu);
       EXPECT_EQ(steps[1].outline, 4) << "2 canvas units at 2 pixels a unit";
     }},
    {"a picture without an outline has none",
     [](engine::Object& root, PaintState&) {
       Box(root, "Flag", 0, 0, 100, 60).Add<engine::Image>().sprite = "flags/fr.svg";
     },
     {Kind::Fill, Kind::Picture},
     [](const std::vector<PaintStep>& steps) { EXPECT_EQ(steps[1].outline, 0); }},
    {"a picture without alt text is named by its file",
     [](engine::Object& root, PaintState&) {
       Box(root, "Flag", 0, 0, 100, 60).Add<engine::Image>().sprite = "pictures/x.png";
     },
     {Kind::Fill, Kind::Picture},
     [](const std::vector<PaintStep>& steps) { EXPECT_EQ(steps[1].text, "pictures/x.png"); }},
    {"an input's text is one line inside its clip",
     [](engine::Object& root, PaintState&) { Field(root, "Paris"); },
     {Kind::Clip, Kind::Line, Kind::Unclip},
     [](const std::vector<PaintStep>& steps) {
       EXPECT_EQ(steps[1].text, "Paris");
       EXPECT_EQ(steps[1].pixelSize, 40);
       EXPECT_EQ(steps[1].rect.x, 5 + 24);  // the field's padding of 12 canvas units
     }},
    {"an empty input shows its placeholder faded",
     [](engine::Object& root, PaintState&) { Field(root, ""); },
     {Kind::Clip, Kind::Line, Kind::Unclip},
     [](const std::vector<PaintStep>& steps) {
       EXPECT_EQ(steps[1].text, "Your answer");
       // The colour channels stay those of the field and only the alpha is halved, from ff (255)
       // to 7f (127).
       EXPECT_EQ(steps[1].color, 0x1020307fu);
     }},
    {"a focused input shows the composition underlined and the caret",
     [](engine::Object& root, PaintState& state) {
       state.focused = &Field(root, "ab");
       // The caret stands between "a" and "b", so the composition must split the text there: "a",
       // the underline, the composed character, "b", then the caret, all inside the clip.
       state.caret = 1;
       state.composition = "한";
       state.caretOn = true;
     },
     {Kind::Clip, Kind::Line, Kind::Fill, Kind::Line, Kind::Line, Kind::Fill, Kind::Unclip},
     [](const std::vector<PaintStep>& steps) {
       EXPECT_EQ(steps[1].text, "a");
       EXPECT_EQ(steps[3].text, "한");
       EXPECT_EQ(steps[4].text, "b");
       EXPECT_EQ(steps[2].rect.w, steps[3].rect.w);  // the underline spans the composition
       // The caret's left edge is where "b" begins, which is just past the composition and not at
       // the stored caret position before it.
       EXPECT_EQ(steps[5].rect.x, steps[4].rect.x);  // the caret after it
     }},
    {"an input that the platform's own field shows paints only its box",
     [](engine::Object& root, PaintState& state) {
       engine::Object& field = Field(root, "Paris");
       // The image gives the field a box to paint. With the field overlaid, that fill must be the
       // only step: no clip, text or caret, which would otherwise show twice.
       field.Add<engine::Image>().color = 0xffffffff;
       state.overlaid = &field;
     },
     {Kind::Fill}},
};

// Each case gets its own engine and paint state, because the state holds pointers to objects in
// that engine's scene. The scene is built straight under the root, without loading a scene or
// stepping the engine.
TEST(PaintList, StepsFollowTheScene) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    engine::Engine engine;
    PaintState state;
    c.build(engine.sceneRoot(), state);
    HalfWidthFont font;
    // Two pixels a canvas unit, the reference area 5 pixels in from the output's corner.
    frontend::canvas::CanvasFit fit;
    fit.scale = 2;
    fit.width = 545;
    fit.height = 965;
    // The safe area is the whole output, so no inset shifts the expected pixels.
    fit.safe = {0, 0, 545, 965};
    std::vector<PaintStep> steps =
        frontend::canvas::PaintList(frontend::canvas::VisibleObjects(engine), fit, state, font);
    std::vector<Kind> kinds;
    for (const PaintStep& step : steps) kinds.push_back(step.kind);
    // Fatal on purpose: the checks index into `steps` without testing its size. A mismatch
    // therefore ends the whole test, and later cases do not run.
    ASSERT_EQ(kinds, c.kinds);
    if (c.check) c.check(steps);
  }
}

}  // namespace

namespace {

using frontend::canvas::SceneFade;

// One run of frames fed to a fresh fade. A fade is started by a change in the load count between
// frames, so a repeated number means that the same scene is still showing.
struct FadeCase {
  const char* name;
  std::vector<std::uint64_t> loads;  // the engine's scene loads after each frame
  bool reducedMotion;
  bool running;  // after the last frame
};

// At 30 frames a second the cover is still there after five frames with the new count and gone
// after the sixth. A further change to 3 then brings it back.
TEST(SceneFade, ANewSceneFadesInForItsTimeAndTheFirstSceneDoesNot) {
  constexpr float kFrame = 1 / 30.0f;
  const FadeCase cases[] = {
      {"the first scene of a session", {1}, false, false},
      {"a new scene's first frame", {1, 2}, false, true},
      {"a new scene with reduced motion", {1, 2}, true, false},
      {"four frames into the new scene", {1, 2, 2, 2, 2, 2}, false, true},
      {"five frames into the new scene", {1, 2, 2, 2, 2, 2, 2}, false, false},
      {"another change restarts it", {1, 2, 2, 2, 2, 2, 2, 3}, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fade for each case, since it remembers the last load count it was given.
    SceneFade fade;
    for (std::uint64_t loads : c.loads) fade.Advance(loads, kFrame, c.reducedMotion);
    EXPECT_EQ(fade.Running(), c.running);
    std::vector<PaintStep> cover = fade.List(540, 960);
    // A finished fade lists no step at all, rather than a fill with no alpha. The assertion also
    // guards `cover[0]` below.
    ASSERT_EQ(cover.size(), c.running ? 1u : 0u);
    if (c.running) {
      EXPECT_EQ(cover[0].kind, Kind::Fill);
      EXPECT_EQ(cover[0].rect, (frontend::canvas::PixelRect{0, 0, 540, 960}));
      // The mask drops the alpha byte, which changes as the fade runs, and compares only the red,
      // green and blue with the backdrop.
      EXPECT_EQ(cover[0].color & 0xffffff00, frontend::canvas::kBackdrop & 0xffffff00);
    }
  }
  SceneFade fade;
  fade.Advance(1, kFrame, false);
  fade.Advance(2, kFrame, false);
  // Looks at the alpha byte alone: 0.7 * 255 = 178.5, which rounds up to 179.
  EXPECT_EQ(fade.Cover() & 0xff, 179u) << "the first frame under 0.7 of a cover";
}

}  // namespace
