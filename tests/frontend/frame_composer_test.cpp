// The frame composer: the table of frames (tests/frontend/frame_cases.json, which the page's
// test plays too) composed as the window composes them, the damage a frame reports against the
// one before, and the longest frame time that both front ends count.
#include <gtest/gtest.h>

#include <SDL.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "frontend/canvas/frame_composer.h"
#include "frontend/canvas/scene_view.h"
#include "support/frame_case_scene.h"
#include "support/half_width_font.h"
#include "support/scene_box.h"
#include "window_fixture.h"

namespace frontend::canvas {
// Damage as a failing case shows it.
inline void PrintTo(const PixelBox& box, std::ostream* out) {
  *out << "{" << box.x << ", " << box.y << ", " << box.w << ", " << box.h << "}";
}
}  // namespace frontend::canvas

namespace {

using frontend::canvas::Damage;
using frontend::canvas::Frame;
using frontend::canvas::FrameInput;
using frontend::canvas::PaintStep;
using testing_support::HalfWidthFont;

// Parsed on the first call and then shared, so the reference stays good for the whole run. A file
// that can't be read or isn't valid JSON makes parse throw.
const nlohmann::json& Table() {
  static const nlohmann::json table = nlohmann::json::parse(std::ifstream(TOVI_FRAME_CASES));
  return table;
}

// Puts the scene itself where each case has only a scene's name, so a test needs nothing but its
// parameter. A name that the table doesn't have makes at() throw.
std::vector<nlohmann::json> Cases() {
  std::vector<nlohmann::json> cases;
  // Copied, not referenced: the next line overwrites a field, and the table is const and read by
  // other tests too.
  for (nlohmann::json c : Table().at("cases")) {
    c["scene"] = Table().at("scenes").at(c.at("scene").get<std::string>());
    cases.push_back(std::move(c));
  }
  return cases;
}

// The kinds as the page's paint reply names them (web_core.cpp).
std::string KindName(PaintStep::Kind kind) {
  switch (kind) {
    case PaintStep::Kind::Fill:
      return "fill";
    case PaintStep::Kind::Text:
      return "text";
    case PaintStep::Kind::Line:
      return "line";
    case PaintStep::Kind::Picture:
      return "picture";
    case PaintStep::Kind::Clip:
      return "clip";
    case PaintStep::Kind::Unclip:
      return "unclip";
  }
  // Reached only by a kind that has no case above.
  return "none";
}

// Turns the frame's counts into one name per step, so that index i here goes with step i of the
// frame: a scene count of 2 and a fade count of 1 give scene, scene, fade. This holds only while
// the composer lays the parts down in this order.
std::vector<std::string> Parts(const Frame& frame) {
  std::vector<std::string> parts;
  parts.insert(parts.end(), frame.scene, "scene");
  parts.insert(parts.end(), frame.fade, "fade");
  parts.insert(parts.end(), frame.ad, "ad");
  parts.insert(parts.end(), frame.notice, "notice");
  return parts;
}

class FrameCases : public window_testing::WindowFixture,
                   public ::testing::WithParamInterface<nlohmann::json> {
 protected:
  // Set in the constructor, so the fake is in place before a test body opens the window.
  FrameCases() { ads_ = &fakeAds_; }

  // The page's pointer command as the window's event.
  void Point(const nlohmann::json& command) {
    std::string phase = command.at("phase");
    // Both are read before the phase is looked at, so a "leave" command needs them in the table
    // too, although its event carries no place.
    int x = command.at("x"), y = command.at("y");
    // SDL marks mouse events that it makes out of touches with SDL_TOUCH_MOUSEID, which is how one
    // event type can stand for a finger as well as a mouse.
    Uint32 which = command.at("mouse").get<bool>() ? 0 : SDL_TOUCH_MOUSEID;
    SDL_Event e{};
    if (phase == "move") {
      e.type = SDL_MOUSEMOTION;
      e.motion.which = which;
      e.motion.x = x;
      e.motion.y = y;
    } else if (phase == "leave") {
      e.type = SDL_WINDOWEVENT;
      e.window.event = SDL_WINDOWEVENT_LEAVE;
    } else {
      // Any phase other than "move", "leave" and "down" counts as letting the button go.
      e.type = phase == "down" ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.which = which;
      e.button.x = x;
      e.button.y = y;
    }
    Send(e);
  }

  window_testing::FakeAds fakeAds_;
};

// Builds up the state of one case in a fixed order: the scene, then the fade, ad, notice and
// pointer where the case has them. It then draws once and compares the painted steps one by one
// with the table's.
TEST_P(FrameCases, TheWindowPaintsTheStepsOfTheCase) {
  const nlohmann::json& c = GetParam();
  Open();
  Load([&c](engine::Object& root) { testing_support::BuildCaseScene(c.at("scene"), root); });
  Frame();
  if (c.contains("fade")) {
    // A second scene fades in; the case says how far.
    ASSERT_TRUE(engine_.LoadSceneNow("Test"));
    // The first step meets the new scene and a second one carries the fade further. With 0 the
    // second is left out, so that the case shows the fade at its start.
    play_->Step(engine::kFixedFrameTime);
    if (float into = c["fade"].get<float>(); into > 0) play_->Step(into);
  }
  if (c.contains("ad"))
    fakeAds_.countdown = frontend::canvas::AdCountdown{c["ad"].at("secondsLeft").get<float>(),
                                                       c["ad"].at("seconds").get<float>()};
  if (c.contains("notice"))
    engine_.Notify(c["notice"].at("text").get<std::string>(), c["notice"].value("good", false));
  // The events are sent in the table's order, so a move can come before a press. A case without
  // the key sends none.
  for (const nlohmann::json& command : c.value("pointer", nlohmann::json::array())) Point(command);
  // Drawn without another step, so the fade stays exactly as far as the case put it.
  play_->Draw();

  const frontend::canvas::Frame& frame = play_->frame();
  const nlohmann::json& expected = c.at("steps");
  // An assertion rather than an expectation, because the loop below uses the table's indices on
  // the frame's steps.
  ASSERT_EQ(frame.steps.size(), expected.size());
  std::vector<std::string> parts = Parts(frame);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    const PaintStep& step = frame.steps[i];
    EXPECT_EQ(parts[i], expected[i].at("part"));
    EXPECT_EQ(KindName(step.kind), expected[i].at("kind"));
    // A rect or a colour is compared only where the table gives one; the part and the kind are
    // required of each step.
    if (expected[i].contains("rect")) {
      const nlohmann::json& r = expected[i]["rect"];
      EXPECT_EQ(step.rect, (frontend::canvas::PixelRect{r[0], r[1], r[2], r[3]}));
    }
    if (expected[i].contains("color")) {
      EXPECT_EQ(step.color, testing_support::CaseColor(expected[i]["color"]));
    }
  }
}

