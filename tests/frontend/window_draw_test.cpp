// What the window draws, read back from the software renderer on SDL's dummy video driver.
#include <gtest/gtest.h>

#include "frontend/canvas/canvas_fit.h"
#include "frontend/sdl/scene_painter.h"
#include "game/components.h"
#include "game/state/save_n_load.h"
#include "window_fixture.h"

namespace {

using window_testing::CountOther;
using window_testing::FromColor;
using window_testing::PixelAt;
using window_testing::Rgba;
using window_testing::WindowFixture;

// Colours are packed as red, green, blue, alpha from the high byte down: this one is 30, 42, 68
// and opaque.
constexpr engine::Color kBackground = 0x1e2a44ff;

class WindowDraw : public WindowFixture {};

// The window and the canvas are both 540 x 960, so canvas units are pixels here. The rectangle
// includes its left and top edges but not its right and bottom ones: x runs from 100 to 149 and y
// from 200 to 239.
TEST_F(WindowDraw, AnImageFillsItsRectangle) {
  Open();
  Load([](engine::Object& root) {
    Canvas(root, 0);
    Fill(Box(root, "Background", 0, 0, 540, 960), kBackground);
    Fill(Box(root, "Panel", 100, 200, 50, 40), 0xff8000ff);
  });
  Frame();
  auto picture = Picture();
  EXPECT_EQ(PixelAt(picture.get(), 100, 200), FromColor(0xff8000ff));
  EXPECT_EQ(PixelAt(picture.get(), 149, 239), FromColor(0xff8000ff));
  EXPECT_EQ(PixelAt(picture.get(), 99, 200), FromColor(kBackground));
  EXPECT_EQ(PixelAt(picture.get(), 150, 239), FromColor(kBackground));
  EXPECT_EQ(PixelAt(picture.get(), 120, 240), FromColor(kBackground));
}

TEST_F(WindowDraw, ATranslucentImageBlendsWithWhatIsUnder) {
  Open();
  Load([](engine::Object& root) {
    Canvas(root, 0);
    Fill(Box(root, "Background", 0, 0, 540, 960), 0xffffffff);
    Fill(Box(root, "Shade", 0, 0, 540, 960), 0x00000080);
  });
  Frame();
  Rgba shaded = PixelAt(Picture().get(), 10, 10);
  // Alpha 0x80 is 128 of 255, so black over white leaves 255 * 127 / 255 = 127; the tolerance
  // allows for rounding in the blend.
  EXPECT_NEAR(shaded.r, 127, 2);
  EXPECT_NEAR(shaded.g, 127, 2);
}

// A rounded corner is anti-aliased: between the inside and the background its edge pixels take
// colours between the two, as a canvas draws them, and its straight sides stay whole pixels.
TEST_F(WindowDraw, ARoundedCornerBlendsItsEdgeIntoTheBackground) {
  struct Case {
    const char* name;
    float radius;  // canvas units
  };
  const Case cases[] = {{"a button's corner", 14}, {"a popup's corner", 18}, {"a small one", 4}};
  constexpr engine::Color kInside = 0x1f7a70ff, kOutside = 0xffffffff;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    engine_.AddScene(c.name, [&](engine::Object& root) {
      Canvas(root, 0);
      Fill(Box(root, "Background", 0, 0, 540, 960), kOutside);
      Fill(Box(root, "Button", 100, 200, 200, 80), kInside).radius = c.radius;
    });
    ASSERT_TRUE(engine_.LoadSceneNow(c.name));
    Frame();
    auto picture = Picture();
    int r = static_cast<int>(c.radius);
    int between = 0;
    for (int y = 200; y < 200 + r; ++y)
      for (int x = 100; x < 100 + r; ++x) {
        Rgba p = PixelAt(picture.get(), x, y);
        between += !(p == FromColor(kInside)) && !(p == FromColor(kOutside)) && p.r > 0x1f &&
                   p.r < 0xff && p.g > 0x7a && p.g < 0xff;
      }
    EXPECT_GE(between, r) << "the corner's edge pixels lie between the two colours";
    EXPECT_EQ(PixelAt(picture.get(), 100, 200), FromColor(kOutside)) << "the corner's tip is out";
    EXPECT_EQ(PixelAt(picture.get(), 100 + r / 2 + 2, 200 + r / 2 + 2), FromColor(kInside));
    // The straight sides: their last pixels inside, the next ones out.
    EXPECT_EQ(PixelAt(picture.get(), 200, 200), FromColor(kInside));
    EXPECT_EQ(PixelAt(picture.get(), 200, 199), FromColor(kOutside));
    EXPECT_EQ(PixelAt(picture.get(), 100, 240), FromColor(kInside));
    EXPECT_EQ(PixelAt(picture.get(), 99, 240), FromColor(kOutside));
    EXPECT_EQ(PixelAt(picture.get(), 299, 279 - r), FromColor(kInside));
    EXPECT_EQ(PixelAt(picture.get(), 200, 280), FromColor(kOutside));
    play_.reset();
    window_.reset();
  }
}

