// A hidden window on SDL's dummy video driver with the software renderer, an engine whose log
// is captured, and helpers to build small scenes of plain widgets, feed events and read the
// drawn pixels back.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "content/pack_assets.h"
#include "engine/engine.h"
#include "engine/player_settings.h"
#include "engine/widgets.h"
#include "frontend/sdl/game_window.h"
#include "frontend/sdl/screenshot.h"
#include "frontend/sdl/window_play.h"
#include "support/game_fixture.h"
#include "support/scene_box.h"

namespace window_testing {

struct Rgba {
  int r, g, b, a;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

inline Rgba PixelAt(SDL_Surface* s, int x, int y) {
  auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

inline Rgba FromColor(engine::Color c) {
  return {static_cast<int>(c >> 24), static_cast<int>((c >> 16) & 0xff),
          static_cast<int>((c >> 8) & 0xff), static_cast<int>(c & 0xff)};
}

inline std::ostream& operator<<(std::ostream& out, const Rgba& c) {
  return out << "rgba(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}

// Pixels in [x0,x1) x [y0,y1) that differ from `background`.
inline int CountOther(SDL_Surface* s, int x0, int y0, int x1, int y1, Rgba background) {
  int count = 0;
  for (int y = std::max(0, y0); y < std::min(s->h, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(s->w, x1); ++x)
      if (!(PixelAt(s, x, y) == background)) ++count;
  return count;
}

// An ad screen whose countdown a test sets; the window's steps run it down.
class FakeAds : public frontend::sdl::AdScreen {
 public:
  std::optional<frontend::canvas::AdCountdown> Showing() const override { return countdown; }
  void Advance(float seconds) override {
    if (countdown) countdown->secondsLeft -= seconds;
  }
  void CloseEarly() override {
    ++closes;
    countdown.reset();
  }
  std::optional<frontend::canvas::AdCountdown> countdown;
  int closes = 0;
};

class WindowFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  }

  WindowFixture() {
    engine_.SetGameState(&state_);
    engine_.log().SetSink(log_);
    engine_.SetDataDirectory(data_.path());
    engine_.SetAssets(
        std::make_shared<content::PackAssets>(std::make_shared<content::EmbeddedPackSource>()));
  }

  // Opens the window; a test that cannot have one fails with SDL's reason.
  void Open(int width = 540, int height = 960) {
    frontend::sdl::WindowOptions options;
    options.width = width;
    options.height = height;
    options.softwareRenderer = true;
    options.hidden = true;
    auto opened = frontend::sdl::GameWindow::Open(options);
    ASSERT_TRUE(opened.window) << opened.error;
    window_ = std::move(opened.window);
    play_ = std::make_unique<frontend::sdl::WindowPlay>(*window_, engine_, ads_,
                                                        [this] { return now_; });
  }

  // The player's reduced-motion setting: a scene change shows at once, without its fade.
  void SetReducedMotion(bool on) {
    engine::PlayerSettings settings = engine::PlayerSettings::Read(engine_.prefs());
    settings.reducedMotion = on;
    settings.Write(engine_.prefs());
  }

  void Load(engine::Engine::SceneBuilder build) {
    engine_.AddScene("Test", std::move(build));
    ASSERT_TRUE(engine_.LoadSceneNow("Test"));
  }

  // A frame as the loop runs it, at 30 frames a second, without waiting.
  void Frame() {
    play_->Step(engine::kFixedFrameTime);
    if (play_->NeedsDraw()) play_->Draw();
  }

  frontend::sdl::Surface Picture() {
    play_->Draw();
    auto picture = frontend::sdl::ReadOutput(window_->renderer());
    EXPECT_TRUE(picture) << SDL_GetError();
    return picture;
  }

  // A patient player's event comes a second after the one before, when everything shown has
  // settled in sight (canvas/settle.h) and the caret blinks in the same phase; a test of the
  // settle time sets the clock itself.
  void Send(const SDL_Event& event) {
    if (patient_) now_ += 1;
    play_->HandleEvent(event);
  }

  void Click(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    Send(e);
    e.type = SDL_MOUSEBUTTONUP;
    Send(e);
  }

  void Type(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
    Send(e);
  }

  void Compose(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTEDITING;
    SDL_strlcpy(e.edit.text, utf8, sizeof e.edit.text);
    Send(e);
  }

  void Key(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    Send(e);
  }

  // An object with a rectangle in canvas units and the given widgets added by the caller.
  static engine::Object& Box(engine::Object& parent, const std::string& name, float x, float y,
                             float w, float h) {
    return testing_support::Box(parent, name, x, y, w, h);
  }
  static engine::Image& Fill(engine::Object& o, engine::Color color) {
    auto& image = o.Add<engine::Image>();
    image.color = color;
    return image;
  }
  static engine::CanvasScaler& Canvas(engine::Object& root, float match) {
    auto& scaler = Box(root, "Canvas", 0, 0, 540, 960).Add<engine::CanvasScaler>();
    scaler.matchWidthOrHeight = match;
    return scaler;
  }

  testing_support::TempDir data_;
  std::shared_ptr<engine::CaptureLogSink> log_ = std::make_shared<engine::CaptureLogSink>();
  game::GameState state_;  // declared before the engine, whose components reach it as they go
  engine::Engine engine_;
  frontend::sdl::AdScreen* ads_ = nullptr;
  double now_ = 0;  // the window's clock
  bool patient_ = true;
  std::unique_ptr<frontend::sdl::GameWindow> window_;
  std::unique_ptr<frontend::sdl::WindowPlay> play_;
};

}  // namespace window_testing
