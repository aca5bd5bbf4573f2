// The tovi program in a real window on a private Xvfb display, played with the pointer and the
// keyboard through xdotool; the program's own F12 screenshots show what a player would see.
// Regions of the pictures are checked where the bundled pack's layout puts things.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <thread>

#include "frontend/canvas/canvas_fit.h"
#include "frontend/canvas/settle.h"
#include "frontend/sdl/screenshot.h"
#include "game/shell/canvas_fit.h"
#include "support/game_fixture.h"
#include "x_session.h"

namespace {

using frontend::sdl::Surface;
using window_testing::XSession;

struct Region {
  int x, y, w, h;
};

Uint8* At(SDL_Surface* s, int x, int y) {
  return static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
}

// Pixels of `region` within `tolerance` of the colour 0xRRGGBB in every channel.
int CountNear(SDL_Surface* s, Region region, std::uint32_t rgb, int tolerance = 40) {
  int count = 0;
  for (int y = region.y; y < region.y + region.h; ++y)
    for (int x = region.x; x < region.x + region.w; ++x) {
      Uint8* p = At(s, x, y);
      if (std::abs(p[0] - static_cast<int>(rgb >> 16)) <= tolerance &&
          std::abs(p[1] - static_cast<int>((rgb >> 8) & 0xff)) <= tolerance &&
          std::abs(p[2] - static_cast<int>(rgb & 0xff)) <= tolerance)
        ++count;
    }
  return count;
}

bool IsColor(SDL_Surface* s, int x, int y, std::uint32_t rgb) {
  return CountNear(s, {x, y, 1, 1}, rgb, 4) == 1;
}

constexpr std::uint32_t kNight = 0x1e2a44;   // the Start and Select backgrounds
constexpr std::uint32_t kHeader = 0x14213d;  // the header bars
constexpr std::uint32_t kAmber = 0xffb703;   // the title, the feedback messages
constexpr std::uint32_t kTeal = 0x1f7a70;    // open tiles, the categories, the clear panel
constexpr std::uint32_t kSlate = 0x5a626b;   // the quiet buttons, a toggle that is off

// A level's screen: the header's bar at the top and the answer field's white, where a page of
// levels has its tiles (both have the night behind them).
bool OnALevel(SDL_Surface* s) {
  return IsColor(s, 270, 5, kHeader) && IsColor(s, 480, 540, 0xffffff);
}

class RealWindow : public ::testing::Test {
 protected:
  void SetUp() override { Launch(540, 960); }

  // Starts tovi in a window of `width` x `height`, with `args` after its data directory.
  void Launch(int width, int height, const std::vector<std::string>& args = {}) {
    width_ = width;
    height_ = height;
    std::string missing;
    x_ = XSession::Start(missing);
    if (!x_) GTEST_SKIP() << "no real window without " << missing;
    std::vector<std::string> argv{TOVI_BINARY, "--data-dir", data_.path(), "--size",
                                  std::to_string(width) + "x" + std::to_string(height)};
    argv.insert(argv.end(), args.begin(), args.end());
    tovi_ =
        std::make_unique<testing_support::ChildProcess>(argv, window_testing::Quiet(Environment()));
    ASSERT_TRUE(tovi_->started());
    window_ = x_->Xdotool({"search", "--sync", "--name", "^Tovi Quiz$"});
    window_ = window_.substr(0, window_.find('\n'));
    ASSERT_FALSE(window_.empty()) << "the window never showed";
    // Keys go to the window under the pointer: there is no window manager to focus it.
    x_->Xdotool({"mousemove", "--window", window_, "5", "5"});
  }

  // The X and session-bus libraries that SDL loads keep some memory to the end of the
  // process, out of the reach of a leak check; the window's own code is leak-checked by the
  // tests on the dummy driver.
  std::vector<std::string> Environment() const {
    return {"DISPLAY=" + x_->display(), "SDL_AUDIODRIVER=dummy",
            "WAYLAND_DISPLAY=", "ASAN_OPTIONS=detect_leaks=0"};
  }

  void Click(int x, int y) {
    x_->Xdotool(
        {"mousemove", "--window", window_, std::to_string(x), std::to_string(y), "click", "1"});
  }
  void Keys(std::vector<std::string> keys) {
    keys.insert(keys.begin(), "key");
    x_->Xdotool(keys);
  }
  void Type(const std::string& text) { x_->Xdotool({"type", "--delay", "20", text}); }
  // `times` clicks in quick succession, as a double or triple click.
  void Clicks(int x, int y, int times) {
    x_->Xdotool({"mousemove", "--window", window_, std::to_string(x), std::to_string(y), "click",
                 "--repeat", std::to_string(times), "--delay", "60", "1"});
  }

  // Start, Play, the first category and its level 1, each waited for.
  void OpenFirstLevel() {
    ASSERT_TRUE(
        WaitFor("the Start scene", [](SDL_Surface* s) { return IsColor(s, 5, 5, kNight); }));
    Click(270, 405);  // Play
    ASSERT_TRUE(
        WaitFor("the categories", [](SDL_Surface* s) { return IsColor(s, 30, 140, kTeal); }));
    Click(140, 170);  // the first category
    ASSERT_TRUE(
        WaitFor("the first page", [](SDL_Surface* s) { return IsColor(s, 40, 230, kTeal); }));
    Click(80, 260);  // level 1
    ASSERT_TRUE(WaitFor("level 1", OnALevel));
  }

  game::SaveRecord Saved() {
    game::SaveRecord saved;
    EXPECT_EQ(
        game::DecodeSave(testing_support::ReadFile(data_.path() + "/Saves/SaveFile.txt"), saved),
        "");
    return saved;
  }

