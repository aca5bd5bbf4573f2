// The frame loop's decisions: when to draw, how a resize reaches the fit, the ad on screen.
#include <gtest/gtest.h>

#include <functional>

#include "frontend/canvas/paint_list.h"

#include "engine/registry.h"
#include "game/quiz/feedback_label.h"
#include "game/shell/canvas_fit.h"
#include "game/state/game_state.h"
#include "window_fixture.h"

namespace {

using window_testing::CountOther;
using window_testing::FromColor;
using window_testing::PixelAt;
using window_testing::Rgba;
using window_testing::WindowFixture;

// Drives the window's play object by hand, one step or frame at a time, and checks when it wants a
// step, when it wants a draw and which pixels come out. A test opens the window, loads a scene
// built by a lambda, and then calls Step, NeedsDraw and Draw separately or runs whole frames.
// Where a test asks what wakes the loop, the game is settled first, so that the wake has one
// cause. The ad tests have their own fixture, which puts a fake ad source in place before the
// window opens.
class WindowFrame : public WindowFixture {};

TEST_F(WindowFrame, AStaticScreenIsDrawnOnce) {
  Open();
  engine::Label* label = nullptr;
  Load([&](engine::Object& root) {
    Canvas(root, 0);
    label = &Box(root, "Title", 20, 150, 500, 110).Add<engine::Label>();
    label->SetText("Tovi Quiz");
  });
  play_->Step(engine::kFixedFrameTime);
  EXPECT_TRUE(play_->NeedsDraw());
  play_->Draw();
  for (int i = 0; i < 5; ++i) {
    play_->Step(engine::kFixedFrameTime);
    EXPECT_FALSE(play_->NeedsDraw()) << "frame " << i;
  }
  // A new text must bring drawing back, so the quiet steps above mean that nothing changed and not
  // that drawing had stopped.
  label->SetText("Think about it again!");
  play_->Step(engine::kFixedFrameTime);
  EXPECT_TRUE(play_->NeedsDraw());
}

// Runs frames until the game has nothing to do; fails when it never settles.
void Settle(frontend::sdl::WindowPlay& play) {
  // Ten steps at most, so a game that keeps asking for frames fails at the assertion instead of
  // hanging the test.
  for (int i = 0; i < 10 && play.StepWanted(); ++i) play.Step(engine::kFixedFrameTime);
  // A failed ASSERT returns from this helper only; the calling test goes on with the failure
  // recorded.
  ASSERT_FALSE(play.StepWanted());
}

TEST_F(WindowFrame, AnIdleGameIsNotSteppedUntilSomethingIsPending) {
  Open();
  engine::Label* label = nullptr;
  Load([&](engine::Object& root) {
    Canvas(root, 0);
    auto& feedback = Box(root, "Feedback", 20, 780, 500, 56);
    label = &feedback.Add<engine::Label>();
    // The messages' timers are the feedback label's to run: it asks for the frames.
    feedback.Add<game::CorrectAnswerText>();
  });
  int texts = 0;
  struct Case {
    const char* name;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"an event", [&] { Click(5, 5); }},
      {"a change made outside a step", [&] { label->SetText(std::to_string(++texts)); }},
      {"a scene load", [&] { engine_.LoadScene("Test"); }},
      {"work from another thread", [&] { engine_.mainThread().Post([] {}); }},
      {"a success message", [&] { state_.yesanswer = 1; }},
      {"a wrong-answer message", [&] { state_.noanswer = 0.5f; }},
      {"a not-enough-coins message", [&] { state_.nomoney = 1; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Settling takes up whatever the last case left behind, so a step wanted after make() comes
    // from this case alone.
    Settle(*play_);
    c.make();
    EXPECT_TRUE(play_->StepWanted());
    // Clears the message value a case may have set, so that it does not keep asking for frames
    // while the next case settles.
    state_ = game::GameState();
  }
}

TEST_F(WindowFrame, ASceneChangeFadesInUnlessMotionIsReducedAndThenAsksForNoFrames) {
  struct Case {
    const char* name;
    bool reducedMotion;
    bool fades;
  };
  const Case cases[] = {
      {"with motion", false, true},
      {"with reduced motion", true, false},
  };
  Open();
  // Colours are 0xRRGGBBAA. This one is opaque, so the pixel read back can be compared with it
  // exactly.
  constexpr engine::Color kBackground = 0x1e2a44ff;
  Load([&](engine::Object& root) {
    Canvas(root, 0);
    Fill(Box(root, "Background", 0, 0, 540, 960), kBackground);
  });
  Settle(*play_);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the load, so that the choice is in force when the scene changes.
    SetReducedMotion(c.reducedMotion);
    engine_.LoadScene("Test");
    play_->Step(engine::kFixedFrameTime);  // the new scene's first frame
    auto first = Picture();
    if (c.fades)
      EXPECT_NE(PixelAt(first.get(), 270, 480), FromColor(kBackground)) << "under the cover";
    else
      EXPECT_EQ(PixelAt(first.get(), 270, 480), FromColor(kBackground));
    // The scene takes input from its first started frame on, fade or not.
    play_->Step(engine::kFixedFrameTime);
    EXPECT_TRUE(engine_.InputOpen());
    int frames = 0;
    // The bound of 20 steps turns a fade that never ends into a failure below rather than an
    // endless loop.
    while (play_->StepWanted() && frames < 20) {
      play_->Step(engine::kFixedFrameTime);
      ++frames;
    }
    EXPECT_FALSE(play_->StepWanted()) << "a static screen asks for no frames after the fade";
    EXPECT_EQ(PixelAt(Picture().get(), 270, 480), FromColor(kBackground));
  }
}

TEST_F(WindowFrame, AChangeIsFollowedByTwoQuietSteps) {
  Open();
  engine::Label* label = nullptr;
  Load([&](engine::Object& root) {
    label = &Box(root, "Title", 0, 0, 100, 50).Add<engine::Label>();
  });
  Settle(*play_);
  label->SetText("changed");
  play_->Step(engine::kFixedFrameTime);  // takes the change
  EXPECT_TRUE(play_->StepWanted());
  // Nothing changed in this step, yet one more is still asked for.
  play_->Step(engine::kFixedFrameTime);
  EXPECT_TRUE(play_->StepWanted());
  // The second quiet step, and the third in all for one change; only now may the loop rest.
  play_->Step(engine::kFixedFrameTime);
  EXPECT_FALSE(play_->StepWanted());
}

TEST_F(WindowFrame, AHiddenWindowPausesTheMusicAndDrawsNothing) {
  Open();
  Load([](engine::Object& root) {
    auto& music = root.AddChild("Music").Add<engine::AudioSource>();
    music.clip = "sounds/theme.wav";
    music.loop = true;
    music.Play();
  });
  Frame();
  auto* audio = dynamic_cast<frontend::sdl::AudioOutput*>(play_->audio());
  // Stops the test if the play has no audio or another kind of output, since every check below
  // goes through this pointer.
  ASSERT_NE(audio, nullptr);
  ASSERT_TRUE(audio->musicPlaying());
  struct Case {
    Uint32 type;
    Uint8 windowEvent;
    bool paused;
  };
  // Each pausing event is followed by the one that undoes it, so every case starts in the opposite
  // state and an ignored event shows up as a failure.
  const Case cases[] = {
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, true},
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED, false},
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT_HIDDEN, true},
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT_SHOWN, false},
      {SDL_APP_WILLENTERBACKGROUND, 0, true},
      {SDL_APP_DIDENTERFOREGROUND, 0, false},
  };
  for (const auto& c : cases) {
    // Both arms become a Uint32, so the trace prints a number; a Uint8 by itself would print as a
    // character.
    SCOPED_TRACE(c.type == SDL_WINDOWEVENT ? c.windowEvent : c.type);
    SDL_Event e{};
    e.type = c.type;
    e.window.event = c.windowEvent;
    Send(e);
    EXPECT_EQ(audio->musicPaused(), c.paused);
    play_->Step(engine::kFixedFrameTime);
    // The scene itself is still, so on the way back it is the window's return that must ask for
    // the draw.
    EXPECT_EQ(play_->NeedsDraw(), !c.paused);
    // Draws what is pending, so that the next case does not inherit it.
    if (play_->NeedsDraw()) play_->Draw();
  }
}

