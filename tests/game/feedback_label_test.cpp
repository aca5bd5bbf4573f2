// The feedback label, frame by frame with a fixed frame time: which message it shows, how long
// each lasts, and the timers it lowers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/quiz/feedback_label.h"
#include "support/game_fixture.h"

namespace {

// The literal counts 99, 69 and 50 in these tests hold for this frame time only; another one
// changes how much each frame takes off a timer.
constexpr float kFrame = engine::kFixedFrameTime;
constexpr const char* kYes = "That's the answer!";
constexpr const char* kNo = "Think about it again!";
constexpr const char* kNoMoney = "not enough Tovi Coins.";

// The frames that show a message started at `start`, by the label's own float recurrence:
// `lowerings` decrements of 0.3 * dt per frame.
int ExpectedMessageFrames(float start, float dt, int lowerings = 1) {
  // Repeats the subtraction step by step because rounding builds up, and a division could be one
  // frame off. The frame whose lowering reaches 0.01 is not counted, since the label is cleared in
  // it. `dt` must be above zero, or the timer never falls and the loop never ends.
  float timer = start;
  for (int frames = 0;; ++frames)
    for (int i = 0; i < lowerings; ++i)
      if ((timer -= 0.3f * dt) <= 0.01f) return frames;
}

class FeedbackLabelTest : public testing_support::GameFixture {
 protected:
  // A level scene with one feedback label, started while every timer is idle.
  void SetUp() override {
    LoadScene("Level", [](engine::Object&) {});
    label_ = &AddFeedbackLabel("Feedback");
    // Lets the component start and find its label before a test sets any timer.
    engine_.Step(kFrame);
  }

  engine::Label& AddFeedbackLabel(const std::string& name) {
    auto& object = engine_.sceneRoot().AddChild(name);
    // The label goes on the object first, so that it is there when the component starts and looks
    // for it.
    auto& label = object.Add<engine::Label>();
    AddComponent<game::CorrectAnswerText>(object);
    return label;
  }

  // Steps while the label shows `text`; returns how many frames it did.
  int FramesShowing(const std::string& text, float dt = kFrame) {
    int frames = 0;
    // Steps before it looks, so the first frame counted is the one after the call. On return the
    // engine has also run the first frame without the text. The limit of 10000 keeps a message
    // that never ends from hanging the test.
    for (engine_.Step(dt); label_->text() == text && frames < 10000; engine_.Step(dt)) ++frames;
    return frames;
  }

