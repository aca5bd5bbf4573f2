// Button and text-input bindings: they run in order, reach component operations by name, and
// show or hide objects with the usual rule for when the shown object starts; a call as a scene
// file writes it parses into its parts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/widgets.h"
#include "support/probe.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::Of;
using testing_support::Once;
using testing_support::Probe;

// A component with one bound operation that notes its calls.
struct Counter : engine::Component {
  // Null until Operation points it at the fixture's list; Count follows it unchecked, so a counter
  // added any other way must set it first.
  std::vector<std::string>* calls = nullptr;
  std::string name;
  void Count() { calls->push_back(name); }
};

// Build opens the scene and keeps raw pointers into it; Operation and Show make the bindings a
// test then hangs on the button or the input. The pointers hold only for the scene of the latest
// Build, so a test that reloads the scene must look its objects up again.
class BindingsTest : public testing_support::EngineFixture {
 protected:
  // Counter has to be registered before a test calls Operation, which uses the type it finds by
  // name without a null check.
  BindingsTest() {
    engine_.registry().Add<Counter>("Counter").Op("Count", &Counter::Count);
    Build();
  }

  // A presser, a button and an input on "Ui", and a hidden, never woken "Popup"; started.
  void Build() {
    Open("Play", [this](engine::Object& root) {
      presser_ = &AddProbe(root.AddChild("Presser"), "Presser");
      auto& ui = root.AddChild("Ui");
      button_ = &ui.Add<engine::Button>();
      input_ = &ui.Add<engine::TextInput>();
      auto& popup = root.AddChild("Popup");
      // Hidden before its probe is added, so the probe is not woken during the build and its first
      // wake can be seen when a binding shows it.
      popup.SetActive(false);
      AddProbe(popup, "Popup");
    });
    Frame();
  }

  // What a scene file's {"call": "<path>:Counter.Count"} becomes.
  engine::Binding Operation(const std::string& path, const std::string& counterName) {
    // The path must name an existing object. A Counter already there is reused, so two bindings on
    // one path share it and the name given last is the one both note.
    auto& object = *Find(path);
    auto* counter = object.Get<Counter>();
    if (!counter) counter = &object.Add<Counter>();
    counter->calls = &calls_;
    counter->name = counterName;
    const engine::TypeInfo* type = engine_.registry().Find("Counter");
    const auto* op = type->Operation("Count");
    // The action does the work through the registered operation; the other fields describe the
    // same call as data. The action holds plain pointers, so it must not run once the counter has
    // been freed.
    return {.action = [op, counter] { (*op)(*counter); },
            .verb = engine::Binding::Verb::Call,
            .target = &object,
            .type = type,
            .operation = "Count"};
  }
  // The object is looked up when the binding is made, not when it runs, so it must exist by then.
  engine::Binding Show(const std::string& path, bool show) {
    engine::Object* object = Find(path);
    return {.action = [object, show] { object->SetActive(show); },
            .verb = show ? engine::Binding::Verb::Show : engine::Binding::Verb::Hide,
            .target = object};
  }

  Probe* presser_ = nullptr;
  engine::Button* button_ = nullptr;
  engine::TextInput* input_ = nullptr;
  // Grows through a whole test and is not cleared between presses, so later expectations repeat
  // the earlier names.
  std::vector<std::string> calls_;
};

TEST_F(BindingsTest, AButtonRunsItsBindingsInOrder) {
  for (const char* name : {"A", "B", "C"}) Find("Ui")->AddChild(name);
  // The order b, a, c differs from the children's order A, B, C, so a run in tree order would
  // fail.
  button_->onClick = {Operation("Ui/B", "b"), Operation("Ui/A", "a"), Operation("Ui/C", "c")};
  Frame();  // the counters just added start before input reaches them
  button_->Press();
  EXPECT_THAT(calls_, ElementsAre("b", "a", "c"));
  (*engine_.registry().Find("Button")->Operation("Press"))(*button_);
  // Pressing through the operation's registered name runs the whole list a second time.
  EXPECT_THAT(calls_, ElementsAre("b", "a", "c", "b", "a", "c"));
}

TEST_F(BindingsTest, ATextInputsSubmitRunsItsBindingsInOrder) {
  Find("Ui")->AddChild("A");
  Find("Ui")->AddChild("B");
  input_->onSubmit = {Operation("Ui/A", "a"), Operation("Ui/B", "b")};
  Frame();
  input_->Submit();
  EXPECT_THAT(calls_, ElementsAre("a", "b"));
  (*engine_.registry().Find("TextInput")->Operation("Submit"))(*input_);
  EXPECT_THAT(calls_, ElementsAre("a", "b", "a", "b"));
}

