// Pictures in the window: an Image's picture fitted into its rectangle and rasterised at the
// output's pixels; a picture that cannot be drawn shows its alt text and is logged once. And
// what the loader refuses before it draws anything.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <map>

#include "frontend/sdl/picture_loader.h"
#include "window_fixture.h"

namespace {

using window_testing::CountOther;
using window_testing::FromColor;
using window_testing::PixelAt;
using window_testing::WindowFixture;

constexpr engine::Color kBackground = 0x1e2a44ff;
constexpr engine::Color kFrenchBlue = 0x0055a4ff, kFrenchRed = 0xef4135ff;
constexpr const char* kFrance = "pictures/tricolour.svg";
constexpr const char* kFranceSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"180\" height=\"120\" viewBox=\"0 0 3 2\">\n"
    "<rect x=\"0\" y=\"0\" width=\"1\" height=\"2\" fill=\"#0055A4\"/>\n"
    "<rect x=\"1\" y=\"0\" width=\"1\" height=\"2\" fill=\"#FFFFFF\"/>\n"
    "<rect x=\"2\" y=\"0\" width=\"1\" height=\"2\" fill=\"#EF4135\"/>\n"
    "</svg>\n";

// Assets of the test's own making, over the built-in pack's.
class TestAssets : public engine::Assets {
 public:
  std::map<std::string, std::string, std::less<>> files;
  engine::Status Read(std::string_view name, std::string& bytes) const override {
    if (auto it = files.find(name); it != files.end()) {
      bytes = it->second;
      return {};
    }
    return builtIn_.Read(name, bytes);
  }