TEST_F(WindowDraw, ALabelDrawsItsTextInsideItsRectangleOnly) {
  Open();
  Load([](engine::Object& root) {
    Canvas(root, 0);
    Fill(Box(root, "Background", 0, 0, 540, 960), kBackground);
    auto& label = Box(root, "Title", 40, 100, 200, 60).Add<engine::Label>();
    label.SetText("Tovi <b>Quiz</b> 정답");
    label.fontSize = 28;
    label.color = 0xffb703ff;
    label.align = engine::Align::Left;
  });
  Frame();
  auto picture = Picture();
  Rgba background = FromColor(kBackground);
  // The rectangle ends at x 240 and y 160. The lower limit proves that text was drawn at all,
  // without which the four empty bands around it would mean nothing.
  EXPECT_GT(CountOther(picture.get(), 40, 100, 240, 160, background), 200);
  EXPECT_EQ(CountOther(picture.get(), 0, 0, 540, 100, background), 0);
  EXPECT_EQ(CountOther(picture.get(), 0, 160, 540, 960, background), 0);
  EXPECT_EQ(CountOther(picture.get(), 240, 0, 540, 960, background), 0);
  EXPECT_EQ(CountOther(picture.get(), 0, 0, 40, 960, background), 0);
}

TEST_F(WindowDraw, ALongLabelWrapsWithinItsWidth) {
  Open();
  Load([](engine::Object& root) {
    Canvas(root, 0);
    Fill(Box(root, "Background", 0, 0, 540, 960), kBackground);
    auto& label = Box(root, "Question", 100, 300, 160, 200).Add<engine::Label>();
    label.SetText("What has keys but cannot open a single lock?");
    label.color = 0xffffffff;
  });
  Frame();
  auto picture = Picture();
  Rgba background = FromColor(kBackground);
  // Only the bands left of x 100 and right of x 260 must stay empty; text above or below the
  // rectangle is not checked.
  EXPECT_GT(CountOther(picture.get(), 100, 300, 260, 500, background), 300);
  EXPECT_EQ(CountOther(picture.get(), 260, 0, 540, 960, background), 0);
  EXPECT_EQ(CountOther(picture.get(), 0, 0, 100, 960, background), 0);
}

TEST_F(WindowDraw, TheFontDrawsLatinDigitsAndHangul) {
  Open();
  // 가 and 힣 are the first and last precomposed Hangul syllables, so both ends of that block are
  // tried. The cast makes a failure print the code point as a number.
  for (char32_t c : {U'A', U'z', U'7', U'가', U'힣', U'정'})
    EXPECT_TRUE(window_->text().Provides(c)) << static_cast<std::uint32_t>(c);
}

// Letters NanumGothic lacks come from the fonts behind it, opened only once a text needs them;
// a letter that no font has is reported as missed.
TEST_F(WindowDraw, LettersNanumGothicLacksComeFromTheFontsBehindIt) {
  struct Case {
    const char* name;
    const char* text;
    bool fallsBack;
    std::u32string missed;
  };
  const Case cases[] = {
      {"Latin, digits and Hangul", "Tovi Quiz 7 정답", false, U""},
      {"a tilde", "São Tomé", true, U""},
      {"Danish letters NanumGothic has", "Ærøskøbing", false, U""},
      {"Vietnamese", "Đà Nẵng", true, U""},
      {"an emoji no font has", "A parrot \U0001F99C", false, U"\U0001F99C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    Load([&](engine::Object& root) {
      Canvas(root, 0);
      Fill(Box(root, "Background", 0, 0, 540, 960), kBackground);
      auto& label = Box(root, "Question", 40, 100, 460, 60).Add<engine::Label>();
      label.SetText(c.text);
      label.color = 0xffffffff;
    });
    Frame();
    frontend::sdl::TextRenderer& text = window_->text();
    EXPECT_EQ(!text.FallbackFiles().empty(), c.fallsBack);
    EXPECT_EQ(text.Missed(), c.missed);
    EXPECT_GT(CountOther(Picture().get(), 40, 100, 500, 160, FromColor(kBackground)), 200);
    play_.reset();
    window_.reset();
  }
}