// GoogleTest takes only letters, digits and underscores in a parameter's name, and no name twice.
// Everything else is dropped and the next letter raised, so "title and button" becomes
// TitleAndButton. Case names that differ only in spaces or punctuation would therefore clash.
std::string CaseName(const ::testing::TestParamInfo<nlohmann::json>& info) {
  std::string name;
  bool upper = true;
  for (char ch : info.param.at("name").get<std::string>()) {
    // Plain ranges instead of isalnum, so a byte outside ASCII is simply dropped, even where char
    // is signed and the byte negative.
    bool alnum = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
    if (!alnum) {
      upper = true;
      continue;
    }
    // The conditional takes the whole && chain as its test. A digit passes unchanged but still
    // uses up the raise: "3rd" stays 3rd.
    name += upper && ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
    upper = false;
  }
  return name;
}

// Cases() runs when GoogleTest registers the tests, before any of them starts, so the table must
// be readable by then.
INSTANTIATE_TEST_SUITE_P(Table, FrameCases, ::testing::ValuesIn(Cases()), CaseName);

using testing_support::Box;

// The scene of the damage cases: a button, a label and an empty answer field on a background.
struct DamageScene {
  // These point into the tree under the root that was passed to the builder and own nothing; they
  // are good only as long as those objects live.
  engine::Object* button;
  engine::Label* label;
  engine::Object* field;
};

