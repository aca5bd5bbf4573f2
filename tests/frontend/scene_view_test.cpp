// What the terminal and the driver show of a scene: controls with their captions, texts, and
// nothing that a later layer covers.
#include <gtest/gtest.h>

#include <map>

#include "engine/engine.h"
#include "engine/widgets.h"
#include "frontend/canvas/rich_text.h"
#include "frontend/canvas/scene_view.h"

namespace {

using Kind = frontend::canvas::ViewItem::Kind;

// Each test gets a fresh fixture and so an engine of its own, which lets both scene tests register
// a scene called "S". The helpers return references so that callers can nest objects or adjust
// components further.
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
  // Sits at the parent's own origin and is small, so a text added to a control lies within it and
  // is read as its caption.
  engine::Object& Text(engine::Object& parent, const std::string& name, const std::string& text) {
    auto& o = Box(parent, name, 0, 0, 10, 10);
    o.Add<engine::Label>().SetText(text);
    return o;
  }
  // With `bound` false the button has no handler. Such a button still covers what lies behind it,
  // but the view doesn't list it as a button.
  engine::Button& Clickable(engine::Object& o, bool bound) {
    o.Add<engine::Image>();
    auto& button = o.Add<engine::Button>();
    if (bound) button.onClick.push_back({.action = [] {}});
    return button;
  }
  // Writes one line per item, in the order SceneView gives them, so a single string comparison
  // also catches wrong order and items that should be absent.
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
    // Starts hidden so that one scene serves both checks: first with nothing covered, then with
    // the panel over everything.
    panel.SetActive(false);
    Clickable(panel, false);
    auto& ok = Box(panel, "OK", 10, 10, 100, 40);
    Clickable(ok, true);
    Text(ok, "Text", "OK");
  });
  ASSERT_TRUE(engine_.LoadSceneNow("S"));
  // "Locked" has a button without a handler, so it comes out as a label, its two texts joined by a
  // space in the order they were added. The title loses its tags.
  EXPECT_EQ(View(),
            "label Title \"Quiz\"\n"
            "button Play \"Play\"\n"
            "label Locked \"2 locked\"\n"
            "input Input \"Par\"\n");
  // No frame is stepped in between, so the view has to reflect the new state straight away. The
  // panel itself isn't listed, having neither a handler nor a text of its own.
  engine_.sceneRoot().Find("Panel")->SetActive(true);
  EXPECT_EQ(View(), "button Panel/OK \"OK\"\n");
}

// What a screen reader says: a label's spoken form with its number and plural, and for a control
// that shows no text, the alts of its pictures.
TEST_F(SceneViewTest, NamesSayWhatAScreenReaderHears) {
  // `text` is what the label shows and `spoken` the pattern for its name. {n} takes the number
  // found in the text, sign included, and {s} becomes "s" unless that number is 1. Without a
  // number {n} becomes empty, which leaves the leading space in " coins"; an empty pattern falls
  // back to the text.
  const struct {
    const char* name;
    const char* text;
    const char* spoken;
    const char* heard;
  } labels[] = {
      {"no spoken form", "x 1000", "", "x 1000"},
      {"a counter", "x 1000", "{n} Tovi Coin{s}", "1000 Tovi Coins"},
      {"one", "x 1", "{n} hint item{s}", "1 hint item"},
      {"none", "x 0", "{n} hint item{s}", "0 hint items"},
      {"below zero", "x -35", "{n} Tovi Coin{s}", "-35 Tovi Coins"},
      {"no number", "coins", "{n} coins", " coins"},
  };
  engine_.AddScene("S", [this, &labels](engine::Object& root) {
    float y = 0;
    for (const auto& c : labels) {
      // Rows are 20 apart and 10 high, so no label covers another.
      auto& o = Box(root, c.name, 0, y += 20, 10, 10);
      auto& label = o.Add<engine::Label>();
      label.SetText(c.text);
      label.spoken = c.spoken;
    }
    auto& settings = Box(root, "Settings", 300, 0, 66, 66);
    Clickable(settings, true);
    // The button has no label under it, so its name has to come from this picture's alt.
    auto& gear = Box(settings, "Icon", 0, 0, 66, 66).Add<engine::Image>();
    gear.sprite = "pictures/icon_gear.svg";
    gear.alt = "Settings";
    auto& hint = Box(root, "Hint", 300, 100, 66, 66);
    Clickable(hint, true);
    Text(hint, "Icon", "?");
    Text(hint, "Caption", "Hint");
  });
  ASSERT_TRUE(engine_.LoadSceneNow("S"));
  // Keyed by path, which for a direct child of the root is just its name. A control missing from
  // the view reads as an empty string here and fails, since every expected name is non-empty.
  std::map<std::string, std::string> heard;
  for (const auto& item : frontend::canvas::SceneView(engine_))
    if (item.kind != Kind::Picture) heard[item.path] = item.name;
  for (const auto& c : labels) EXPECT_EQ(heard[c.name], c.heard) << c.name;
  EXPECT_EQ(heard["Settings"], "Settings") << "an icon-only control is named by its icon";
  EXPECT_EQ(heard["Hint"], "? Hint");
}

TEST_F(SceneViewTest, PlainTextDropsOnlyTheMarkup) {
  EXPECT_EQ(frontend::canvas::PlainText("<b>Hi</b> <color=#ff0000>there</color> <size=40>!</size>"),
            "Hi there !");
  // A tag the parser doesn't know stays whole, closing tag included.
  EXPECT_EQ(frontend::canvas::PlainText("1 < 2 and <i>x</i>"), "1 < 2 and <i>x</i>");
  // What the window does not style is text in the terminal too: a colour by name is not one.
  EXPECT_EQ(frontend::canvas::PlainText("<color=red>x</color>"), "<color=red>x");
  // A size of 0 is refused, so the opening tag stays as text, while the closing </size> is a known
  // tag and is dropped even with nothing open.
  EXPECT_EQ(frontend::canvas::PlainText("<size=0>big</size>"), "<size=0>big");
}

}  // namespace