// The same rectangle at a phone's 540 x 960 and a tablet's 1536 x 2048, fitted by width
// (match 0) and by height (match 1); the reference area stands in the middle of the canvas,
// which fills the window.
TEST_F(WindowDraw, TheCanvasScalerDecidesTheFit) {
  struct Case {
    const char* name;
    int width, height;
    float match;
    float scale, offsetX, offsetY;
  };
  const Case cases[] = {
      {"phone by width", 540, 960, 0, 1, 0, 0},
      {"phone by height", 540, 960, 1, 1, 0, 0},
      // 1536 / 540 = 2.8444: the reference area is taller than the screen and overhangs both ends.
      {"tablet by width", 1536, 2048, 0, 1536.0f / 540, 0, (2048 - 960 * 1536.0f / 540) / 2},
      // 2048 / 960 = 2.1333: the whole reference area shows, the canvas wider on both sides.
      {"tablet by height", 1536, 2048, 1, 2048.0f / 960, (1536 - 540 * 2048.0f / 960) / 2, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.width, c.height);
    engine_.AddScene(c.name, [&](engine::Object& root) {
      Canvas(root, c.match);
      Fill(Box(root, "Marker", 100, 400, 100, 100), 0x00ff00ff);
    });
    ASSERT_TRUE(engine_.LoadSceneNow(c.name));
    Frame();
    EXPECT_NEAR(play_->fit().scale, c.scale, 1e-4);
    const frontend::canvas::PixelRect reference = play_->fit().ToPixels(0, 0, 540, 960);
    EXPECT_NEAR(reference.x, c.offsetX, 0.5);
    EXPECT_NEAR(reference.y, c.offsetY, 0.5);
    // The marker's middle, where the fit says it is.
    auto picture = Picture();
    int x = static_cast<int>(c.offsetX + 150 * c.scale);
    int y = static_cast<int>(c.offsetY + 450 * c.scale);
    EXPECT_EQ(PixelAt(picture.get(), x, y), FromColor(0x00ff00ff));
    // Just outside its left edge and its top edge.
    EXPECT_NE(PixelAt(picture.get(), static_cast<int>(c.offsetX + 100 * c.scale) - 2, y),
              FromColor(0x00ff00ff));
    EXPECT_NE(PixelAt(picture.get(), x, static_cast<int>(c.offsetY + 400 * c.scale) - 2),
              FromColor(0x00ff00ff));
    play_.reset();
    window_.reset();
  }
}

TEST_F(WindowDraw, AButtonLooksHoveredAndPressed) {
  Open();
  Load([](engine::Object& root) {
    Canvas(root, 0);
    auto& play = Box(root, "Play", 100, 100, 200, 80);
    Fill(play, 0x2a9d8fff);
    play.Add<engine::Button>().onClick.push_back({.action = [] {}});
  });
  Frame();
  Rgba normal = PixelAt(Picture().get(), 150, 150);
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 150;
  move.motion.y = 150;
  Send(move);
  Rgba hovered = PixelAt(Picture().get(), 150, 150);
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 150;
  down.button.y = 150;
  Send(down);
  Rgba pressed = PixelAt(Picture().get(), 150, 150);
  EXPECT_EQ(normal, FromColor(0x2a9d8fff));
  EXPECT_GT(hovered.r + hovered.g + hovered.b, normal.r + normal.g + normal.b);
  EXPECT_LT(pressed.r + pressed.g + pressed.b, normal.r + normal.g + normal.b);
}

// A save that fails says so on screen, over the scene, until its time runs out.
TEST_F(WindowDraw, AFailedSaveIsShownOverTheScene) {
  game::RegisterGameComponents(engine_.registry());
  // A file where the save directory should be: the save cannot be written, even by root.
  testing_support::WriteFile(data_.path() + "/Saves", "in the way");
  game::LoadSaveFileAtStart(engine_);
  Open();
  Load([](engine::Object& root) {
    Canvas(root, 0);
    Fill(Box(root, "Background", 0, 0, 540, 960), kBackground);
    auto& saver = root.AddChild("Save").Add<game::SaveNLoad>();
    auto& keep = Box(root, "Keep", 170, 400, 200, 72);
    Fill(keep, 0x2a9d8fff);
    keep.Add<engine::Button>().onClick.push_back({.action = [&saver] { saver.SaveData(); }});
  });
  Frame();
  auto band = [](SDL_Surface* s) { return CountOther(s, 0, 0, 540, 100, FromColor(kBackground)); };
  // The start has said already that the save file could not be read; that goes first.
  EXPECT_EQ(engine_.notice(), "The save file could not be read: playing from a fresh start");
  for (int i = 0; i < 200 && !engine_.notice().empty(); ++i) Frame();
  EXPECT_EQ(band(Picture().get()), 0) << "nothing at the top before the save";
  Click(270, 436);
  EXPECT_TRUE(engine_.notice().starts_with("Progress could not be saved: ")) << engine_.notice();
  Frame();
  auto picture = Picture();
  EXPECT_GT(band(picture.get()), 540 * 100 / 2) << "the notice's band";
  EXPECT_GT(CountOther(picture.get(), 0, 0, 540, 100, PixelAt(picture.get(), 2, 2)), 200)
      << "its text";
  for (int i = 0; i < 200 && !engine_.notice().empty(); ++i) Frame();
  EXPECT_EQ(band(Picture().get()), 0) << "gone after its time";
}