  // Asks for screenshots until one shows what `wanted` looks for; the last one is kept.
  bool WaitFor(const char* what, const std::function<bool(SDL_Surface*)>& wanted) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      std::string path = data_.path() + "/Screenshots/tovi-" + std::to_string(++shots_) + ".png";
      Keys({"F12"});
      while (!std::filesystem::exists(path) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      SDL_Surface* loaded = IMG_Load(path.c_str());
      if (!loaded) continue;
      picture_.reset(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0));
      SDL_FreeSurface(loaded);
      lastPath_ = path;
      if (picture_ && picture_->w == width_ && picture_->h == height_ && wanted(picture_.get())) {
        // What the picture shows was in sight when it was taken: a settle time from now, the
        // next click or key counts on it (frontend/canvas/settle.h). No state of the screen
        // tells when a time has passed, so this one wait is the clock's.
        std::this_thread::sleep_for(
            std::chrono::duration<double>(frontend::canvas::kSettleSeconds));
        return true;
      }
    }
    // The last picture outlives the test's directory, to be looked at.
    const std::string kept = std::string("failed-") +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                             ".png";
    if (!lastPath_.empty()) Keep(kept);
    ADD_FAILURE() << "the screen never showed " << what << " (last picture " << TOVI_SCREENSHOT_DIR
                  << "/" << kept << "); the program's log:\n"
                  << testing_support::ReadFile(data_.path() + "/tovi.log");
    return false;
  }

  // Keeps the last picture for the README (scripts/screenshot copies them to docs/).
  void Keep(const std::string& name) {
    std::error_code ec;
    std::filesystem::create_directories(TOVI_SCREENSHOT_DIR, ec);
    std::filesystem::copy_file(lastPath_, std::string(TOVI_SCREENSHOT_DIR) + "/" + name,
                               std::filesystem::copy_options::overwrite_existing, ec);
  }

  int width_ = 0, height_ = 0;
  testing_support::TempDir data_;
  std::unique_ptr<XSession> x_;
  std::unique_ptr<testing_support::ChildProcess> tovi_;
  std::string window_;
  int shots_ = 0;
  Surface picture_;
  std::string lastPath_;
};

// The focus ring's amber band around a rectangle of the 540 x 960 window (the canvas's own
// size), with corners of `radius` as the bundled pack's controls have them: most of its pixels
// along each side's straight part, and none at the square corner outside the rounded one, where
// the ring turns with the control's corner.
bool RingAround(SDL_Surface* s, Region r, int radius = 14) {
  constexpr int kGap = 2, kWidth = 4;
  const Region sides[] = {{r.x + radius, r.y - kGap - kWidth, r.w - 2 * radius, kWidth},
                          {r.x + radius, r.y + r.h + kGap, r.w - 2 * radius, kWidth},
                          {r.x - kGap - kWidth, r.y + radius, kWidth, r.h - 2 * radius},
                          {r.x + r.w + kGap, r.y + radius, kWidth, r.h - 2 * radius}};
  for (const Region& side : sides)
    if (CountNear(s, side, kAmber, 8) < side.w * side.h * 9 / 10) return false;
  const int out = kGap + kWidth / 2;  // the band's middle
  const Region corners[] = {{r.x - out, r.y - out, 1, 1},
                            {r.x + r.w + out - 1, r.y - out, 1, 1},
                            {r.x - out, r.y + r.h + out - 1, 1, 1},
                            {r.x + r.w + out - 1, r.y + r.h + out - 1, 1, 1}};
  for (const Region& corner : corners)
    if (CountNear(s, corner, kAmber, 8) != 0) return false;
  return true;
}

// Where the level's controls are, in the order Tab walks them from the answer field.
struct Place {
  const char* name;
  Region rect;
};
const Place kLevelTabOrder[] = {
    {"Check answer", {45, 600, 450, 72}}, {"Answer it", {45, 716, 140, 66}},
    {"+1000", {200, 716, 140, 66}},       {"Guide", {355, 716, 140, 66}},
    {"Back", {45, 870, 200, 66}},         {"?", {464, 112, 66, 66}},
    {"Hint 1", {45, 293, 450, 66}},       {"Hint 2", {45, 367, 450, 66}},
    {"Hint 3", {45, 441, 450, 66}},       {"the answer field", {45, 522, 450, 66}},
};
constexpr Region kField{45, 522, 450, 66};
constexpr Region kDialogOk{60, 565, 200, 76}, kDialogCancel{280, 565, 200, 76};

TEST_F(RealWindow, TabWalksALevelAndADialogWithTheFocusRingInSight) {
  OpenFirstLevel();
  ASSERT_TRUE(WaitFor("the ring on the answer field",
                      [](SDL_Surface* s) { return RingAround(s, kField); }));
  Region before = kField;
  for (const Place& place : kLevelTabOrder) {
    SCOPED_TRACE(place.name);
    Keys({"Tab"});
    ASSERT_TRUE(WaitFor(place.name, [&](SDL_Surface* s) {
      return RingAround(s, place.rect) && !RingAround(s, before);
    }));
    if (place.rect.y == kLevelTabOrder[1].rect.y) Keep("level-focus.png");
    before = place.rect;
  }
  // On "Answer it", Enter opens its dialog, which takes the focus on its confirming control;
  // Tab walks the dialog's two controls only.
  Keys({"Tab", "Tab"});
  ASSERT_TRUE(
      WaitFor("Answer it", [](SDL_Surface* s) { return RingAround(s, kLevelTabOrder[1].rect); }));
  Keys({"Return"});
  ASSERT_TRUE(WaitFor("the dialog's OK", [](SDL_Surface* s) {
    return RingAround(s, kDialogOk) && !RingAround(s, kLevelTabOrder[1].rect);
  }));
  Keep("dialog-focus.png");
  const Region dialog[] = {kDialogCancel, kDialogOk, kDialogCancel};
  for (const Region& next : dialog) {
    Keys({"Tab"});
    ASSERT_TRUE(WaitFor("the ring on the dialog's next control", [&](SDL_Surface* s) {
      return RingAround(s, next) && CountNear(s, {0, 0, 540, 310}, kAmber, 8) < 200;
    }));
  }
}