 private:
  content::PackAssets builtIn_{std::make_shared<content::EmbeddedPackSource>()};
};

// One stroked path of `segments` segments, zigzagging across a square.
std::string LongPath(int segments) {
  std::string d = "M0,0";
  for (int i = 1; i < segments; ++i) d += i % 2 ? " L100,100" : " L0,100";
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\"><path d=\"" + d +
         "\" fill=\"none\" stroke=\"#000\" stroke-width=\"30\" stroke-linejoin=\"round\"/></svg>";
}

class WindowPicture : public WindowFixture {
 protected:
  WindowPicture() {
    assets_->files[kFrance] = kFranceSvg;
    engine_.SetAssets(assets_);
  }
  // A picture in the rectangle 100, 200, 300 x 300 of the canvas.
  // Each case loads a scene and reads its pixels at once: they are the scene's, not its fade's.
  void ShowPicture(const std::string& sprite, const std::string& alt, engine::Color outline = 0) {
    SetReducedMotion(true);
    Load([sprite, alt, outline](engine::Object& root) {
      Canvas(root, 0);
      Fill(Box(root, "Background", 0, 0, 540, 960), kBackground);
      auto& image = Fill(Box(root, "Picture", 100, 200, 300, 300), 0x00000000);
      image.sprite = sprite;
      image.alt = alt;
      image.outline = outline;
    });
    Frame();
  }
  std::shared_ptr<TestAssets> assets_ = std::make_shared<TestAssets>();
};

TEST_F(WindowPicture, AFlagIsFittedIntoItsRectangleWithItsBandsInOrder) {
  Open();
  ShowPicture(kFrance, "The flag of France");
  auto picture = Picture();
  // 3:2 in a square: 300 x 200, centred from y 250 to 450.
  EXPECT_EQ(PixelAt(picture.get(), 150, 350), FromColor(kFrenchBlue));
  EXPECT_EQ(PixelAt(picture.get(), 250, 350), FromColor(0xffffffff));
  EXPECT_EQ(PixelAt(picture.get(), 350, 350), FromColor(kFrenchRed));
  EXPECT_EQ(PixelAt(picture.get(), 250, 240), FromColor(kBackground));
  EXPECT_EQ(PixelAt(picture.get(), 250, 460), FromColor(kBackground));
  SDL_Rect placed = play_->pictures().placed(kFrance);
  EXPECT_EQ(placed.x, 100);
  EXPECT_EQ(placed.y, 250);
  EXPECT_EQ(placed.w, 300);
  EXPECT_EQ(placed.h, 200);
  EXPECT_TRUE(log_->Lines().empty());
}

TEST_F(WindowPicture, AnOutlineFramesThePictureAndLeavesItsPixels) {
  Open();
  ShowPicture(kFrance, "The flag of France", 0xa8b3c7ff);
  auto picture = Picture();
  // The flag from 100, 250 (300 x 200); its frame two pixels wide outside it.
  for (auto [x, y] : {std::pair{250, 248},
                      {250, 249},
                      {250, 450},
                      {250, 451},
                      {98, 350},
                      {99, 350},
                      {400, 350},
                      {401, 350},
                      {98, 248}})
    EXPECT_EQ(PixelAt(picture.get(), x, y), FromColor(0xa8b3c7ffu)) << x << ", " << y;
  EXPECT_EQ(PixelAt(picture.get(), 250, 247), FromColor(kBackground));
  EXPECT_EQ(PixelAt(picture.get(), 100, 350), FromColor(kFrenchBlue));
  EXPECT_EQ(PixelAt(picture.get(), 250, 250), FromColor(0xffffffff));
  EXPECT_EQ(PixelAt(picture.get(), 399, 350), FromColor(kFrenchRed));
}

TEST_F(WindowPicture, ThePictureIsDrawnAtTheOutputsPixelsNotEnlarged) {
  Open(1080, 1920);
  ShowPicture(kFrance, "The flag of France");
  auto picture = Picture();
  // Twice the canvas: the blue band ends at x 400 with no blur across the edge.
  EXPECT_EQ(play_->pictures().placed(kFrance).w, 600);
  EXPECT_EQ(PixelAt(picture.get(), 399, 700), FromColor(kFrenchBlue));
  EXPECT_EQ(PixelAt(picture.get(), 400, 700), FromColor(0xffffffff));
  EXPECT_EQ(PixelAt(picture.get(), 599, 700), FromColor(0xffffffff));
  EXPECT_EQ(PixelAt(picture.get(), 600, 700), FromColor(kFrenchRed));
}

TEST_F(WindowPicture, APictureThatCannotBeDrawnShowsItsAltTextAndIsLoggedOnce) {
  struct Case {
    const char* what;
    std::string sprite, bytes, logged;
  };
  const Case cases[] = {
      {"a damaged SVG", "pictures/damaged.svg", "<svg width=\"3\" height=\"2\"><rect",
       "The picture \"pictures/damaged.svg\" cannot be shown (not well-formed SVG at line 1, "
       "column 27: unclosed token); its alt text stands in its place."},
      {"a damaged PNG", "pictures/damaged.png", "\x89PNG\r\n\x1a\n and then nothing",
       "The picture \"pictures/damaged.png\" cannot be shown (a PNG file cut short); its alt "
       "text stands in its place."},
      {"a missing picture", "pictures/none.svg", "",
       "The picture \"pictures/none.svg\" cannot be shown (no file \"pictures/none.svg\" in "
       "built-in pack); its alt text stands in its place."},
      {"a path too long to draw in time", "pictures/long.svg", LongPath(400000),
       "The picture \"pictures/long.svg\" cannot be shown (its <path> at line 1 has 400000 "
       "segments (a curve counts 3); at most 500 in one shape draw in time: simplify its "
       "outline); its alt text stands in its place."},
  };
  Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.bytes.empty()) assets_->files[c.sprite] = c.bytes;
    log_->Take();
    ShowPicture(c.sprite, "Alt text here");
    auto first = Picture();
    Frame();
    auto again = Picture();
    EXPECT_EQ(log_->Take(), std::vector<std::string>{c.logged});
    // The alt text's box fills the rectangle, and its words are drawn on it.
    EXPECT_EQ(PixelAt(again.get(), 105, 205), FromColor(0xdfe7f2ff));
    EXPECT_EQ(PixelAt(again.get(), 395, 495), FromColor(0xdfe7f2ff));
    EXPECT_GT(CountOther(again.get(), 100, 200, 400, 500, FromColor(0xdfe7f2ff)), 200);
    EXPECT_EQ(play_->pictures().placed(c.sprite).w, 0);
  }
}

