// The settle rule of physical input beside the reachability rule: a press counts only on a
// control that was in sight when it began, for the settle time; and the keyboard's focus that
// follows play (a dialog's confirming control, a solved level's Next level, Back).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/widgets.h"
#include "frontend/canvas/focus.h"
#include "frontend/canvas/frame_composer.h"
#include "frontend/canvas/scene_view.h"
#include "frontend/canvas/settle.h"
#include "support/scene_box.h"

namespace {

using frontend::canvas::kSettleSeconds;
using testing_support::Box;

TEST(Settle, APressCountsOnlyOnAControlSettledInSightWhenItBegan) {
  struct Case {
    const char* name;
    std::optional<double> since;  // when the control came into sight
    double began;                 // when the press began
    bool counts;
  };
  const Case cases[] = {
      {"began before the control was in sight", std::nullopt, 5, false},
      {"began as it came into sight", 5, 5, false},
      {"began during the settle time", 5, 5 + kSettleSeconds / 2, false},
      {"began just before the settle time ended", 5, 5 + kSettleSeconds - 0.001, false},
      {"began as the settle time ended", 5, 5 + kSettleSeconds, true},
      {"began after it", 5, 9, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(frontend::canvas::Settled(c.since, c.began), c.counts) << c.name;
}

// A scene of a button "Under" and a popup over it with an "OK" and a "Cancel", hidden.
struct PopupScene {
  engine::Object* under = nullptr;
  engine::Object* popup = nullptr;
  std::vector<std::string> pressed;
};

engine::Object& Pressable(engine::Object& parent, const std::string& name, float y,
                          std::vector<std::string>& pressed) {
  auto& o = Box(parent, name, 100, y, 200, 80);
  o.Add<engine::Button>().onClick.push_back(
      {.action = [&pressed, name] { pressed.push_back(name); }});
  return o;
}

void BuildPopupScene(engine::Engine& engine, PopupScene& scene) {
  engine.AddScene("S", [&scene](engine::Object& root) {
    scene.under = &Pressable(root, "Under", 500, scene.pressed);
    scene.popup = &Box(root, "Popup", 0, 0, 540, 960);
    scene.popup->Add<engine::Button>();
    Pressable(*scene.popup, "OK", 500, scene.pressed);
    Pressable(*scene.popup, "Cancel", 600, scene.pressed);
    scene.popup->SetActive(false);
  });
  ASSERT_TRUE(engine.LoadSceneNow("S"));
  engine.Step(engine::kFixedFrameTime);
}

TEST(Settle, ThePointerPressesWhatWasSettledInSightWhenItWentDown) {
  struct Case {
    const char* name;
    double downAfterShown;  // seconds after the popup showed that the pointer went down on OK
    bool presses;
  };
  const Case cases[] = {
      {"down before the popup showed", -1, false},
      {"down during the settle time", kSettleSeconds / 2, false},
      {"down after the settle time", kSettleSeconds, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine engine;
    PopupScene scene;
    BuildPopupScene(engine, scene);
    double clock = 10;
    frontend::canvas::InSight sight;
    auto look = [&] {
      sight.Look(frontend::canvas::VisibleObjects(engine), engine.sceneLoads(), clock);
    };
    look();
    engine::Object* ok = engine.sceneRoot().Find("Popup/OK");
    frontend::canvas::Pointer pointer;
    // Down on what lies where OK will be: Under, before the popup; OK after it.
    if (c.downAfterShown < 0) frontend::canvas::Down(engine, pointer, ok, sight, clock);
    scene.popup->SetActive(true);
    engine.Step(engine::kFixedFrameTime);
    look();
    engine.Step(engine::kFixedFrameTime);  // what was shown has started
    if (c.downAfterShown >= 0)
      frontend::canvas::Down(engine, pointer, ok, sight, clock + c.downAfterShown);
    if (engine::Button* button = frontend::canvas::Lift(engine, pointer, ok)) button->Press();
    EXPECT_EQ(scene.pressed,
              c.presses ? std::vector<std::string>{"OK"} : std::vector<std::string>{});
  }
}

TEST(Settle, EnterAndEscapeActOnlyOnADialogSettledInSightAndNeverOnARepeat) {
  struct Case {
    const char* name;
    frontend::canvas::Key key;
    double after;  // seconds after the dialog showed
    bool repeat;
    std::vector<std::string> pressed;
  };
  using frontend::canvas::Key;
  const Case cases[] = {
      {"Enter at once", Key::Enter, 0, false, {}},
      {"Enter during the settle time", Key::Enter, kSettleSeconds / 2, false, {}},
      {"Enter after it", Key::Enter, kSettleSeconds, false, {"OK"}},
      {"a held Enter's repeat after it", Key::Enter, 1, true, {}},
      {"Escape during the settle time", Key::Escape, kSettleSeconds / 2, false, {}},
      {"Escape after it", Key::Escape, kSettleSeconds, false, {"Cancel"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine engine;
    PopupScene scene;
    BuildPopupScene(engine, scene);
    double clock = 10;
    frontend::canvas::Focus focus(engine, [&clock] { return clock; });
    focus.Follow();
    scene.popup->SetActive(true);
    engine.Step(engine::kFixedFrameTime);
    focus.Follow();
    engine.Step(engine::kFixedFrameTime);
    focus.Follow();
    ASSERT_EQ(focus.focused(), engine.sceneRoot().Find("Popup/OK"))
        << "the dialog takes the focus on its confirming control";
    clock += c.after;
    focus.Press(c.key, c.repeat);
    EXPECT_EQ(scene.pressed, c.pressed);
  }
}

// A level's panel with a text input, a "Check" button and a solved level's cover holding
// "Next" (or nothing, on a category's last level), and a "Back" over the cover.
TEST(FocusFollowsPlay, AfterAClearTheFocusGoesToNextLevelOrOnTheLastLevelToBack) {
  for (bool last : {false, true}) {
    SCOPED_TRACE(last ? "the category's last level" : "a level with one after it");
    engine::Engine engine;
    engine::Object* clear = nullptr;
    engine.AddScene("S", [&](engine::Object& root) {
      auto& level = Box(root, "Level", 0, 0, 540, 960);
      level.Add<engine::Button>();
      auto& input = Box(level, "Input", 45, 522, 450, 66);
      input.Add<engine::TextInput>().onSubmit.push_back(
          {.action = [&] { clear->SetActive(true); }});
      clear = &Box(level, "Clear", 0, 0, 540, 960);
      clear->Add<engine::Button>();
      if (!last) Box(*clear, "Next", 295, 870, 200, 66).Add<engine::Button>().onClick.push_back({});
      clear->SetActive(false);
      Box(level, "Back", 45, 870, 200, 66).Add<engine::Button>().onClick.push_back({});
    });
    ASSERT_TRUE(engine.LoadSceneNow("S"));
    double clock = 0;
    frontend::canvas::Focus focus(engine, [&clock] { return clock; });
    engine.Step(engine::kFixedFrameTime);
    focus.Follow();
    ASSERT_EQ(focus.focused(), engine.sceneRoot().Find("Level/Input")) << "the field takes it";
    clock = 1;
    ASSERT_TRUE(focus.Press(frontend::canvas::Key::Enter));
    for (int i = 0; i < 2; ++i) {
      engine.Step(engine::kFixedFrameTime);
      focus.Follow();
    }
    EXPECT_EQ(focus.focused(), engine.sceneRoot().Find(last ? "Level/Back" : "Level/Clear/Next"));
  }
}

}  // namespace