TEST_F(RealWindow, EnterConfirmsADialogAndEscapeCancelsIt) {
  OpenFirstLevel();
  // The unlock of hint 2: Escape cancels it and nothing is paid; opened again, Enter pays.
  for (const char* key : {"Escape", "Return"}) {
    SCOPED_TRACE(key);
    Click(270, 400);
    ASSERT_TRUE(WaitFor("the unlock dialog, its OK in focus",
                        [](SDL_Surface* s) { return RingAround(s, kDialogOk); }));
    Keys({key});
    const bool paid = std::string(key) == "Return";
    ASSERT_TRUE(WaitFor(paid ? "hint 2 unlocked" : "hint 2 still locked", [&](SDL_Surface* s) {
      return RingAround(s, kField) && !RingAround(s, kDialogOk) &&
             (CountNear(s, {60, 375, 1, 1}, kSlate, 40) == 1) != paid;  // hovered or not
    }));
  }
  // The guide's one control closes it: Enter does.
  Click(425, 749);
  const Region gotIt{170, 600, 200, 76};
  ASSERT_TRUE(
      WaitFor("the guide, Got it in focus", [&](SDL_Surface* s) { return RingAround(s, gotIt); }));
  Keys({"Return"});
  ASSERT_TRUE(WaitFor("the guide closed", [&](SDL_Surface* s) {
    return RingAround(s, kField) && !RingAround(s, gotIt);
  }));
}

TEST_F(RealWindow, ATripleClickOnBuyBuysOnceAndOpensNothingElse) {
  ASSERT_TRUE(WaitFor("the Start scene", [](SDL_Surface* s) { return IsColor(s, 5, 5, kNight); }));
  Click(270, 510);  // Shop
  ASSERT_TRUE(WaitFor("the shop", [](SDL_Surface* s) {
    return IsColor(s, 270, 5, kHeader) && IsColor(s, 20, 650, kNight);
  }));
  Click(270, 305);  // Buy a hint item
  ASSERT_TRUE(WaitFor("the purchase's dialog", [](SDL_Surface* s) {
    return !IsColor(s, 20, 650, kNight) && RingAround(s, kDialogOk);
  }));
  // Its Buy lies over the shop's Watch, and Watch's dialog puts its own Watch there.
  Clicks(160, 567, 3);
  ASSERT_TRUE(WaitFor("the shop with no dialog",
                      [](SDL_Surface* s) { return IsColor(s, 20, 650, kNight); }));
  game::SaveRecord saved = Saved();
  EXPECT_EQ(saved.hint, 1) << "one hint item";
  EXPECT_EQ(saved.meso, 200) << "paid once";
}

TEST_F(RealWindow, ADoubleClickOnACategoryOpensItsPageAndStaysThere) {
  ASSERT_TRUE(WaitFor("the Start scene", [](SDL_Surface* s) { return IsColor(s, 5, 5, kNight); }));
  Click(270, 405);  // Play
  ASSERT_TRUE(WaitFor("the categories", [](SDL_Surface* s) { return IsColor(s, 30, 140, kTeal); }));
  // The third category, over the page's level 1.
  Clicks(80, 250, 2);
  // Its level 2 locked (where Select has a category), its level 1 (under the mouse) closed.
  auto page = [](SDL_Surface* s) {
    return IsColor(s, 164, 230, kSlate) && IsColor(s, 285, 230, kSlate);
  };
  ASSERT_TRUE(WaitFor("its page, level 1 closed", page));
  ASSERT_TRUE(WaitFor("the page still, a picture later", page));
}

TEST_F(RealWindow, TheFieldKeepsTheKeyboardThroughAWrongCheckAnswerAndNextLevelTakesItAfter) {
  OpenFirstLevel();
  Type("Lyon");
  Click(270, 636);  // Check answer, tapped
  ASSERT_TRUE(WaitFor("the wrong answer's message, the ring on the field", [](SDL_Surface* s) {
    return CountNear(s, {40, 822, 460, 36}, kAmber) > 300 && RingAround(s, kField);
  }));
  Keys({"BackSpace", "BackSpace", "BackSpace", "BackSpace"});
  Type("Paris");  // no click on the field: it kept the keyboard
  Keys({"Return"});
  const Region next{295, 870, 200, 66};
  ASSERT_TRUE(WaitFor("the clear, Next level in focus", [&](SDL_Surface* s) {
    return IsColor(s, 40, 600, kTeal) && RingAround(s, next);
  }));
  Keys({"Return"});
  ASSERT_TRUE(WaitFor("level 2, its field in focus",
                      [](SDL_Surface* s) { return OnALevel(s) && RingAround(s, kField); }));
  EXPECT_EQ(Saved()["count"], 2);
}

