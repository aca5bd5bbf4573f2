// The clear's motion: the burst of sparks and coins that the frame composer paints over the scene
// after a clear, how long it runs and what it damages; and the bundled pack's first level cleared
// in the window, with motion and with the player's reduced motion, frame by frame.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <memory>
#include <vector>

#include "content/game_content.h"
#include "content/pack_source.h"
#include "frontend/canvas/clear_burst.h"
#include "frontend/canvas/frame_composer.h"
#include "frontend/canvas/scene_view.h"
#include "game/components.h"
#include "game/state/save_n_load.h"
#include "support/half_width_font.h"
#include "support/scene_box.h"
#include "window_fixture.h"

namespace {

using frontend::canvas::ClearBurst;
using frontend::canvas::Damage;
using frontend::canvas::Frame;
using frontend::canvas::PaintStep;
using testing_support::Box;

constexpr float kFrame = engine::kFixedFrameTime;

// A clear panel and a wallet's counter where the level puts them.
struct BurstScene {
  engine::Object* panel;
  engine::Object* wallet;
};
BurstScene BuildBurstScene(engine::Object& root) {
  Box(root, "Background", 0, 0, 540, 960).Add<engine::Image>().color = 0xf4f1e8ff;
  return {&Box(root, "Panel", 30, 285, 480, 500), &Box(root, "Coins", 280, 10, 240, 40)};
}

TEST(ClearBurst, ItsSparksAndCoinsMoveEveryFrameAndStopWhenDone) {
  struct Case {
    const char* name;
    bool grand, wallet, reducedMotion;
    std::size_t mostSteps;  // the most steps a frame may paint: the glow, sparks and coins
    bool runs;
  } cases[] = {
      {"a level cleared", false, true, false, 1 + ClearBurst::kSparks + 2 * ClearBurst::kCoins,
       true},
      {"a category's last level", true, true, false,
       1 + 2 * ClearBurst::kGrandSparks + 2 * ClearBurst::kGrandCoins, true},
      {"no wallet to fly to", false, false, false, 1 + ClearBurst::kSparks, true},
      {"reduced motion", false, true, true, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine engine;
    BurstScene scene = BuildBurstScene(engine.sceneRoot());
    frontend::canvas::CanvasFit fit;
    engine.Celebrate(*scene.panel, c.wallet ? scene.wallet : nullptr, c.grand);
    ClearBurst burst;
    burst.Advance(engine.celebration(), fit, 1, kFrame, c.reducedMotion);
    EXPECT_EQ(burst.Running(), c.runs);
    std::vector<std::vector<PaintStep>> frames;
    for (int frame = 0; frame < 120 && burst.Running(); ++frame) {
      frames.push_back(burst.List(fit));
      burst.Advance(engine.celebration(), fit, 1, kFrame, c.reducedMotion);
    }
    EXPECT_FALSE(burst.Running()) << "it ends by itself";
    EXPECT_TRUE(burst.List(fit).empty()) << "and paints nothing after";
    if (!c.runs) {
      EXPECT_TRUE(frames.empty());
      continue;
    }
    EXPECT_NEAR(static_cast<float>(frames.size()) * kFrame, burst.Seconds(), 1.5f * kFrame);
    EXPECT_LT(burst.Seconds(), 2.0f) << "a moment, not a show";
    std::size_t most = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
      most = std::max(most, frames[i].size());
      if (i > 0) {
        EXPECT_NE(frames[i], frames[i - 1]) << "frame " << i << " moves";
      }
    }
    EXPECT_LE(most, c.mostSteps);
    EXPECT_GE(most, c.mostSteps * 3 / 4) << "most of it at once";
    // The coins land where the counts stand: the right end of the wallet's counter (280, 10,
    // 240 x 40).
    const PaintStep* lastCoin = nullptr;
    for (const auto& frame : frames)
      for (const PaintStep& step : frame)
        if (step.color == ClearBurst::kCoin) lastCoin = &step;
    EXPECT_EQ(lastCoin != nullptr, c.wallet);
    if (lastCoin) {
      const float x = lastCoin->rect.x + lastCoin->rect.w / 2;
      const float y = lastCoin->rect.y + lastCoin->rect.h / 2;
      EXPECT_GT(x, 400);
      EXPECT_LT(x, 520);
      EXPECT_GT(y, 10);
      EXPECT_LT(y, 50);
    }
    // The same celebration plays once.
    burst.Advance(engine.celebration(), fit, 1, kFrame, c.reducedMotion);
    EXPECT_FALSE(burst.Running());
  }
}

TEST(ClearBurst, ANewSceneOrReducedMotionEndsItAtOnce) {
  struct Case {
    const char* name;
    std::uint64_t loads;
    bool reducedMotion;
  } cases[] = {{"a new scene", 2, false}, {"reduced motion turned on", 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine engine;
    BurstScene scene = BuildBurstScene(engine.sceneRoot());
    frontend::canvas::CanvasFit fit;
    ClearBurst burst;
    engine.Celebrate(*scene.panel, scene.wallet, false);
    burst.Advance(engine.celebration(), fit, 1, kFrame, false);
    burst.Advance(engine.celebration(), fit, 1, kFrame, false);
    ASSERT_TRUE(burst.Running());
    burst.Advance(engine.celebration(), fit, c.loads, kFrame, c.reducedMotion);
    EXPECT_FALSE(burst.Running());
    EXPECT_TRUE(burst.List(fit).empty());
  }
}

TEST(ClearBurst, ItsFramesDamageOnlyWhereItsSparksAndCoinsWereAndAre) {
  engine::Engine engine;
  BurstScene scene = BuildBurstScene(engine.sceneRoot());
  testing_support::HalfWidthFont font;
  frontend::canvas::FrameComposer composer;
  frontend::canvas::FrameInput input;  // a 540 x 960 screen
  input.sceneLoads = 1;
  std::vector<engine::Object*> visible = frontend::canvas::VisibleObjects(engine);
  composer.Fit(visible, input.screen);
  composer.Advance(1, kFrame, false, engine.celebration());
  composer.Compose(visible, input, font);
  engine.Celebrate(*scene.panel, scene.wallet, false);
  const Damage whole{0, 0, 540, 960};
  int frames = 0;
  for (composer.Advance(1, kFrame, false, engine.celebration()); composer.Bursting();
       composer.Advance(1, kFrame, false, engine.celebration())) {
    const Frame& frame = composer.Compose(visible, input, font);
    ++frames;
    ASSERT_GT(frame.burst, 0u);
    ASSERT_FALSE(frame.damage.empty());
    for (const Damage& box : frame.damage) EXPECT_NE(box, whole) << "frame " << frames;
    // Every step of the burst lies in what the frame damages.
    for (std::size_t i = frame.scene; i < frame.scene + frame.burst; ++i) {
      const frontend::canvas::PixelBox step = frontend::canvas::WholePixels(frame.steps[i].rect);
      bool inside = false;
      for (const Damage& box : frame.damage)
        inside |= step.x >= box.x && step.y >= box.y && step.x + step.w <= box.x + box.w &&
                  step.y + step.h <= box.y + box.h;
      EXPECT_TRUE(inside) << "step " << i << " of frame " << frames;
    }
  }
  EXPECT_GT(frames, 10);
  EXPECT_FALSE(composer.Compose(visible, input, font).damage.empty()) << "the last one goes";
  EXPECT_TRUE(composer.Compose(visible, input, font).damage.empty()) << "then a still screen";
}

// The bundled pack in the window, on its first page with its first level open.
class ClearInTheWindow : public window_testing::WindowFixture {
 protected:
  ClearInTheWindow() {
    game::RegisterGameComponents(engine_.registry());
    content::Diagnostics diagnostics;
    content_ = content::GameContent::Load(content::EmbeddedPackSource(), engine_.registry(),
                                          diagnostics, content::SceneCheck::Skip);
  }

  void OpenTheFirstLevel() {
    ASSERT_TRUE(content_);
    content_->RegisterScenes(engine_);
    Open();
    ASSERT_TRUE(engine_.LoadSceneNow("Level"));
    play_->Step(kFrame);
    engine_.sceneRoot().Find("Save")->Get<game::SaveNLoad>()->LoadData();  // as the entry does
    Root("Levels/L1").SetActive(true);                                     // what its tile does
    Settle();
  }

  engine::Object& Root(const char* path) {
    engine::Object* found = engine_.sceneRoot().Find(path);
    EXPECT_TRUE(found) << path;
    return *found;
  }

  // The right answer, typed and checked as the player does.
  void Clear() {
    Root("Levels/L1/Input").Get<engine::TextInput>()->SetText("Paris");
    ASSERT_TRUE(engine_.AdmitInput(Root("Levels/L1/Answer"), "press"));
    Root("Levels/L1/Answer").Get<engine::Button>()->Press();
  }

  // Frames until the game asks for none; fails when it never settles.
  int Settle() {
    int frames = 0;
    for (; frames < 400 && play_->StepWanted(); ++frames) play_->Step(kFrame);
    EXPECT_FALSE(play_->StepWanted()) << "a still screen asks for no frames";
    return frames;
  }

  // One frame as the window draws it, and its pixels.
  frontend::sdl::Surface Next() {
    play_->Step(kFrame);
    return Picture();
  }

  static bool SamePixels(SDL_Surface* a, SDL_Surface* b) {
    return a->h == b->h && a->pitch == b->pitch &&
           std::memcmp(a->pixels, b->pixels, static_cast<std::size_t>(a->h * a->pitch)) == 0;
  }

  std::unique_ptr<content::GameContent> content_;
};

TEST_F(ClearInTheWindow, WithReducedMotionEveryFrameAfterAClearEqualsTheNext) {
  SetReducedMotion(true);
  OpenTheFirstLevel();
  Clear();
  auto previous = Next();
  const std::vector<PaintStep> first = play_->frame().steps;
  EXPECT_EQ(play_->frame().burst, 0u);
  // The success message runs 3.3 seconds; up to its end nothing moves.
  for (int frame = 1; frame < 95; ++frame) {
    auto picture = Next();
    ASSERT_EQ(play_->frame().steps, first) << "frame " << frame;
    ASSERT_TRUE(SamePixels(previous.get(), picture.get())) << "frame " << frame;
    previous = std::move(picture);
  }
  EXPECT_EQ(state_.meso, 1050);
  Settle();
}

TEST_F(ClearInTheWindow, WithMotionTheBurstMovesThenStopsAndTheScreenStaysStill) {
  OpenTheFirstLevel();
  Clear();
  auto previous = Next();
  // From the clear's first frame on, its panel covers the answer field and button, burst or
  // not, and the counter shows the new wallet.
  EXPECT_FALSE(frontend::canvas::Reachable(engine_, Root("Levels/L1/Answer")));
  EXPECT_FALSE(frontend::canvas::Reachable(engine_, Root("Levels/L1/Input")));
  EXPECT_EQ(Root("Levels/L1/Top/Coins").Get<engine::Label>()->text(), "x 1050");
  int bursting = 0, moved = 0;
  for (int frame = 0; frame < 60; ++frame) {
    auto picture = Next();
    if (play_->frame().burst > 0) ++bursting;
    if (!SamePixels(previous.get(), picture.get())) ++moved;
    previous = std::move(picture);
  }
  EXPECT_GE(bursting, 20) << "the burst runs the better part of a second";
  EXPECT_LT(bursting, 60) << "and ends";
  EXPECT_GE(moved, bursting - 1) << "each of its frames shows something new";
  EXPECT_EQ(play_->frame().burst, 0u);
  Settle();
  if (play_->NeedsDraw()) play_->Draw();  // the message gone
  EXPECT_FALSE(play_->NeedsDraw());
  play_->Draw();
  EXPECT_TRUE(play_->frame().damage.empty()) << "a still screen after the motion ends";
}

}  // namespace