// Places and sizes are in canvas units, which are pixels on a 540 x 960 screen. The damage and
// ring tests expect rectangles worked out from these numbers, so a change here has to be carried
// over to them.
DamageScene BuildDamageScene(engine::Object& root) {
  Box(root, "Background", 0, 0, 540, 960).Add<engine::Image>().color = 0xf4f1e8ff;
  engine::Object& button = Box(root, "Play", 170, 300, 200, 80);
  button.Add<engine::Image>().color = 0x2a9d8fff;
  // An action that does nothing; the Lift test adds a counting one after it.
  button.Add<engine::Button>().onClick.push_back({.action = [] {}});
  auto& label = Box(root, "Title", 20, 100, 500, 100).Add<engine::Label>();
  label.SetText("Tovi Quiz");
  label.fontSize = 40;
  engine::Object& field = Box(root, "Field", 45, 522, 450, 66);
  field.Add<engine::Image>().color = 0xffffffff;
  auto& input = field.Add<engine::TextInput>();
  input.fontSize = 28;
  return {&button, &label, &field};
}

// The whole output only for a 540 x 960 screen; a test that sets another size can't compare with
// it.
constexpr Damage kWholeOutput{0, 0, 540, 960};

struct DamageCase {
  const char* name;
  // Changes the scene or what the next frame shows, after a first frame of the scene with
  // `input`.
  std::function<void(const DamageScene& scene, FrameInput& input)> change;
  // Compared exactly, box by box and in order; an empty list means that nothing has to be painted
  // again.
  std::vector<Damage> damage;
};

TEST(FrameDamage, AFrameReportsWhatChangedSinceTheFrameBefore) {
  // The caret after an empty field's padding of 12, two pixels wide, a line of 28 high, at the
  // field's middle: 522 + (66 - 28) / 2.
  constexpr Damage kCaret{57, 541, 2, 28};
  const DamageCase cases[] = {
      {"nothing changed: no damage", [](const DamageScene&, FrameInput&) {}, {}},
      {"the caret blinks on: only its rectangle",
       [](const DamageScene& scene, FrameInput& input) {
         // The caret needs a field being edited as well as the blink's "on" half, so both are set.
         input.editing = scene.field;
         input.caretOn = true;
       },
       {kCaret}},
      {"a mouse comes over a button: only the button",
       [](const DamageScene&, FrameInput& input) {
         // The middle of the button: 170 + 200 / 2 and 300 + 80 / 2.
         input.pointer = {true, true, 270, 340, nullptr, false};
       },
       {{170, 300, 200, 80}}},
      {"a label's text changes: the label's old and new text, a quarter of its size further",
       [](const DamageScene& scene, FrameInput&) { scene.label->SetText("Tovi Quiz!"); },
       // Ten characters of 20 pixels centred in 500 from x 20 hold the nine before; a line of 40
       // in the middle of 100 from y 100; and 10 pixels more on every side.
       {{20 + 150 - 10, 130 - 10, 200 + 20, 40 + 20}}},
      {"a new scene: the whole output",
       [](const DamageScene&, FrameInput& input) { ++input.sceneLoads; },
       {kWholeOutput}},
      {"a new fit: the whole output",
       [](const DamageScene&, FrameInput& input) { input.screen.insets.top = 10; },
       {kWholeOutput}},
      {"the ad comes: the whole output",
       [](const DamageScene&, FrameInput& input) {
         input.ad = {{5, 5}};
       },
       {kWholeOutput}},
      {"the notice comes: the whole output",
       [](const DamageScene&, FrameInput& input) { input.notice = "+1,000 Tovi Coins"; },
       {kWholeOutput}},
  };
  // Each row gets its own engine and composer, so no frame of an earlier row can count as the one
  // before.
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine engine;
    DamageScene scene = BuildDamageScene(engine.sceneRoot());
    HalfWidthFont font;
    frontend::canvas::FrameComposer composer;
    FrameInput input;  // a 540 x 960 screen
    input.sceneLoads = 1;
    // Collected once for both frames. That is enough because no row adds, removes or hides an
    // object; a row that did would have to collect them again.
    std::vector<engine::Object*> visible = frontend::canvas::VisibleObjects(engine);
    EXPECT_EQ(composer.Compose(visible, input, font).damage, std::vector<Damage>{kWholeOutput})
        << "the first frame is new everywhere";
    c.change(scene, input);
    // The same composer must make both frames, since it measures damage against the last frame it
    // composed.
    EXPECT_EQ(composer.Compose(visible, input, font).damage, c.damage);
  }
}