TEST_F(RealWindow, StartALevelAnswerWrongThenRightAndQuit) {
  // Start: the title in amber where its rectangle is, on the night background.
  ASSERT_TRUE(WaitFor("the Start scene's title", [](SDL_Surface* s) {
    return IsColor(s, 5, 5, kNight) && CountNear(s, {20, 150, 500, 110}, kAmber) > 1500 &&
           CountNear(s, {0, 0, 540, 140}, kAmber) == 0;
  }));

  Keep("start.png");
  // Play's rounded corner (its box from 120, 360) is anti-aliased: between the night and the
  // teal its edge pixels take colours of neither.
  const Region corner{120, 360, 14, 14};
  EXPECT_GE(corner.w * corner.h - CountNear(picture_.get(), corner, kNight, 3) -
                CountNear(picture_.get(), corner, kTeal, 3),
            10)
      << "no colours between in the corner";
  // The window carries the game's icon (data/icons/tovi.svg), 64 pixels square.
  std::string icon = x_->Run("/usr/bin/xprop", {"-id", window_, "_NET_WM_ICON"});
  EXPECT_NE(icon.find("Icon (64 x 64)"), std::string::npos)
      << "no window icon: " << icon.substr(0, 200);

  Click(270, 405);  // Play
  ASSERT_TRUE(WaitFor("the categories", [](SDL_Surface* s) {
    return IsColor(s, 270, 5, kHeader) && IsColor(s, 30, 140, kTeal);
  }));
  // Each category shows its progress under its title, white on teal.
  EXPECT_GT(CountNear(picture_.get(), {100, 180, 80, 20}, 0xffffff, 30), 40) << "\"0 / 45\"";
  Keep("select.png");
  Click(140, 170);  // the first category
  ASSERT_TRUE(WaitFor("the first page", [](SDL_Surface* s) {
    return IsColor(s, 40, 230, kTeal) && !IsColor(s, 164, 230, kTeal);  // only level 1 open
  }));
  // The coin and the bulb beside the wallet's counts, in the header's bar.
  EXPECT_GT(CountNear(picture_.get(), {20, 158, 28, 28}, kAmber, 30), 150) << "the coin icon";
  EXPECT_GT(CountNear(picture_.get(), {492, 157, 28, 30}, kAmber, 30), 150) << "the bulb icon";
  EXPECT_TRUE(IsColor(picture_.get(), 270, 195, kHeader)) << "the wallet in the header";
  Click(80, 260);  // level 1
  ASSERT_TRUE(WaitFor("level 1", OnALevel));
  // The level's header as the page's: the coin and the bulb beside their counts.
  EXPECT_GT(CountNear(picture_.get(), {492, 16, 28, 28}, kAmber, 30), 150) << "the coin icon";
  EXPECT_GT(CountNear(picture_.get(), {492, 59, 28, 30}, kAmber, 30), 150) << "the bulb icon";
  // Its flag, fitted into the picture's rectangle (290, 116, 172 x 172): the bands of France,
  // 172 x 129 from y 138 (the flags are drawn at 4:3), blue, white and red from the hoist.
  struct Band {
    Region region;
    std::uint32_t rgb;
  } bands[] = {{{293, 150, 50, 100}, 0x00267f},
               {{351, 150, 50, 100}, 0xffffff},
               {{409, 150, 50, 100}, 0xf31830}};
  ASSERT_TRUE(WaitFor("the flag of France", [&](SDL_Surface* s) {
    for (const Band& band : bands)
      if (CountNear(s, band.region, band.rgb, 6) != band.region.w * band.region.h) return false;
    // Above the flag the level's night, and the flag's outline around it.
    return CountNear(s, {290, 116, 172, 18}, kNight, 6) == 172 * 18 &&
           CountNear(s, {290, 116, 172, 24}, 0xa8b3c7, 6) >= 172 * 2;
  }));
  // The hint image opens over the hint bars (amber, where the first bar was teal),
  // while the question and the flag stay in sight, and closes again at a tap on it.
  Click(496, 140);
  const Region firstBar{420, 300, 60, 12};
  ASSERT_TRUE(WaitFor("the hint image over the hint bars", [&](SDL_Surface* s) {
    return CountNear(s, firstBar, kAmber, 60) == firstBar.w * firstBar.h &&
           CountNear(s, bands[2].region, bands[2].rgb, 6) == bands[2].region.w * bands[2].region.h;
  }));
  Click(270, 400);
  ASSERT_TRUE(WaitFor("the first hint bar again",
                      [&](SDL_Surface* s) { return CountNear(s, firstBar, kAmber, 60) == 0; }));

  Region input{45, 522, 450, 66}, feedback{40, 822, 460, 36};
  Click(200, 555);
  Type("Lyon");
  Click(270, 636);  // Check answer
  ASSERT_TRUE(WaitFor("the wrong answer's message", [&](SDL_Surface* s) {
    return CountNear(s, input, 0x202020, 60) > 100 && CountNear(s, feedback, kAmber) > 300;
  }));
  // The message in amber on its navy backing, where the layout puts it.
  EXPECT_GT(CountNear(picture_.get(), feedback, kHeader, 6), 5000) << "the message's backing";
  Keep("level.png");

  Click(300, 555);
  Keys({"BackSpace", "BackSpace", "BackSpace", "BackSpace"});
  Type("Paris");
  // Enter three times: the first clears the level; the clear panel then covers the field, which
  // loses the keyboard, so the others clear nothing more.
  Keys({"Return", "Return", "Return"});
  ASSERT_TRUE(WaitFor("the cleared level", [&](SDL_Surface* s) {
    return IsColor(s, 40, 600, kTeal) && CountNear(s, {30, 512, 480, 170}, 0xffffff, 10) > 300 &&
           CountNear(s, feedback, kAmber) > 300;
  }));
  // The README's picture shows the clear at rest, its coins landed.
  ASSERT_TRUE(WaitFor("the clear's burst ended", [](SDL_Surface* s) {
    // No coin over the panel, the question and the flag, or on its way between the counters.
    return IsColor(s, 40, 600, kTeal) && CountNear(s, {0, 104, 460, 700}, kAmber, 30) == 0 &&
           CountNear(s, {300, 40, 180, 30}, kAmber, 30) == 0;
  }));
  Keep("level-cleared.png");
  game::SaveRecord saved;
  ASSERT_EQ(
      game::DecodeSave(testing_support::ReadFile(data_.path() + "/Saves/SaveFile.txt"), saved), "");
  EXPECT_EQ(saved["count"], 2) << "one clear";
  EXPECT_EQ(saved.meso, 1050) << "50 coins";

  // Back to Start through the page and the categories, and Quit ends the program with 0.
  Click(145, 898);
  // Level 1's tile is solved: amber, with its navy star in its corner (110, 220, 22 x 22).
  ASSERT_TRUE(WaitFor("the page again, level 1 solved", [](SDL_Surface* s) {
    return IsColor(s, 164, 230, kTeal) && IsColor(s, 40, 300, kAmber);
  }));
  EXPECT_GT(CountNear(picture_.get(), {110, 220, 22, 22}, kHeader, 30), 80) << "its star";
  Keep("page-solved.png");
  Click(270, 898);
  ASSERT_TRUE(
      WaitFor("the categories again", [](SDL_Surface* s) { return IsColor(s, 270, 5, kHeader); }));
  Click(270, 890);
  ASSERT_TRUE(WaitFor("Start again", [](SDL_Surface* s) {
    return CountNear(s, {20, 150, 500, 110}, kAmber) > 1500;
  }));
  // Settings shows its states: music on, 100 %, then music off and 125 % once pressed.
  Click(270, 610);
  // Strips along the buttons' tops, clear of their corners and of their captions at any size.
  const Region music{90, 258, 40, 5}, size100{90, 456, 20, 5}, size125{227, 456, 20, 5};
  auto all = [](SDL_Surface* s, Region r, std::uint32_t rgb) {
    return CountNear(s, r, rgb, 4) == r.w * r.h;
  };
  ASSERT_TRUE(WaitFor("Settings with music on and 100 %", [&](SDL_Surface* s) {
    return all(s, music, kTeal) && all(s, size100, kTeal) && all(s, size125, kSlate);
  }));
  Click(167, 289);                                            // Music
  Click(230, 487);                                            // 125 %
  x_->Xdotool({"mousemove", "--window", window_, "5", "5"});  // no hover on what is checked
  ASSERT_TRUE(WaitFor("Settings with music off and 125 %", [&](SDL_Surface* s) {
    return all(s, music, kSlate) && all(s, size100, kSlate) && all(s, size125, kTeal);
  }));
  Keep("settings.png");
  Click(270, 729);  // Close
  ASSERT_TRUE(WaitFor("Start without Settings", [](SDL_Surface* s) {
    return CountNear(s, {20, 150, 500, 110}, kAmber) > 1500;
  }));
  Click(347, 705);
  ASSERT_TRUE(tovi_->WaitFor(10)) << "Quit did not end the program";
  EXPECT_EQ(tovi_->exitCode(), 0);
}