TEST_F(WindowFrame, ClosingTheWindowEndsTheLoop) {
  Open();
  Load([](engine::Object& root) { Canvas(root, 0); });
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // Goes through SDL's own queue and not through Send, so the frame has to fetch the event itself.
  SDL_PushEvent(&quit);
  EXPECT_FALSE(play_->Frame());
  // Run must come back at once with exit code 0; a play that forgot the quit would keep looping
  // here.
  EXPECT_EQ(play_->Run(), 0);
}

TEST_F(WindowFrame, AQuitRequestOfTheGameEndsTheLoop) {
  Open();
  Load([](engine::Object& root) { Canvas(root, 0); });
  // A frame that goes on before the request shows that the flag alone ends the next one.
  EXPECT_TRUE(play_->Frame());
  engine_.app().quitRequested = true;
  EXPECT_FALSE(play_->Frame());
}

TEST_F(WindowFrame, TheGameSeesTheDrawableSize) {
  // 600 x 900 is 2:3, not the canvas's 9:16, so a game told the canvas size instead of the
  // window's would fail.
  Open(600, 900);
  Load([](engine::Object& root) { Canvas(root, 0); });
  Frame();
  EXPECT_EQ(engine_.app().screenWidth, 600);
  EXPECT_EQ(engine_.app().screenHeight, 900);
}