// Picks the ring out of the scene's steps by its two colours, then checks its bands from the
// outside in and that the control's own fill comes right after them.
TEST(FocusRing, TheFocusedControlWearsTheRingAndNeitherTheHoverNorThePressLook) {
  struct Case {
    const char* name;
    bool focusOnButton, focusOnField;
    float radius;  // the control's corners, canvas units
    int screenWidth, screenHeight;
  };
  const Case cases[] = {
      {"nothing in focus", false, false, 14, 540, 960},
      {"a square button in focus", true, false, 0, 540, 960},
      {"a rounded button in focus", true, false, 14, 540, 960},
      {"the rounded answer field in focus", false, true, 14, 540, 960},
      {"a rounded button on a screen of twice the canvas", true, false, 14, 1080, 1920},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine engine;
    DamageScene scene = BuildDamageScene(engine.sceneRoot());
    scene.button->Get<engine::Image>()->radius = c.radius;
    scene.field->Get<engine::Image>()->radius = c.radius;
    HalfWidthFont font;
    frontend::canvas::FrameComposer composer;
    FrameInput input;
    input.screen = {c.screenWidth, c.screenHeight, {}};
    if (c.focusOnButton) input.focused = scene.button;
    if (c.focusOnField) input.focused = scene.field;
    std::vector<engine::Object*> visible = frontend::canvas::VisibleObjects(engine);
    const Frame& frame = composer.Compose(visible, input, font);
    // The width alone gives the scale because both screens keep the canvas's 9:16 shape; for the
    // same reason there is no offset to add to world positions below.
    const float scale = static_cast<float>(c.screenWidth) / 540;
    std::vector<std::size_t> ring;
    for (std::size_t i = 0; i < frame.scene; ++i) {
      const PaintStep& step = frame.steps[i];
      if (step.kind == PaintStep::Kind::Fill && (step.color == frontend::canvas::kFocusRing ||
                                                 step.color == frontend::canvas::kFocusEdge))
        ring.push_back(i);
      // Finds the button's own fill by its corner. The ring's bands start further out and don't
      // match. Comparing floats exactly works here because the scale is 1 or 2.
      if (step.rect.x == 170 * scale && step.rect.y == 300 * scale) {
        EXPECT_EQ(step.color, 0x2a9d8fffu) << "the button keeps its own colour";
      }
    }
    // Without focus there is no control to measure a ring against, so the row ends before the
    // pointer is followed.
    if (!input.focused) {
      EXPECT_TRUE(ring.empty());
      continue;
    }
    // Stops the test on another count, since the code below indexes the three entries.
    ASSERT_EQ(ring.size(), 3u) << "the edge, the band and the gap";
    const engine::Object& focused = *input.focused;
    const float x = focused.WorldPosition().x * scale, y = focused.WorldPosition().y * scale;
    const float w = focused.width * scale, h = focused.height * scale;
    // From the outside in, just under the control's own fill, which follows at once.
    const struct {
      // How far the band's box reaches past the control on each side, in canvas units. Each box is
      // a full fill that the next one covers in part, so what stays in sight is the edge from 8 to
      // 6, the ring from 6 to 2 and the gap from 2 to 0.
      float out;
      engine::Color color;
    } bands[] = {{8, frontend::canvas::kFocusEdge},
                 {6, frontend::canvas::kFocusRing},
                 {2, frontend::canvas::kFocusEdge}};
    for (std::size_t k = 0; k < 3; ++k) {
      SCOPED_TRACE(k);
      const PaintStep& step = frame.steps[ring[k]];
      EXPECT_EQ(ring[k], ring[0] + k) << "the bands are painted one after another";
      // At scale 2 the outermost band reaches 16 pixels out: the button at 340, 600 of 400 x 160
      // gets a box at 324, 584 of 432 x 192.
      const float d = bands[k].out * scale;
      EXPECT_EQ(step.color, bands[k].color);
      EXPECT_EQ(step.rect, (frontend::canvas::PixelRect{x - d, y - d, w + 2 * d, h + 2 * d}));
      // Growing the radius by the same distance keeps the curves parallel: 14 at scale 2 is 28,
      // and 44 for the outermost band. A square control keeps square bands.
      EXPECT_EQ(step.radius, c.radius > 0 ? c.radius * scale + d : 0)
          << "the ring's corners follow the control's";
    }
    const PaintStep& control = frame.steps[ring[2] + 1];
    EXPECT_EQ(control.kind, PaintStep::Kind::Fill);
    EXPECT_EQ(control.rect, (frontend::canvas::PixelRect{x, y, w, h})) << "the control over it";
    EXPECT_EQ(control.radius, c.radius * scale);
  }
}

