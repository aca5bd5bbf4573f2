// The counters, captions, image pair, guide popup, level caption and pinned element of a level
// scene.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/widgets.h"
#include "game/quiz/level_widgets.h"
#include "game/quiz/popup_captions.h"
#include "support/by_name.h"
#include "support/game_fixture.h"

namespace {

using testing_support::AddNamed;
using testing_support::Call;
using testing_support::Ref;

// Builds a small scene by hand for each check, steps the engine in frames of a thirtieth of a
// second and reads back label texts, signs, active flags and positions. Components are created by
// their registered type name, and the tests reach them as the last component of their object. The
// counters take their amounts from state_, which outlives the scene loads within one test.
// Components follow the state in their frames, so a test steps once to start them and again after
// a state change before it looks.
constexpr float kFrame = 1 / 30.0f;

class LevelWidgetsTest : public testing_support::GameFixture {
 protected:
  // An object "Widget" with a label and the named component.
  engine::Component& Widget(std::string type, testing_support::NamedValues fields = {}) {
    // The label goes in before the named component, so that component is the last on its object
    // and components().back() returns it. Anything added after it would be returned instead.
    LoadScene("Level", [type, fields](engine::Object& root) {
      auto& widget = root.AddChild("Widget");
      widget.Add<engine::Label>().SetText("scene text");
      AddNamed(widget, type, fields);
    });
    return *Find("Widget")->components().back();
  }
  engine::Object* Find(std::string_view path) { return engine_.sceneRoot().Find(path); }
  // Dereferences both lookups unchecked, so the path must name an object of the current scene that
  // has a label.
  std::string Text(std::string_view path) { return Find(path)->Get<engine::Label>()->text(); }
};

TEST_F(LevelWidgetsTest, CoinCounterFollowsTheWalletInTheNextFrame) {
  Widget("HintCount");
  engine_.Step(kFrame);
  EXPECT_EQ(Text("Widget"), "x 1000");
  state_.PlusMeso(-800);
  EXPECT_EQ(Text("Widget"), "x 1000") << "written by the frame, not by the trade";
  engine_.Step(kFrame);
  EXPECT_EQ(Text("Widget"), "x 200");
  state_.meso = -35;
  engine_.Step(kFrame);
  EXPECT_EQ(Text("Widget"), "x -35");
}

struct CoinSignCase {
  const char* name;
  // from is the wallet in the scene's first frame, to the wallet in the frame after; the sign
  // shows the difference.
  std::int32_t from, to;
  std::string counter;  // the counter shows the wallet exactly
  std::string sign;
  engine::Color color;
};

TEST_F(LevelWidgetsTest, AWalletChangeShowsASignBesideTheCounterUntilItsTimeIsUp) {
  // The last row steps one past the largest 32-bit value. INT32_MIN minus INT32_MAX, taken modulo
  // 2^32, is 1, so the sign reads +1 in the gain colour although the counter now shows a negative
  // amount.
  const CoinSignCase cases[] = {
      {"a clear pays", 1000, 1050, "x 1050", "+50", game::HintCount::kGainColor},
      {"an ad pays", 50, 1050, "x 1050", "+1000", game::HintCount::kGainColor},
      {"a purchase spends", 1000, 200, "x 200", "-800", game::HintCount::kSpendColor},
      {"the wallet wraps", INT32_MAX, INT32_MIN, "x " + std::to_string(INT32_MIN), "+1",
       game::HintCount::kGainColor},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the scene's first frame, so that the counter takes it as its starting amount and
    // shows no sign for it.
    state_.meso = c.from;
    auto& counter = Widget("HintCount");
    auto* label = Find("Widget")->Get<engine::Label>();
    engine_.Step(kFrame);
    EXPECT_EQ(label->sign(), "") << "the wallet the scene starts with is no change";
    EXPECT_FALSE(counter.WantsFrames());
    state_.meso = c.to;
    engine_.Step(kFrame);
    EXPECT_EQ(Text("Widget"), c.counter);
    EXPECT_EQ(label->sign(), c.sign);
    EXPECT_EQ(label->signColor(), c.color);
    EXPECT_TRUE(counter.WantsFrames()) << "the sign asks for frames while it shows";
    int frames = 0;
    // The limit of 1000 frames, about 33 seconds, ends the loop with a failed check instead of a
    // hang if the sign stays.
    while (counter.WantsFrames() && frames < 1000) {
      engine_.Step(kFrame);
      ++frames;
    }
    // Counted in frame time: about kSignSeconds of frames, give or take the rounding of a frame.
    const float shown = static_cast<float>(frames) * kFrame;
    EXPECT_GE(shown, game::HintCount::kSignSeconds - 2 * kFrame);
    EXPECT_LE(shown, game::HintCount::kSignSeconds + 2 * kFrame);
    EXPECT_EQ(label->sign(), "") << "gone when its time is up";
    EXPECT_EQ(Text("Widget"), c.counter);
  }
}

TEST_F(LevelWidgetsTest, HintCounterShowsHintItemsNotCoins) {
  Widget("UseHint");
  engine_.Step(kFrame);
  // The wallet holds 1000 here, so a counter reading it would show "x 1000".
  EXPECT_EQ(Text("Widget"), "x 0");
  state_.hint = 12345;
  engine_.Step(kFrame);
  EXPECT_EQ(Text("Widget"), "x 12345");
}

TEST_F(LevelWidgetsTest, LevelTextIsWrittenOnceAtStart) {
  auto& caption = Widget("LevelText", {{"islevel", std::string("Level 7")}});
  EXPECT_EQ(Text("Widget"), "scene text") << "written when it starts, not when it wakes";
  engine_.Step(kFrame);
  EXPECT_EQ(Text("Widget"), "Level 7");
  // A component that copied the field in each frame would show "Level 8" after the next step.
  testing_support::SetField(caption, "islevel", std::string("Level 8"));
  engine_.Step(kFrame);
  EXPECT_EQ(Text("Widget"), "Level 7");
}

struct CaptionCase {
  const char* type;
  std::string caption;
  std::string firstLine;  // before the line break; all of it where there is none
};

TEST_F(LevelWidgetsTest, CaptionsGoIntoTheirOwnLabelWithTheirLineBreaks) {
  const CaptionCase cases[] = {
      {"PopupText", "Would you like to see a hint?", "Would you like to see a hint?"},
      {"TextHintBuy", "Would you like to pay 800 Tovi Coins \nand get an Answer?",
       "Would you like to pay 800 Tovi Coins "},
      {"TexthintUse", "Would you want to see Answer \nusing an item?",
       "Would you want to see Answer "},
      {"Textad", "Would you like to watch the ad \nand get 1,000 Tovi Coins?",
       "Would you like to watch the ad "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    // The popup is hidden at first, and the scene's reference points at another label.
    LoadScene("Level", [type = std::string(c.type)](engine::Object& root) {
      root.AddChild("Other").Add<engine::Label>().SetText("other");
      auto& popup = root.AddChild("Popup");
      popup.SetActive(false);
      auto& caption = popup.AddChild("Caption");
      caption.Add<engine::Label>();
      AddNamed(caption, type, {{"popuptext", Ref(root.Find("Other")->Get<engine::Label>())}});
    });
    engine_.Step(kFrame);
    EXPECT_EQ(Text("Popup/Caption"), "") << "nothing is written while the popup is hidden";
    Find("Popup")->SetActive(true);
    engine_.Step(kFrame);
    std::string shown = Text("Popup/Caption");
    EXPECT_EQ(shown, c.caption);
    // Without a break find returns npos, and substr then yields the whole caption.
    EXPECT_EQ(shown.substr(0, shown.find('\n')), c.firstLine);
    EXPECT_EQ(Text("Other"), "other");
    // The cast is unchecked: each type in the table has to derive from PopupCaption and be the
    // last component on its object.
    auto* component =
        static_cast<game::PopupCaption*>(Find("Popup/Caption")->components().back().get());
    // The reference that the scene set to Other's label has been replaced by the caption's own
    // label.
    EXPECT_EQ(component->popuptext, Find("Popup/Caption")->Get<engine::Label>());
  }
}

class ImagePairTest : public LevelWidgetsTest {
 protected:
  // Starts with the answer shown and the hint hidden; a frame is stepped before the component is
  // handed out, so that it has started.
  engine::Component& Pair() {
    LoadScene("Level", [](engine::Object& root) {
      auto& ans = root.AddChild("Answer");
      auto& hint = root.AddChild("Hint");
      hint.SetActive(false);
      AddNamed(root.AddChild("Pair"), "RightUpHinyAns",
               {{"ansimage", Ref(&ans)}, {"hintimage", Ref(&hint)}});
    });
    engine_.Step(kFrame);
    return *Find("Pair")->components().back();
  }
  bool AnswerShown() { return Find("Answer")->activeSelf(); }
  bool HintShown() { return Find("Hint")->activeSelf(); }
};

// A plain toggle would pass after one call and bring the answer back with the second.
TEST_F(ImagePairTest, HintChangeTwiceKeepsTheHintImage) {
  auto& pair = Pair();
  Call(pair, "HintChange");
  Call(pair, "HintChange");
  EXPECT_TRUE(HintShown());
  EXPECT_FALSE(AnswerShown());
}

TEST_F(ImagePairTest, AnsChangeSwitchesBack) {
  auto& pair = Pair();
  Call(pair, "HintChange");
  Call(pair, "AnsChange");
  EXPECT_TRUE(AnswerShown());
  EXPECT_FALSE(HintShown());
  Call(pair, "AnsChange");
  EXPECT_TRUE(AnswerShown());
  EXPECT_FALSE(HintShown());
}

TEST_F(LevelWidgetsTest, GuideShowsItsPopup) {
  LoadScene("Level", [](engine::Object& root) {
    auto& popup = root.AddChild("GuidePopup");
    popup.SetActive(false);
    AddNamed(root.AddChild("Guide"), "Guide", {{"popupguide", Ref(&popup)}});
  });
  engine_.Step(kFrame);
  EXPECT_FALSE(Find("GuidePopup")->activeSelf());
  Call(*Find("Guide")->components().back(), "PopupGuide");
  EXPECT_TRUE(Find("GuidePopup")->activeSelf());
}

TEST_F(LevelWidgetsTest, Hint1PositionPinsTheWorldPositionUnderAnyParent) {
  LoadScene("Level", [](engine::Object& root) {
    auto& panel = root.AddChild("Panel");
    panel.SetLocalPosition({100, -50, 3});
    auto& bar = panel.AddChild("Bar");
    bar.SetLocalPosition({7, 8, 9});
    AddNamed(bar, "Hint1Position");
  });
  engine_.Step(kFrame);
  auto* bar = Find("Panel/Bar");
  EXPECT_EQ(bar->WorldPosition(), (engine::Vec3{45, 293, 0}));
  // The panel only shifts its child, so the local position is world minus panel: 45 - 100 = -55,
  // 293 + 50 = 343, 0 - 3 = -3. The bar's first position {7, 8, 9} has no part in the result.
  EXPECT_EQ(bar->localPosition(), (engine::Vec3{-55, 343, -3}));
}

}  // namespace