TEST_F(WindowFrame, AResizeAcrossNineBySixteenChangesTheFitOneFrameLater) {
  Open(540, 960);
  // The type has to be registered before the scene is built, because the builder looks it up by
  // name and uses the result at once.
  game::MatchCanvas::Reflect(engine_.registry());
  Load([&](engine::Object& root) {
    auto& canvas = Canvas(root, 0).object();
    canvas.AddComponent(engine_.registry().Create(*engine_.registry().Find("MatchCanvas")));
    engine::Object& background = Box(root, "Background", 0, 0, 540, 960);
    // Stretched both ways, the background follows the canvas beyond 540 x 960, so a bar at an edge
    // would show as a different colour.
    background.anchor = {engine::Stick::Stretch, engine::Stick::Stretch};
    Fill(background, 0x1e2a44ff);
    Fill(Box(root, "Column", 20, 0, 500, 960), 0xf4f1e8ff);  // the reference area's own
  });
  Frame();
  Frame();
  EXPECT_FLOAT_EQ(play_->fit().scale, 1);

  // 768 x 1024 is 3:4, wider than 9:16.
  SDL_SetWindowSize(window_->window(), 768, 1024);
  Frame();
  EXPECT_FLOAT_EQ(play_->fit().scale, 768.0f / 540) << "the first frame still fits by width";
  EXPECT_EQ(PixelAt(Picture().get(), 5, 512), FromColor(0x1e2a44ff));
  EXPECT_TRUE(play_->StepWanted()) << "the new match comes in the next frame";
  Frame();
  EXPECT_FLOAT_EQ(play_->fit().scale, 1024.0f / 960) << "the next one by height";
  // The scale is 1024 / 960 = 1.0667, so the 540 units take 576 pixels and (768 - 576) / 2 = 96
  // remain on each side.
  const float left = (768 - 540 * 1024.0f / 960) / 2;
  EXPECT_FLOAT_EQ(play_->fit().ToPixels(0, 0, 540, 960).x, left);
  auto picture = Picture();
  EXPECT_EQ(PixelAt(picture.get(), 5, 512), FromColor(0x1e2a44ff)) << "no bars: the background";
  // The column starts at unit 20, pixel 96 + 21.3 = 117.3. Unit 24 gives 121.6, cut to 121, which
  // is safely past the edge.
  EXPECT_EQ(PixelAt(picture.get(), static_cast<int>(left + 24 * 1024.0f / 960), 512),
            FromColor(0xf4f1e8ff))
      << "the column in the middle";
  int frames = 0;
  while (play_->StepWanted() && frames < 10) {
    Frame();
    ++frames;
  }
  EXPECT_FALSE(play_->StepWanted()) << "the fit holds still again, and no frames are asked for";

  // Narrower than 9:16, so the fit goes back to the width: 540 / 540 = 1, which leaves 1170 units
  // of height. The first frame still has the old match, hence two frames.
  SDL_SetWindowSize(window_->window(), 540, 1170);  // 9:19.5, a tall phone
  Frame();
  Frame();
  EXPECT_FLOAT_EQ(play_->fit().scale, 1);
  EXPECT_FLOAT_EQ(play_->fit().height, 1170);
  EXPECT_EQ(PixelAt(Picture().get(), 270, 2), FromColor(0x1e2a44ff)) << "no bars at the top";
}