TEST(FrameDamage, TheFadeDamagesTheWholeOutputWhileItRunsAndOnceWhenItEnds) {
  engine::Engine engine;
  BuildDamageScene(engine.sceneRoot());
  HalfWidthFont font;
  frontend::canvas::FrameComposer composer;
  FrameInput input;  // a 540 x 960 screen
  std::vector<engine::Object*> visible = frontend::canvas::VisibleObjects(engine);
  // Tells the composer of load 1, so that the 2 further down is a change of scene, which is what
  // starts the fade.
  composer.Advance(1, engine::kFixedFrameTime, false);
  composer.Compose(visible, input, font);
  composer.Advance(2, engine::kFixedFrameTime, false);  // a new scene's first frame
  input.sceneLoads = 2;
  composer.Compose(visible, input, font);
  std::vector<std::vector<Damage>> damage;
  // Fading is asked before the advance, so the pass that ends the fade is recorded too. At 1/30,
  // 2/30, 3/30 and 4/30 of a second the cover is still there; 5/30 is past 0.15, which makes five
  // entries.
  while (composer.Fading()) {
    composer.Advance(2, engine::kFixedFrameTime, false);
    damage.push_back(composer.Compose(visible, input, font).damage);
  }
  // Composed again without an advance, so nothing differs from the frame before.
  damage.push_back(composer.Compose(visible, input, font).damage);
  // 0.15 seconds at 30 frames a second: four fainter covers, the frame that takes the cover
  // away, and then nothing.
  std::vector<std::vector<Damage>> expected(5, {kWholeOutput});
  expected.push_back({});
  EXPECT_EQ(damage, expected);
}

// The window reports its frames' damage as it draws them.
class WindowDamage : public window_testing::WindowFixture {};

TEST_F(WindowDamage, TheWindowsFramesSayWhatChanged) {
  Open();
  Load([](engine::Object& root) {
    // The button of this scene in the table has to stand at 170, 300 with a size of 200 x 80, or
    // the hover's expected damage below no longer fits.
    testing_support::BuildCaseScene(Table().at("scenes").at("title and button"), root);
  });
  Frame();
  EXPECT_EQ(play_->frame().damage, std::vector<Damage>{kWholeOutput}) << "the first frame";
  play_->Draw();
  EXPECT_EQ(play_->frame().damage, std::vector<Damage>{}) << "a still screen";
  // Zeroed, so the event's mouse id is 0: a real mouse, which can hover, and not a touch.
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 270;
  move.motion.y = 340;
  Send(move);
  Frame();
  EXPECT_EQ(play_->frame().damage, (std::vector<Damage>{{170, 300, 200, 80}})) << "the button";
  ASSERT_TRUE(engine_.LoadSceneNow("Test"));
  Frame();
  EXPECT_EQ(play_->frame().damage, std::vector<Damage>{kWholeOutput}) << "a new scene";
}