TEST_F(RealWindow, AClearBurstsWithCoinsFlyingToTheWalletAndThenHoldsStill) {
  ASSERT_TRUE(WaitFor("the Start scene", [](SDL_Surface* s) { return IsColor(s, 5, 5, kNight); }));
  Click(270, 405);  // Play
  ASSERT_TRUE(WaitFor("the categories", [](SDL_Surface* s) { return IsColor(s, 30, 140, kTeal); }));
  Click(140, 170);  // the first category
  ASSERT_TRUE(WaitFor("the first page", [](SDL_Surface* s) { return IsColor(s, 40, 230, kTeal); }));
  Click(80, 260);  // level 1
  ASSERT_TRUE(WaitFor("level 1", OnALevel));
  Click(200, 555);
  Type("Paris");
  Keys({"Return"});
  // The teal panel above its star holds nothing amber but the burst's sparks and coins.
  const Region aboveTheStar{40, 300, 460, 140};
  ASSERT_TRUE(WaitFor("the clear's burst", [&](SDL_Surface* s) {
    return IsColor(s, 40, 780, kTeal) && CountNear(s, aboveTheStar, kAmber, 60) > 40;
  }));
  Keep("level-clear-burst.png");
  ASSERT_TRUE(WaitFor("the panel still again", [&](SDL_Surface* s) {
    return IsColor(s, 40, 600, kTeal) &&
           CountNear(s, aboveTheStar, kTeal, 6) == aboveTheStar.w * aboveTheStar.h;
  }));
}