// The steps of a frame painted within a box change only its pixels: a fill that reaches past
// it, a clip of the steps that is wider than it, and what follows that clip's end.
TEST_F(WindowDraw, StepsPaintedWithinABoxChangeOnlyItsPixels) {
  using Kind = frontend::canvas::PaintStep::Kind;
  auto fill = [](float x, float y, float w, float h, engine::Color color) {
    frontend::canvas::PaintStep step;
    step.kind = Kind::Fill;
    step.rect = {x, y, w, h};
    step.color = color;
    return step;
  };
  auto clip = [](Kind kind, float x, float y, float w, float h) {
    frontend::canvas::PaintStep step;
    step.kind = kind;
    step.rect = {x, y, w, h};
    return step;
  };
  constexpr engine::Color kOrange = 0xff8000ff;
  struct Case {
    const char* name;
    std::vector<frontend::canvas::PaintStep> steps;
  };
  const Case cases[] = {
      {"a fill over the whole output", {fill(0, 0, 540, 960, kOrange)}},
      {"a fill within a wider clip",
       {clip(Kind::Clip, 0, 0, 540, 960), fill(0, 0, 540, 960, kOrange),
        clip(Kind::Unclip, 0, 0, 0, 0)}},
      {"a fill after a clip's end",
       {clip(Kind::Clip, 0, 0, 100, 100), clip(Kind::Unclip, 0, 0, 0, 0),
        fill(0, 0, 540, 960, kOrange)}},
  };
  Open();
  SDL_Renderer* renderer = window_->renderer();
  const frontend::canvas::PixelBox within{200, 300, 40, 20};
  frontend::sdl::RoundedCorners corners;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SDL_SetRenderDrawColor(renderer, 0x1e, 0x2a, 0x44, 0xff);
    SDL_RenderClear(renderer);
    frontend::sdl::PaintSteps(renderer, window_->text(), corners, c.steps, nullptr, &within);
    auto picture = frontend::sdl::ReadOutput(renderer);
    ASSERT_TRUE(picture) << SDL_GetError();
    EXPECT_EQ(PixelAt(picture.get(), 200, 300), FromColor(kOrange));
    EXPECT_EQ(PixelAt(picture.get(), 239, 319), FromColor(kOrange));
    EXPECT_EQ(CountOther(picture.get(), 0, 0, 540, 960, FromColor(kBackground)), 40 * 20)
        << "only the box's pixels changed";
  }
}

// A centred text repainted within a box over its glyphs is drawn there, though the box misses
// the part of its step's rectangle where a left-aligned text would start: its alignment moves
// its runs across its width.
TEST_F(WindowDraw, ACentredTextIsRepaintedWhereItsGlyphsAre) {
  Open();
  SDL_Renderer* renderer = window_->renderer();
  engine::Object caption(engine_, "Caption", nullptr);
  auto& label = caption.Add<engine::Label>();
  label.SetText("Paris");
  label.fontSize = 34;
  label.color = 0xffffffff;
  const std::vector<frontend::canvas::PaintStep> steps =
      frontend::canvas::LabelSteps(label, {40, 400, 460, 60}, 1, 1, window_->text());
  ASSERT_EQ(steps.size(), 1u);
  const frontend::canvas::PixelBox glyphs = frontend::canvas::TouchedPixels(steps[0], 540, 960);
  ASSERT_GT(glyphs.x, steps[0].rect.x + 100) << "the runs stand in the middle of the width";
  frontend::sdl::RoundedCorners corners;
  SDL_SetRenderDrawColor(renderer, kBackground >> 24, (kBackground >> 16) & 0xff,
                         (kBackground >> 8) & 0xff, 0xff);
  SDL_RenderClear(renderer);
  frontend::sdl::PaintSteps(renderer, window_->text(), corners, steps, nullptr, &glyphs);
  auto picture = frontend::sdl::ReadOutput(renderer);
  ASSERT_TRUE(picture) << SDL_GetError();
  EXPECT_GT(CountOther(picture.get(), glyphs.x, glyphs.y, glyphs.x + glyphs.w, glyphs.y + glyphs.h,
                       FromColor(kBackground)),
            50)
      << "the text drawn within its glyphs' box";
}

}  // namespace