TEST_F(WindowPicture, PicturesPastADrawsDecodingWaitForTheNextDraws) {
  const std::string flags[] = {kFrance, "pictures/second.svg", "pictures/third.svg"};
  assets_->files[flags[1]] = assets_->files[flags[2]] = kFranceSvg;
  Open();
  // Nothing to spend: each draw decodes one picture, its first.
  play_->pictures().SetDecodingPerDraw({});
  SetReducedMotion(true);
  Load([&](engine::Object& root) {
    Canvas(root, 0);
    for (int i = 0; i < 3; ++i) {
      auto& image = Fill(Box(root, "Flag" + std::to_string(i), 20, 20 + 200 * i, 150, 150), 0);
      image.sprite = flags[i];
      image.alt = "a flag";
    }
  });
  Frame();
  for (int drawn = 1; drawn <= 3; ++drawn) {
    SCOPED_TRACE(drawn);
    int shown = 0;
    for (const std::string& flag : flags) shown += play_->pictures().placed(flag).w > 0;
    EXPECT_EQ(shown, drawn);
    // The place of a picture still to decode stays empty, not its alt text, and the window
    // draws again for it.
    EXPECT_EQ(play_->pictures().placed(flags[2]).w > 0, drawn == 3);
    EXPECT_EQ(play_->NeedsDraw(), drawn < 3);
    if (play_->NeedsDraw()) play_->Draw();
  }
  EXPECT_TRUE(log_->Lines().empty());
}

// A PNG written by SDL_image: `w` x `h` pixels of one colour.
std::string Png(int w, int h, Uint32 rgba) {
  frontend::sdl::Surface surface(
      SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA8888));
  SDL_FillRect(surface.get(), nullptr, rgba);
  std::string bytes(1 << 16, '\0');
  SDL_RWops* rw = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
  IMG_SavePNG_RW(surface.get(), rw, 0);
  bytes.resize(static_cast<std::size_t>(SDL_RWtell(rw)));
  SDL_RWclose(rw);
  return bytes;
}

// A 3:2 picture of `shapes` rectangles.
std::string ManyShapes(int shapes) {
  std::string rects;
  for (int i = 0; i < shapes; ++i) rects += "<rect width=\"3\" height=\"2\" fill=\"#00ff00\"/>";
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"3\" height=\"2\" viewBox=\"0 0 3 2\">" +
         rects + "</svg>";
}

TEST(PictureLoader, DecodesAtTheSizeAskedOrSaysWhyNot) {
  const std::string png = Png(40, 20, 0xff0000ff);
  std::string broken = png;
  broken.replace(60, 8, "garbage!");  // inside the image data
  const std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"3\" height=\"2\" viewBox=\"0 0 3 2\">"
      "<rect width=\"3\" height=\"2\" fill=\"#00ff00\"/></svg>";
  const std::string empty =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"3\" height=\"2\"></svg>";
  struct Case {
    const char* what;
    std::string name, bytes;
    int width, height;
    int gotWidth, gotHeight;  // 0: refused
    std::string error;
  };
  const Case cases[] = {
      {"an SVG at 300 x 300", "a.svg", svg, 300, 300, 300, 200, ""},
      {"an SVG at 90 x 30", "a.svg", svg, 90, 30, 45, 30, ""},
      {"an SVG asked larger than the limit", "a.svg", svg, 9000, 9000, 720, 480, ""},
      // 64 shapes in a 688 box: 353 x 353 pixels at most, a 3:2 picture 353 x 235.
      {"an SVG of many shapes in a smaller box", "a.svg", ManyShapes(64), 688, 688, 353, 235, ""},
      {"a PNG at its own size", "a.png", png, 300, 300, 40, 20, ""},
      {"a PNG with damaged data", "a.png", broken, 300, 300, 0, 0, "cannot be decoded: "},
      {"an SVG that draws nothing", "a.svg", empty, 30, 20, 0, 0,
       "draws nothing (every pixel is transparent)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    auto surface = frontend::sdl::LoadPicture(c.name, c.bytes, c.width, c.height, error);
    if (c.gotWidth == 0) {
      EXPECT_FALSE(surface);
      EXPECT_EQ(error.substr(0, c.error.size()), c.error) << error;
      continue;
    }
    ASSERT_TRUE(surface) << error;
    EXPECT_NEAR(surface->w, c.gotWidth, 1);
    EXPECT_NEAR(surface->h, c.gotHeight, 1);
  }
}

}  // namespace