  // Belongs to the scene loaded in SetUp; a test that loads another scene has to use the label
  // that AddFeedbackLabel returns.
  engine::Label* label_ = nullptr;
};

TEST_F(FeedbackLabelTest, MessageLastsAboutAHundredFramesAtThirtyPerSecond) {
  state_.yesanswer = 1;
  float expectedTimer = 1;
  int frames = 0;
  for (;;) {
    engine_.Step(kFrame);
    // The same float operation in the same order as the label's, which is what allows the exact
    // comparison below.
    expectedTimer -= 0.3f * kFrame;
    // Leaves before the checks because the ending frame differs: the timer is then set to 0, not
    // to this lowered value.
    if (expectedTimer <= 0.01f) break;
    ++frames;
    ASSERT_EQ(label_->text(), kYes) << "frame " << frames;
    ASSERT_EQ(state_.yesanswer, expectedTimer) << "frame " << frames;
  }
  EXPECT_EQ(frames, ExpectedMessageFrames(1, kFrame));
  // At 1/30 s each frame takes off about 0.01. In exact arithmetic the 99th lowering would land on
  // 0.01 and end the message; rounding leaves the timer just above, so the 99th frame still shows
  // it and the 100th clears it.
  EXPECT_EQ(frames, 99);
  EXPECT_EQ(label_->text(), "") << "cleared in the frame the timer runs out";
  EXPECT_EQ(state_.yesanswer, 0.0f);
  // -0.0 compares equal to 0.0, so the sign needs a check of its own.
  EXPECT_FALSE(std::signbit(state_.yesanswer));
}

TEST_F(FeedbackLabelTest, EveryMessageHasItsOwnTimer) {
  struct Case {
    float game::GameState::*timer;
    const char* text;
  };
  const Case cases[] = {
      {&game::GameState::yesanswer, kYes},
      {&game::GameState::noanswer, kNo},
      {&game::GameState::nomoney, kNoMoney},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // All cases share one label and one state. A timer that has run out rests at 0, which is idle,
    // so it doesn't hold up the next case.
    state_.*c.timer = 1;
    EXPECT_EQ(FramesShowing(c.text), 99);
    EXPECT_EQ(label_->text(), "");
    EXPECT_EQ(state_.*c.timer, 0.0f);
  }
}

TEST_F(FeedbackLabelTest, TwoMessagesStartedTogetherShowOneAfterTheOther) {
  state_.yesanswer = 1;
  state_.noanswer = 1;
  int frames = 0;
  // The same loop as FramesShowing, written out so that the waiting timer can be checked in every
  // frame.
  for (engine_.Step(kFrame); label_->text() == kYes; engine_.Step(kFrame)) {
    ++frames;
    ASSERT_EQ(state_.noanswer, 1.0f) << "waits while the clear message runs";
  }
  EXPECT_EQ(frames, 99);
  EXPECT_EQ(label_->text(), "") << "one empty frame between the two";
  EXPECT_EQ(state_.noanswer, 1.0f);
  // The frame that ended the first message did not touch this timer, so the second message gets
  // its full 99 frames, starting with the next Step.
  EXPECT_EQ(FramesShowing(kNo), 99);
  EXPECT_EQ(state_.noanswer, 0.0f);
}

TEST_F(FeedbackLabelTest, FailedTradeWaitsForTheWrongAnswerMessage) {
  state_.noanswer = 1;
  for (int i = 0; i < 30; ++i) engine_.Step(kFrame);
  // The expected count has to go on from the rounded value really reached, about 0.7 after 30
  // frames. From there 69 frames remain, just as 99 - 30 gives.
  const float noanswerBefore = state_.noanswer;
  state_.nomoney = 1;
  int frames = 0;
  for (engine_.Step(kFrame); label_->text() == kNo; engine_.Step(kFrame)) {
    ++frames;
    ASSERT_EQ(state_.nomoney, 1.0f);
  }
  EXPECT_EQ(frames, ExpectedMessageFrames(noanswerBefore, kFrame));
  EXPECT_EQ(frames, 69);
  EXPECT_EQ(state_.noanswer, 0.0f);
  EXPECT_EQ(FramesShowing(kNoMoney), 99);
}

TEST_F(FeedbackLabelTest, TimerOutsideTheRunningRangeIsSkippedAndUntouched) {
  // A timer runs only between 0 and 2, both ends excluded, so 2 itself, both zeros, negative
  // values and the infinities are all idle.
  const float idle[] = {2.0f, 2.5f, 1e9f, INFINITY, 0.0f, -0.0f, -0.5f, -INFINITY};
  for (float value : idle) {
    SCOPED_TRACE(value);
    // Starts from fresh state because the round before has already lowered noanswer.
    state_ = game::GameState();
    state_.yesanswer = value;
    state_.noanswer = 1;
    engine_.Step(kFrame);
    EXPECT_EQ(std::signbit(state_.yesanswer), std::signbit(value));
    EXPECT_EQ(state_.yesanswer, value);
    // Passing over an idle timer costs no frame: the next timer is lowered and its message shown
    // in the same Step.
    EXPECT_EQ(state_.noanswer, 1 - 0.3f * kFrame);
    EXPECT_EQ(label_->text(), kNo);
  }
}

TEST_F(FeedbackLabelTest, JustBelowTwoRuns) {
  // The largest float below 2. With noanswer running as well, its unchanged 1 shows that the first
  // timer was taken as running and not skipped.
  const float almostTwo = std::nextafter(2.0f, 0.0f);
  state_.yesanswer = almostTwo;
  state_.noanswer = 1;
  engine_.Step(kFrame);
  EXPECT_EQ(state_.yesanswer, almostTwo - 0.3f * kFrame);
  EXPECT_EQ(state_.noanswer, 1.0f);
  EXPECT_EQ(label_->text(), kYes);
}

TEST_F(FeedbackLabelTest, ZeroFrameTimeKeepsTheMessage) {
  state_.nomoney = 1;
  // With no time passing the timer loses 0.3 * 0 = 0, so however many frames run it stays at 1,
  // far above the limit.
  for (int i = 0; i < 500; ++i) engine_.Step(0);
  EXPECT_EQ(label_->text(), kNoMoney);
  EXPECT_EQ(state_.nomoney, 1.0f);
}

TEST_F(FeedbackLabelTest, ThresholdIsStrict) {
  // 0.025 - 0.3 * 0.05 is exactly 0.01 in single precision; the next float above lands above.
  const float dt = 0.05f;
  const float exact = 0.025f;
  const float above = std::nextafter(exact, 1.0f);
  // Checks the arithmetic itself first, so that a failure further down is about the label and not
  // about how these numbers round.
  ASSERT_EQ(exact - 0.3f * dt, 0.01f);
  ASSERT_GT(above - 0.3f * dt, 0.01f);
  struct Case {
    float start;
    const char* text;
    float after;
  };
  const Case cases[] = {
      {exact, "", 0.0f},
      {above, kYes, above - 0.3f * dt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    // A text that is neither empty nor a message, so a label that was cleared can be told from one
    // that was never written.
    label_->SetText("before");
    state_.yesanswer = c.start;
    engine_.Step(dt);
    EXPECT_EQ(label_->text(), c.text);
    EXPECT_EQ(state_.yesanswer, c.after);
    state_.yesanswer = 0;
  }
}

TEST_F(FeedbackLabelTest, LongFrameEndsTheMessageAtOnce) {
  state_.yesanswer = 1;
  engine_.Step(kFrame);
  EXPECT_EQ(label_->text(), kYes);
  // About 0.99 is left and this frame takes off 0.3 * 10 = 3, which would give about -2.01 without
  // the reset to 0.
  engine_.Step(10);
  EXPECT_EQ(label_->text(), "");
  EXPECT_EQ(state_.yesanswer, 0.0f) << "set to 0, not left below it";
  EXPECT_FALSE(std::signbit(state_.yesanswer));
}

TEST_F(FeedbackLabelTest, IdleLabelKeepsItsText) {
  label_->SetText("Welcome");
  // 2 is an idle value, so no timer runs and the label must not write to its text.
  state_.yesanswer = 2;
  for (int i = 0; i < 5; ++i) engine_.Step(kFrame);
  EXPECT_EQ(label_->text(), "Welcome");
  state_.nomoney = 1;
  // Runs the message to its end, which empties the label; the earlier "Welcome" does not come
  // back.
  FramesShowing(kNoMoney);
  EXPECT_EQ(label_->text(), "");
  for (int i = 0; i < 5; ++i) engine_.Step(kFrame);
  EXPECT_EQ(label_->text(), "");
  label_->SetText("Welcome back");
  engine_.Step(kFrame);
  EXPECT_EQ(label_->text(), "Welcome back");
}

TEST_F(FeedbackLabelTest, TwoLabelsInOneSceneRunAMessageOutTwiceAsFast) {
  auto& second = AddFeedbackLabel("Feedback2");
  // Gives the second component its start while all timers are idle, so both lower the shared timer
  // from the first counted frame on.
  engine_.Step(kFrame);
  state_.yesanswer = 1;
  int frames = 0;
  while (state_.yesanswer != 0 && frames < 1000) {
    engine_.Step(kFrame);
    ++frames;
  }
  // Two lowerings a frame reach the limit with the 100th, the second one of the 50th frame. The
  // helper leaves that frame out and gives 49, while the loop above counts it, hence the + 1.
  EXPECT_EQ(frames, ExpectedMessageFrames(1, kFrame, 2) + 1);
  EXPECT_EQ(frames, 50);
  EXPECT_EQ(second.text(), "") << "the later label lowered the timer last";
}

TEST_F(FeedbackLabelTest, StartTakesTheLabelOnItsOwnObject) {
  LoadScene("Level 2", [](engine::Object&) {});
  auto& elsewhere = engine_.sceneRoot().AddChild("Elsewhere").Add<engine::Label>();
  auto& own = AddFeedbackLabel("Feedback");
  auto& text = *own.object().Get<game::CorrectAnswerText>();
  const auto* field = engine_.registry().Find("CorrectAnswerText")->Field("correctanswer");
  ASSERT_NE(field, nullptr);
  // An empty string from the setter means that it took the value.
  ASSERT_EQ(field->set(text, &elsewhere), "");
  // Shows that the field really points at the other label before the Step, so the change to `own`
  // must come from the component's start.
  EXPECT_EQ(text.correctanswer, &elsewhere);
  state_.noanswer = 1;
  engine_.Step(kFrame);
  EXPECT_EQ(text.correctanswer, &own);
  EXPECT_EQ(own.text(), kNo);
  EXPECT_EQ(elsewhere.text(), "");
}

}  // namespace