struct PressCase {
  const char* name;
  bool inAnUpdate;  // pressed by a component's update in frame 2; else between frames 1 and 2
};

TEST_F(BindingsTest, AShowBindingsObjectStartsInTheFrameAfterThePress) {
  for (const PressCase& c : {PressCase{"between frames", false}, PressCase{"in an update", true}}) {
    SCOPED_TRACE(c.name);
    // A new scene for each case, because the popup of the case before has already woken and
    // started.
    Build();
    button_->onClick = {Show("Popup", true)};
    if (c.inAnUpdate) {
      // Pressed in the middle of frame 2, the popup gets no call in that frame; its wake, start
      // and update all come in frame 3.
      presser_->onUpdate = Once([this] { button_->Press(); });
      EXPECT_THAT(Of("Popup", Frame()), IsEmpty());
    } else {
      button_->Press();
    }
    // The object is active as soon as the binding has run; only its calls wait for the next frame.
    EXPECT_TRUE(Find("Popup")->activeSelf());
    EXPECT_THAT(Of("Popup", Frame()), ElementsAre("Popup.wake", "Popup.start", "Popup.update"));
  }
}

TEST_F(BindingsTest, AHideBindingStopsTheObjectsPerFrameCalls) {
  Find("Popup")->SetActive(true);
  EXPECT_THAT(Of("Popup", Frame()), ElementsAre("Popup.wake", "Popup.start", "Popup.update"));
  button_->onClick = {Show("Popup", false)};
  button_->Press();
  EXPECT_FALSE(Find("Popup")->activeSelf());
  EXPECT_THAT(Of("Popup", Frame()), IsEmpty());
}

TEST_F(BindingsTest, ABindingThatDestroysTheButtonLetsTheRestRun) {
  Find("Ui")->AddChild("A");
  // The first binding dooms Ui, and with it the button and the counter on Ui/A. Both stay until
  // the frame ends, so the remaining bindings still have something to run on, and the scene load
  // asked for by the third does not cut off the fourth.
  button_->onClick = {{.action = [this] { engine_.Destroy(*Find("Ui")); }},
                      Operation("Ui/A", "a"),
                      {.action = [this] { engine_.LoadScene("Play"); }},
                      Operation("Ui/A", "a")};
  presser_->onUpdate = Once([this] { button_->Press(); });
  Frame();
  EXPECT_THAT(calls_, ElementsAre("a", "a"));
  EXPECT_EQ(engine_.sceneName(), "Play");
  EXPECT_NE(Find("Ui"), nullptr);  // the reloaded scene's
}

struct CallCase {
  const char* name;
  const char* text;
  std::optional<std::vector<std::string>> parts;  // path, type, operation; nothing: refused
};

TEST(ParseCallTest, ACallIsAPathATypeAndAnOperation) {
  using Parts = std::vector<std::string>;
  // The path ends at the last colon and the dot is looked for after it: "./Popup:Button.Press"
  // keeps the dot in its path, while "B.x:Button" has none after the colon and is refused.
  const CallCase cases[] = {
      {"a call", "Levels/L1:InputButton.Inputbutton",
       Parts{"Levels/L1", "InputButton", "Inputbutton"}},
      {"on the prefab instance", ".:InputButton2.HintUse", Parts{".", "InputButton2", "HintUse"}},
      {"a path with dots of its own", "./Popup:Button.Press", Parts{"./Popup", "Button", "Press"}},
      {"the last colon divides", "a:b:Button.Press", Parts{"a:b", "Button", "Press"}},
      {"an empty operation, for the loader to refuse", "B:Button.", Parts{"B", "Button", ""}},
      {"no colon", "Button.Press", std::nullopt},
      {"no dot", "B:Button", std::nullopt},
      {"the dot before the colon", "B.x:Button", std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<engine::CallText> call = engine::ParseCall(c.text);
    // Stops at a mismatch, so below the check for a refused call both the result and the expected
    // parts are there to dereference.
    ASSERT_EQ(call.has_value(), c.parts.has_value());
    if (!call) continue;
    EXPECT_EQ(
        (Parts{std::string(call->path), std::string(call->type), std::string(call->operation)}),
        *c.parts);
  }
}

}  // namespace