// A light scene under a fake ad, with a button in the place of the ad's Close, so that one click
// position tells which of the two takes the press.
class WindowAd : public WindowFixture {
 protected:
  // Runs before SetUp, so the window opens with the fake ads already set. Only the address is
  // kept; fake_ lives as long as the fixture.
  WindowAd() { ads_ = &fake_; }
  void SetUp() override {
    Open();
    Load([&](engine::Object& root) {
      Canvas(root, 0);
      Fill(Box(root, "Background", 0, 0, 540, 960), 0xf4f1e8ff);
      auto& button = Box(root, "Watch", 170, 640, 200, 76);  // where the ad's Close will be
      Fill(button, 0x2a9d8fff);
      button.Add<engine::Button>().onClick.push_back({.action = [this] { ++watchPresses_; }});
    });
    Frame();
  }
  window_testing::FakeAds fake_;
  // Has to stay 0 while the ad covers the scene's button and grow once the ad is gone.
  int watchPresses_ = 0;
};

TEST_F(WindowAd, TheCountdownCoversTheGame) {
  // The first number is the seconds left, the second the whole length.
  fake_.countdown = frontend::canvas::AdCountdown{5, 5};
  play_->Step(2.5f);  // half the countdown
  ASSERT_TRUE(play_->NeedsDraw());
  auto picture = Picture();
  // A corner away from the bar, the text and Close, so this is the plain cover that later checks
  // compare with.
  Rgba cover = PixelAt(picture.get(), 5, 5);
  // The scene's own colour adds up to 244 + 241 + 232 = 717, far above this limit.
  EXPECT_LT(cover.r + cover.g + cover.b, 100) << "a dark cover over the light scene";
  // The bar runs from x 70 to 470 at y 500..520; half of it is filled.
  EXPECT_NE(PixelAt(picture.get(), 170, 510), PixelAt(picture.get(), 370, 510));
  // With 2.5 of 5 seconds left the bar's 400 pixels change colour at x 270, so 170 is on the
  // filled side and 370 on the empty one.
  EXPECT_EQ(PixelAt(picture.get(), 170, 510), FromColor(0xffb703ff));
  // "Ad: 3" in the countdown's rectangle.
  EXPECT_GT(CountOther(picture.get(), 20, 360, 520, 460, cover), 300);
  EXPECT_EQ(frontend::canvas::SecondsShown(*fake_.countdown), 3);
  // Close (170, 640, 200 x 76) has the buttons' rounded corners: its corner pixel is the
  // cover's, its side's middle is the button's.
  EXPECT_EQ(PixelAt(picture.get(), 170, 640), cover) << "a rounded corner";
  EXPECT_EQ(PixelAt(picture.get(), 170, 678), FromColor(0x5a626bff));
}

TEST_F(WindowAd, CloseEndsTheAdEarlyAndNothingUnderItIsPressed) {
  fake_.countdown = frontend::canvas::AdCountdown{5, 5};
  Frame();
  // Outside Close the click neither ends the ad nor counts as a close.
  Click(20, 20);
  EXPECT_EQ(fake_.closes, 0);
  // The centre of both rectangles: 170 + 200 / 2 and 640 + 76 / 2.
  Click(270, 678);  // on Close, over the scene's button
  EXPECT_EQ(fake_.closes, 1);
  EXPECT_EQ(watchPresses_, 0);
  play_->Step(engine::kFixedFrameTime);
  EXPECT_TRUE(play_->NeedsDraw()) << "the game shows again";
  // The same point now reaches the scene's button, so the 0 above was the ad's doing and not a
  // missed click.
  Click(270, 678);
  EXPECT_EQ(watchPresses_, 1);
}

