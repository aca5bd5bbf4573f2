// The one reachability rule, asked by every front end: a table of layouts answered by the
// rule's function, and the same answers from the pointer (the window), the driver and the
// terminal's numbered list.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "frontend/canvas/scene_view.h"
#include "frontend/drive/drive.h"
#include "frontend/text/text_play.h"
#include "window_fixture.h"

namespace {

using window_testing::WindowFixture;

struct Layout {
  const char* name;
  // Builds the scene around the control "Target" at (45, 522, 450, 66), which the cases probe.
  std::function<void(engine::Object& root)> around;
  bool input;      // the target is a text input (else a button)
  bool reachable;  // what every front end must answer
};

class Reachability : public WindowFixture {
 protected:
  static engine::Object& Target(engine::Object& parent, bool input) {
    auto& target = Box(parent, "Target", 45, 522, 450, 66);
    Fill(target, 0xffffffff);
    if (input) {
      target.Add<engine::TextInput>().SetText("target-marker");
    } else {
      target.Add<engine::Button>().onClick.push_back({.action = [] {}});
      Box(target, "Text", 0, 0, 450, 66).Add<engine::Label>().SetText("target-marker");
    }
    return target;
  }
  // A layer over the whole canvas that takes the pointer and does nothing with it.
  static engine::Object& Cover(engine::Object& root, const std::string& name, bool image) {
    auto& cover = Box(root, name, 0, 0, 540, 960);
    if (image) Fill(cover, 0x00000080);
    cover.Add<engine::Button>();
    return cover;
  }

  // The driver's answer: whether a press (or typing) at the target's path is taken.
  bool DriveReaches(bool input) {
    std::stringstream in, out;
    nlohmann::json act = input ? nlohmann::json{{"cmd", "type"}, {"text", "target-marker"}}
                               : nlohmann::json{{"cmd", "press"}};
    act["path"] = path_;
    in << R"({"cmd": "frames", "n": 1})" << '\n' << act.dump() << '\n';
    frontend::RunDrive(engine_, *capture_, in, out);
    std::string line, last;
    while (std::getline(out, line)) last = line;
    return nlohmann::json::parse(last)["ok"].get<bool>();
  }
  // The terminal's answer: whether its list numbers the target.
  bool TerminalReaches() {
    std::stringstream in("q\n"), out;
    frontend::RunTextPlay(engine_, in, out);
    std::string screen = out.str();
    auto at = screen.find("target-marker");
    if (at == std::string::npos) return false;
    auto lineStart = screen.rfind('\n', at);
    return screen.compare(lineStart + 1, 3, "  [") == 0;
  }
  // The pointer's answer: a click at the target's middle presses it or gives it the keyboard.
  bool PointerReaches(bool input, bool& pressed) {
    Frame();
    pressed = false;
    Click(270, 555);
    return input ? play_->input().focused() == engine_.sceneRoot().Find(path_) : pressed;
  }

  std::string path_;
  std::shared_ptr<engine::CaptureLogSink> capture_ = std::make_shared<engine::CaptureLogSink>();
};

TEST_F(Reachability, EveryFrontEndAnswersAsTheRule) {
  Open();
  const Layout layouts[] = {
      {"nothing over it", [](engine::Object&) {}, false, true},
      {"an input, nothing over it", [](engine::Object&) {}, true, true},
      {"a button with an image over an input",
       [](engine::Object& root) { Cover(root, "Cover", true); }, true, false},
      {"a button without an image over an input",
       [](engine::Object& root) { Cover(root, "Cover", false); }, true, false},
      {"an image without a button over it",
       [](engine::Object& root) { Fill(Box(root, "Picture", 0, 0, 540, 960), 0x00000080); }, false,
       true},
      {"a cover over half of it",
       [](engine::Object& root) {
         auto& half = Box(root, "Half", 45, 522, 200, 66);
         half.Add<engine::Button>();
       },
       false, true},
      {"a popup over the page",
       [](engine::Object& root) {
         auto& popup = Cover(root, "Popup", true);
         auto& ok = Box(popup, "OK", 170, 700, 200, 72);
         Fill(ok, 0x2a9d8fff);
         ok.Add<engine::Button>().onClick.push_back({.action = [] {}});
       },
       false, false},
  };
  for (const auto& layout : layouts) {
    SCOPED_TRACE(layout.name);
    bool pressed = false;
    const bool input = layout.input;
    engine_.AddScene(layout.name, [&](engine::Object& root) {
      Canvas(root, 0);
      auto& target = Target(root, input);
      if (!input)
        target.Get<engine::Button>()->onClick.push_back({.action = [&] { pressed = true; }});
      layout.around(root);
    });
    ASSERT_TRUE(engine_.LoadSceneNow(layout.name));
    path_ = "Target";
    engine_.Step(engine::kFixedFrameTime);
    engine::Object& target = *engine_.sceneRoot().Find(path_);
    EXPECT_EQ(frontend::canvas::Reachable(engine_, target), layout.reachable) << "the rule";
    EXPECT_EQ(DriveReaches(input), layout.reachable) << "the driver";
    EXPECT_EQ(TerminalReaches(), layout.reachable) << "the terminal";
    // The pointer last: its click may change the scene.
    bool reached = false;
    if (input) {
      play_->input().Blur();
      reached = PointerReaches(true, pressed);
    } else {
      reached = PointerReaches(false, pressed);
    }
    EXPECT_EQ(reached, layout.reachable) << "the pointer";
  }
}

TEST_F(Reachability, AHiddenParentHidesTheControlFromEveryFrontEnd) {
  Open();
  engine_.AddScene("Hidden", [](engine::Object& root) {
    Canvas(root, 0);
    auto& holder = Box(root, "Holder", 0, 0, 540, 960);
    Target(holder, false);
    holder.SetActive(false);
  });
  ASSERT_TRUE(engine_.LoadSceneNow("Hidden"));
  engine_.Step(engine::kFixedFrameTime);
  path_ = "Holder/Target";
  EXPECT_FALSE(frontend::canvas::Reachable(engine_, *engine_.sceneRoot().Find(path_)));
  EXPECT_FALSE(DriveReaches(false));
  EXPECT_FALSE(TerminalReaches());
}

}  // namespace