// The window on a copy of the bundled pack that a case makes hostile: a picture of one path of
// 400,000 segments, a Start scene of many pictures that each take long to draw, levels.toml
// nested too deep. The window refuses or stands in for each, and a SIGTERM ends it at once.
class HostilePackWindow : public RealWindow {
 protected:
  void SetUp() override {
    std::filesystem::copy(TOVI_DEFAULT_PACK, pack_.path(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
  }
  // Launches on the pack; false when there is no display or no window.
  bool LaunchOnThePack() {
    Launch(540, 960, {"--pack", pack_.path()});
    return !IsSkipped() && !HasFatalFailure();
  }
  // The signal a player's desktop sends to end a program, to the program behind the window.
  void Terminate() {
    std::string pid = x_->Xdotool({"getwindowpid", window_});
    ASSERT_FALSE(pid.empty()) << "the window names no process";
    ASSERT_EQ(::kill(std::stoi(pid), SIGTERM), 0);
  }
  testing_support::TempDir pack_;
};

// `paths` stroked paths across the picture of `segments` segments each, between points of a
// fixed pseudo-random walk so that their edges cross, over `squares` squares that cover it.
std::string StrokedPaths(int paths, int segments, int squares = 0) {
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\">";
  for (int i = 0; i < squares; ++i)
    svg +=
        "<rect width=\"100\" height=\"100\" fill=\"#f4f1e8\" stroke=\"#f4f1e8\" "
        "stroke-width=\"200\" opacity=\"0.5\"/>";
  unsigned seed = 7;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return std::to_string((seed >> 8) % 100);
  };
  for (int p = 0; p < paths; ++p) {
    std::string d = "M50,50";
    for (int i = 1; i < segments; ++i) d += " L" + next() + "," + next();
    svg += "<path d=\"" + d +
           "\" fill=\"#e63946\" stroke=\"#1d3557\" stroke-width=\"30\" stroke-linejoin=\"round\"/>";
  }
  return svg + "</svg>";
}

constexpr std::uint32_t kAltBox = 0xdfe7f2;  // behind a picture's alt text

TEST_F(HostilePackWindow, APictureOfOneLongPathShowsItsAltTextAndSigtermEndsTheWindow) {
  // The first level shows a picture of the pack's own in place of its flag.
  std::string levels = testing_support::ReadFile(pack_.path() + "/levels.toml");
  const std::string flag = "flag = \"FR\"";
  levels.replace(levels.find(flag), flag.size(), "picture = \"pictures/own.svg\"");
  testing_support::WriteFile(pack_.path() + "/levels.toml", levels);
  testing_support::WriteFile(pack_.path() + "/pictures/own.svg", StrokedPaths(1, 400000));
  if (!LaunchOnThePack()) return;
  ASSERT_TRUE(WaitFor("the Start scene", [](SDL_Surface* s) { return IsColor(s, 5, 5, kNight); }));
  Click(270, 405);  // Play
  ASSERT_TRUE(WaitFor("the categories", [](SDL_Surface* s) { return IsColor(s, 30, 140, kTeal); }));
  Click(140, 170);  // the first category
  ASSERT_TRUE(WaitFor("the first page", [](SDL_Surface* s) { return IsColor(s, 40, 230, kTeal); }));
  Click(80, 260);  // level 1
  // The picture's rectangle (290, 116, 172 x 172) holds the alt text's box, the alt in it.
  Region top{292, 118, 168, 20}, whole{290, 116, 172, 172};
  ASSERT_TRUE(WaitFor("the flag's alt text", [&](SDL_Surface* s) {
    return IsColor(s, 270, 250, kNight) && CountNear(s, top, kAltBox, 6) == top.w * top.h &&
           CountNear(s, whole, kAltBox, 6) < whole.w * whole.h;
  }));
  EXPECT_NE(testing_support::ReadFile(data_.path() + "/tovi.log")
                .find("The picture \"pictures/own.svg\" cannot be shown (its <path> at "
                      "line 1 has 400000 segments"),
            std::string::npos);
  Terminate();
  ASSERT_TRUE(tovi_->WaitFor(10)) << "SIGTERM did not end the program";
  EXPECT_EQ(tovi_->exitCode(), 0) << "the window ends as after its own quit";
}

// The same copy of the bundled pack, its first level asking about places that NanumGothic has
// not every letter of: the fonts behind it draw them, in the question and as the player types.
using LettersPackWindow = HostilePackWindow;

TEST_F(LettersPackWindow, PlacesWithLettersNanumGothicLacksAreDrawnWithoutABox) {
  std::string levels = testing_support::ReadFile(pack_.path() + "/levels.toml");
  const std::string question = "question = \"What is the capital of the country with this flag?\"";
  levels.replace(levels.find(question), question.size(),
                 "question = \"São Tomé, Ærøskøbing or Đà Nẵng: which is a capital?\"");
  testing_support::WriteFile(pack_.path() + "/levels.toml", levels);
  if (!LaunchOnThePack()) return;
  ASSERT_TRUE(WaitFor("the Start scene", [](SDL_Surface* s) { return IsColor(s, 5, 5, kNight); }));
  Click(270, 405);  // Play
  ASSERT_TRUE(WaitFor("the categories", [](SDL_Surface* s) { return IsColor(s, 30, 140, kTeal); }));
  const std::string log = data_.path() + "/tovi.log";
  EXPECT_EQ(testing_support::ReadFile(log).find("Letters that NanumGothic lacks"),
            std::string::npos)
      << "a font behind NanumGothic opened before a text needed it";
  Click(140, 170);  // the first category
  ASSERT_TRUE(WaitFor("the first page", [](SDL_Surface* s) { return IsColor(s, 40, 230, kTeal); }));
  Click(80, 260);  // level 1
  ASSERT_TRUE(WaitFor("level 1", OnALevel));
  Region input{45, 522, 450, 66};
  Click(200, 555);
  Type("Nẵng");
  ASSERT_TRUE(WaitFor("the typed answer",
                      [&](SDL_Surface* s) { return CountNear(s, input, 0x202020, 60) > 100; }));
  Keep("letters.png");
  const std::string told = testing_support::ReadFile(log);
  EXPECT_NE(told.find("Letters that NanumGothic lacks are drawn with "), std::string::npos) << told;
  EXPECT_EQ(told.find("No font of the game draws"), std::string::npos) << told;
}

TEST_F(HostilePackWindow, AStartOfManyPicturesThatTakeLongToDrawStaysAnsweringAndEndsOnSigterm) {
  // Eighty pictures over the whole Start scene, each near the most a picture may ask (every
  // segment it may have, and a shape for each of the pixels it may pass over): drawn all in one
  // frame they would hold the window for many seconds.
  constexpr int kPictures = 80;
  const std::string heavy = StrokedPaths(4, 500, 19);
  std::string objects;
  for (int i = 0; i < kPictures; ++i) {
    const std::string name = "pictures/heavy_" + std::to_string(i) + ".svg";
    testing_support::WriteFile(pack_.path() + "/" + name, heavy);
    objects += ",\n{\"name\": \"Heavy" + std::to_string(i) +
               "\", \"rect\": [0, 0, 540, 960], \"components\": [{\"type\": \"Image\", "
               "\"color\": \"#00000000\", \"sprite\": \"" +
               name + "\", \"alt\": \"a knot of lines\"}]}";
  }
  const std::string start = pack_.path() + "/scenes/Start.json";
  std::string scene = testing_support::ReadFile(start);
  scene.insert(scene.rfind(']'), objects);
  testing_support::WriteFile(start, scene);
  if (!LaunchOnThePack()) return;
  // The window answers while the pictures come: a screenshot shows some of them drawn.
  ASSERT_TRUE(WaitFor("a picture drawn", [](SDL_Surface* s) {
    return CountNear(s, {0, 210, 540, 540}, 0x1d3557, 10) > 1000;
  }));
  Terminate();
  ASSERT_TRUE(tovi_->WaitFor(10)) << "SIGTERM did not end the program";
  EXPECT_EQ(tovi_->exitCode(), 0);
}

TEST_F(HostilePackWindow, LevelsNestedTooDeepAreRefusedInOneLineBeforeThePlay) {
  std::string missing;
  x_ = XSession::Start(missing);
  if (!x_) GTEST_SKIP() << "no real window without " << missing;
  auto repeat = [](const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
  };
  const std::string text = testing_support::ReadFile(TOVI_DEFAULT_PACK "/levels.toml");
  const std::string after = std::to_string(std::count(text.begin(), text.end(), '\n') + 1);
  struct Case {
    const char* name;
    std::string levels;
    std::string at;  // where the refusal stands
  };
  const Case cases[] = {
      // Its 33rd part, after "[" and 32 times "a.".
      {"a table header 50,000 parts deep", text + "[a" + repeat(".a", 49999) + "]\n",
       after + ":66"},
      // The 32nd "[", one below the key.
      {"arrays nested 50,000 deep", "x = " + repeat("[", 50000) + repeat("]", 50000) + "\n" + text,
       "1:36"},
      // The 16th table's key: x, then a table and its key fifteen times, then the table.
      {"inline tables nested 50,000 deep",
       "x = " + repeat("{a = ", 50000) + "1" + repeat("}", 50000) + "\n" + text, "1:81"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::WriteFile(pack_.path() + "/levels.toml", c.levels);
    testing_support::ChildProcess tovi(
        {"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>&1", TOVI_BINARY, "--data-dir", data_.path(),
         "--pack", pack_.path()},
        window_testing::Quiet(Environment(), testing_support::Stream::Pipe()));
    std::string output = tovi.ReadAll(10);
    ASSERT_TRUE(tovi.WaitFor(10)) << output;
    EXPECT_EQ(tovi.exitCode(), 1) << output;
    EXPECT_EQ(output.substr(0, output.find('\n')),
              "levels.toml:" + c.at +
                  ": too much for a pack file: keys, tables and arrays nest more than 32 deep "
                  "([[category.level]] with its hints = [...] is 3); use fewer dotted parts and "
                  "brackets")
        << output.substr(0, 2000);
  }
}

// The game in windows of other shapes than its canvas: a tall phone's, and a landscape desktop's.
struct WindowShape {
  const char* name;
  int width, height;
};

class RealWindowShapes : public RealWindow, public ::testing::WithParamInterface<WindowShape> {
 protected:
  void SetUp() override { Launch(GetParam().width, GetParam().height); }

  // Where a rectangle of the 540 x 960 reference area is in the window, as the game fits it.
  frontend::canvas::PixelRect Placed(float x, float y, float w, float h) const {
    return Fit().ToPixels(x, y, w, h);
  }
  frontend::canvas::CanvasFit Fit() const {
    return frontend::canvas::FitScreen(540, 960,
                                       static_cast<float>(game::CanvasMatchMode(width_, height_)),
                                       {width_, height_, {}});
  }
  void ClickMiddle(const frontend::canvas::PixelRect& r) {
    Click(static_cast<int>(r.x + r.w / 2), static_cast<int>(r.y + r.h / 2));
  }
};

// Rows and columns of the picture that are one colour, the backdrop's, from edge to edge.
int BackdropLines(SDL_Surface* s) {
  constexpr std::uint32_t kBackdrop = 0x0b0f19;
  int lines = 0;
  for (int y = 0; y < s->h; ++y) lines += CountNear(s, {0, y, s->w, 1}, kBackdrop, 4) == s->w;
  for (int x = 0; x < s->w; ++x) lines += CountNear(s, {x, 0, 1, s->h}, kBackdrop, 4) == s->h;
  return lines;
}

// The scene's own colour along every edge of the window.
bool EdgesAre(SDL_Surface* s, std::uint32_t rgb) {
  return CountNear(s, {0, 0, s->w, 1}, rgb, 4) == s->w &&
         CountNear(s, {0, s->h - 1, s->w, 1}, rgb, 4) == s->w &&
         CountNear(s, {0, 0, 1, s->h}, rgb, 4) == s->h &&
         CountNear(s, {s->w - 1, 0, 1, s->h}, rgb, 4) == s->h;
}

TEST_P(RealWindowShapes, TheScenesReachEveryEdgeAndBackStandsAtTheFoot) {
  const std::string shape = GetParam().name;
  const frontend::canvas::PixelRect title = Placed(20, 150, 500, 110);
  ASSERT_TRUE(WaitFor("the Start scene edge to edge", [&](SDL_Surface* s) {
    return EdgesAre(s, kNight) && CountNear(s,
                                            {static_cast<int>(title.x), static_cast<int>(title.y),
                                             static_cast<int>(title.w), static_cast<int>(title.h)},
                                            kAmber) > 600;
  }));
  EXPECT_EQ(BackdropLines(picture_.get()), 0) << "no letterbox";
  Keep("start-" + shape + ".png");

  ClickMiddle(Placed(120, 360, 300, 90));  // Play, where it is painted
  ASSERT_TRUE(WaitFor("the categories", [&](SDL_Surface* s) {
    // The header's bar across the whole width, at the top.
    return CountNear(s, {0, 2, s->w, 1}, kHeader, 4) == s->w;
  }));
  EXPECT_EQ(BackdropLines(picture_.get()), 0) << "no letterbox";
  Keep("select-" + shape + ".png");
  ClickMiddle(Placed(20, 130, 245, 78));  // the first category
  const int foot = height_ - height_ / 10;
  ASSERT_TRUE(WaitFor("the first page, Back at its foot", [&](SDL_Surface* s) {
    const int middle = s->w / 2;
    return CountNear(s, {middle - 40, foot, 80, s->h - foot}, kSlate, 4) > 80 * 20 &&
           CountNear(s, {middle - 40, foot - 8, 80, 8}, kSlate, 4) == 0;
  }));
  EXPECT_EQ(BackdropLines(picture_.get()), 0) << "no letterbox";
  Keep("page-" + shape + ".png");

  ClickMiddle(Placed(30, 214, 108, 108));  // level 1
  const frontend::canvas::PixelRect field = Placed(45, 522, 450, 66);
  ASSERT_TRUE(WaitFor("level 1, its panel edge to edge", [&](SDL_Surface* s) {
    return CountNear(s, {0, s->h / 2, 1, 1}, kNight, 4) == 1 &&
           CountNear(s, {s->w - 1, s->h / 2, 1, 1}, kNight, 4) == 1 &&
           CountNear(s, {0, 2, s->w, 1}, kHeader, 4) == s->w &&
           CountNear(s,
                     {static_cast<int>(field.x) + 4, static_cast<int>(field.y) + 4,
                      static_cast<int>(field.w) - 8, static_cast<int>(field.h) - 8},
                     0xffffff, 4) > 1000;
  }));
  EXPECT_EQ(BackdropLines(picture_.get()), 0) << "no letterbox";
  Keep("level-" + shape + ".png");
}

INSTANTIATE_TEST_SUITE_P(Shapes, RealWindowShapes,
                         ::testing::Values(WindowShape{"tall", 540, 1170},
                                           WindowShape{"wide", 1280, 720}),
                         [](const ::testing::TestParamInfo<WindowShape>& shape) {
                           return std::string(shape.param.name);
                         });

// Runs tovi with `env` for its display, its input empty; returns its exit status and output.
int RunWithout(std::vector<std::string> env, std::vector<std::string> args, std::string& output) {
  testing_support::TempDir data;
  args.insert(args.begin(), {TOVI_BINARY, "--data-dir", data.path()});
  testing_support::ChildProcess tovi(args,
                                     window_testing::Quiet(env, testing_support::Stream::Pipe()));
  output += tovi.ReadAll();
  return tovi.WaitFor(10) ? tovi.exitCode() : -1;
}

const std::vector<std::string> kNoDisplay{"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="};

int RunWithoutDisplay(std::vector<std::string> args, std::string& output) {
  return RunWithout(kNoDisplay, std::move(args), output);
}

TEST(NoDisplay, TheTerminalPlaysAndSaysWhyInOneLine) {
  struct Case {
    std::vector<std::string> env;
    const char* firstLine;
  };
  const Case cases[] = {
      {kNoDisplay,
       "No display (DISPLAY and WAYLAND_DISPLAY are not set): playing in the terminal.\n"},
      // A display that nobody serves: SDL would draw off screen, where nobody sees it. (The
      // session bus library that SDL tried keeps memory to the end, out of a leak check's reach.)
      {{"DISPLAY=:4093", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", "ASAN_OPTIONS=detect_leaks=0"},
       "No display (nothing answers at DISPLAY=:4093): playing in the terminal.\n"},
  };
  for (const auto& c : cases) {
    std::string output;
    EXPECT_EQ(RunWithout(c.env, {}, output), 0);
    EXPECT_TRUE(output.starts_with(c.firstLine)) << output;
    EXPECT_NE(output.find("Tovi Quiz"), std::string::npos) << "the Start scene in text";
  }
}

TEST(WindowSize, TheSizeOptionTakesWidthByHeight) {
  struct Case {
    std::vector<std::string> args;
    bool accepted;
  };
  const Case cases[] = {
      {{"--size", "540x960"}, true}, {{"play", "--size", "768x1024"}, true},
      {{"--size", "540"}, false},    {{"--size", "540x"}, false},
      {{"--size", "x960"}, false},   {{"--size", "540x960x2"}, false},
      {{"--size", "wide"}, false},   {{"--size", "20x20"}, false},
  };
  for (const auto& c : cases) {
    std::string output;
    int status = RunWithoutDisplay(c.args, output);
    EXPECT_EQ(status == 0, c.accepted) << c.args.back() << ": " << output;
  }
}

}  // namespace