// Lift gives back the button to press, or null, and leaves the pressing to its caller. Each row
// changes one thing between down and up and counts the presses that come of it.
TEST(Lift, APointerPressesTheControlItWentDownOnIfItIsStillInReach) {
  struct Case {
    const char* name;
    // Between the pointer going down on Play and coming up: what the scene does, and what the
    // pointer is over then ("Play", "Title", or nothing for a cancelled touch).
    std::function<void(DamageScene&, engine::Object& popup)> between;
    const char* liftedOver;
    bool presses;
  };
  const Case cases[] = {
      {"lifted on it", [](DamageScene&, engine::Object&) {}, "Play", true},
      {"lifted elsewhere", [](DamageScene&, engine::Object&) {}, "Title", false},
      {"a cancelled touch", [](DamageScene&, engine::Object&) {}, nullptr, false},
      {"hidden meanwhile", [](DamageScene& s, engine::Object&) { s.button->SetActive(false); },
       "Play", false},
      {"a popup opened over it", [](DamageScene&, engine::Object& popup) { popup.SetActive(true); },
       "Play", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine engine;
    // Empty until the scene's builder runs: it captures these locals by reference and fills them
    // in when the scene loads.
    DamageScene scene{};
    engine::Object* popup = nullptr;
    int presses = 0;
    engine.AddScene("S", [&](engine::Object& root) {
      scene = BuildDamageScene(root);
      scene.button->Get<engine::Button>()->onClick.push_back({.action = [&] { ++presses; }});
      // Added last and as large as the screen, so once active it lies over Play. It starts
      // inactive, which lets the pointer go down on Play first.
      popup = &Box(root, "Popup", 0, 0, 540, 960);
      popup->Add<engine::Image>().color = 0x00000080;
      popup->Add<engine::Button>();
      popup->SetActive(false);
    });
    ASSERT_TRUE(engine.LoadSceneNow("S"));
    engine.Step(engine::kFixedFrameTime);
    // Down on Play a settle time after it came in sight.
    frontend::canvas::InSight sight;
    // Records at time 0 what is in sight; the press below, at kSettleSeconds, is measured from
    // this.
    sight.Look(frontend::canvas::VisibleObjects(engine), engine.sceneLoads(), 0);
    frontend::canvas::Pointer pointer;
    frontend::canvas::Down(engine, pointer, scene.button, sight, frontend::canvas::kSettleSeconds);
    c.between(scene, *popup);
    engine.Step(engine::kFixedFrameTime);
    const engine::Object* over = nullptr;
    // Play is looked up by name even when it's hidden or covered, so in those rows the refusal has
    // to come from Lift's own check of reach and not from the pointer being elsewhere.
    if (c.liftedOver) over = engine.sceneRoot().Find(c.liftedOver);
    if (engine::Button* button = frontend::canvas::Lift(engine, pointer, over)) button->Press();
    EXPECT_EQ(presses, c.presses ? 1 : 0);
    EXPECT_EQ(pointer.down, nullptr) << "the pointer lets go either way";
  }
}

// The clock's time is kept within 0 and a third of a second, both ends included: a stall of 10
// seconds counts as 1/3, and a step of -1 as 0, so time never runs backwards.
TEST(FrameTime, AFrameCountsTheClockUpToAThirdOfASecond) {
  struct Case {
    const char* name;
    float elapsed, counted;
  };
  const Case cases[] = {
      {"a frame at the game's pace", 1 / 30.0f, 1 / 30.0f},
      {"a third of a second", 1 / 3.0f, 1 / 3.0f},
      {"a stall of ten seconds", 10, 1 / 3.0f},
      {"a clock that went back", -1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(frontend::canvas::FrameTime(c.elapsed), c.counted) << c.name;
  }
}

}  // namespace