TEST_F(WindowAd, TheCountdownRedrawsAsItRuns) {
  fake_.countdown = frontend::canvas::AdCountdown{5, 5};
  Frame();
  // Nothing in the scene moves, so the shrinking time alone has to ask for the draw.
  play_->Step(engine::kFixedFrameTime);
  EXPECT_TRUE(play_->NeedsDraw());
}

struct ShownCase {
  float left;
  int shown;
};

TEST(AdOverlay, TheCountdownShowsWholeSecondsRoundedUp) {
  // A started second counts as a whole one: 4.99 shows 5 and 0.01 shows 1, while an exact 4 stays
  // 4. Time past the end, -0.5, shows 0 and never a negative number.
  for (auto [left, shown] : {ShownCase{5, 5}, ShownCase{4.99f, 5}, ShownCase{4, 4},
                             ShownCase{0.01f, 1}, ShownCase{0, 0}, ShownCase{-0.5f, 0}})
    EXPECT_EQ(frontend::canvas::SecondsShown({left, 5}), shown) << left;
}

// A draw after a change paints only the frame's damage into the frame it keeps: what did not
// change is still on screen, and a scene of a still screen asks for no frame until something
// comes; a caret that blinks wakes the loop at its blink, not at the frame rate.
TEST_F(WindowFrame, ADrawPaintsTheDamageOverTheFrameItKeeps) {
  Open();
  engine::Image* left = nullptr;
  Load([&](engine::Object& root) {
    Canvas(root, 0);
    Fill(Box(root, "Background", 0, 0, 540, 960), 0x1e2a44ff);
    left = &Fill(Box(root, "Left", 20, 100, 100, 100), 0xff8000ff);
    Fill(Box(root, "Right", 300, 100, 100, 100), 0x2a9d8fff);
  });
  Frame();
  auto before = Picture();
  // The one change between the two pictures, so a single damaged rectangle is expected.
  left->color = 0xffffffff;
  auto after = Picture();
  ASSERT_EQ(play_->frame().damage.size(), 1u);
  // Refers into the frame's own list, so it is to be read before anything draws again.
  const frontend::canvas::Damage& damage = play_->frame().damage.front();
  EXPECT_LT(damage.w * damage.h, 540 * 960) << "a part of the output, not all of it";
  EXPECT_EQ(PixelAt(after.get(), 50, 150), FromColor(0xffffffff)) << "the change";
  EXPECT_EQ(PixelAt(after.get(), 350, 150), FromColor(0x2a9d8fff)) << "kept from before";
  EXPECT_EQ(PixelAt(after.get(), 10, 10), PixelAt(before.get(), 10, 10));
}

TEST_F(WindowFrame, AnIdleLoopSleepsUntilTheCaretsNextBlink) {
  Open();
  engine::Object* field = nullptr;
  Load([&](engine::Object& root) {
    Canvas(root, 0);
    field = &Box(root, "Input", 45, 522, 450, 66);
    Fill(*field, 0xffffffff);
  });
  Settle(*play_);
  play_->Draw();
  // Whole-number division gives 33, and the 1 rounds it up to 34 ms, just over a frame at 30 a
  // second. A longer wait means the loop is not running at the frame rate.
  constexpr int kFramePeriod = 1000 / 30 + 1;
  EXPECT_GT(play_->MillisecondsUntilWanted(), kFramePeriod) << "a still screen sleeps long";
  field->Add<engine::TextInput>();
  // Settle steps only while a step is wanted, so the engine is touched after the late addition;
  // the field takes the keyboard in those steps.
  engine_.Touch();
  Settle(*play_);
  // Without a focused field there is no caret, and the limit below would say nothing about
  // blinking.
  ASSERT_NE(play_->input().focused(), nullptr);
  play_->Draw();
  // An upper limit and not an exact value, since part of the current blink may already have
  // passed.
  EXPECT_LE(play_->MillisecondsUntilWanted(), 500) << "the caret blinks twice a second";
}

}  // namespace
