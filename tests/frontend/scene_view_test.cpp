// What the terminal and the driver show of a scene: controls with their captions, texts, and
// nothing that a later layer covers.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/widgets.h"
#include "frontend/canvas/rich_text.h"
#include "frontend/canvas/scene_view.h"

namespace {

using Kind = frontend::canvas::ViewItem::Kind;

class SceneViewTest : public ::testing::Test {
 protected:
  engine::Object& Box(engine::Object& parent, const std::string& name, float x, float y, float w,
                      float h) {
    auto& o = parent.AddChild(name);
    o.SetLocalPosition({x, y, 0});
    o.width = w;
    o.height = h;
    return o;
  }
  engine::Object& Text(engine::Object& parent, const std::string& name, const std::string& text) {
    auto& o = Box(parent, name, 0, 0, 10, 10);
    o.Add<engine::Label>().SetText(text);
    return o;
  }
  engine::Button& Clickable(engine::Object& o, bool bound) {
    o.Add<engine::Image>();
    auto& button = o.Add<engine::Button>();
    if (bound) button.onClick.push_back({.action = [] {}});
    return button;
  }
  std::string View() {
    std::string out;
    for (const auto& item : frontend::canvas::SceneView(engine_))
      out += std::string(frontend::canvas::KindName(item.kind)) + " " + item.path + " \"" +
             item.text + "\"\n";
    return out;
  }
  engine::Engine engine_;
};

TEST_F(SceneViewTest, ControlsCaptionsTextsAndCovers) {
  engine_.AddScene("S", [this](engine::Object& root) {
    Text(root, "Title", "<b>Quiz</b>");
    auto& play = Box(root, "Play", 0, 100, 200, 50);
    Clickable(play, true);
    Text(play, "Text", "Play");
    auto& locked = Box(root, "Locked", 0, 200, 100, 100);
    Clickable(locked, false);
    Text(locked, "Number", "2");
    Text(locked, "Mark", "locked");
    Box(root, "Input", 0, 300, 200, 40).Add<engine::TextInput>().SetText("Par");
    // A full-screen panel with a button of its own covers everything drawn before it.
    auto& panel = Box(root, "Panel", 0, 0, 540, 960);
    panel.SetActive(false);
    Clickable(panel, false);
    auto& ok = Box(panel, "OK", 10, 10, 100, 40);
    Clickable(ok, true);
    Text(ok, "Text", "OK");
  });
  ASSERT_TRUE(engine_.LoadSceneNow("S"));
  EXPECT_EQ(View(),
            "label Title \"Quiz\"\n"
            "button Play \"Play\"\n"
            "label Locked \"2 locked\"\n"
            "input Input \"Par\"\n");
  engine_.sceneRoot().Find("Panel")->SetActive(true);
  EXPECT_EQ(View(), "button Panel/OK \"OK\"\n");
}

TEST_F(SceneViewTest, PlainTextDropsOnlyTheMarkup) {
  EXPECT_EQ(frontend::canvas::PlainText("<b>Hi</b> <color=#ff0000>there</color> <size=40>!</size>"),
            "Hi there !");
  EXPECT_EQ(frontend::canvas::PlainText("1 < 2 and <i>x</i>"), "1 < 2 and <i>x</i>");
  // What the window does not style is text in the terminal too: a colour by name is not one.
  EXPECT_EQ(frontend::canvas::PlainText("<color=red>x</color>"), "<color=red>x");
  EXPECT_EQ(frontend::canvas::PlainText("<size=0>big</size>"), "<size=0>big");
}

}  // namespace
