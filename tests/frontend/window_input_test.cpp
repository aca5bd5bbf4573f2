// Clicks, focus and typing in the window, fed as SDL events through the frame's own handler.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "window_fixture.h"

namespace {

using window_testing::WindowFixture;

// Sends clicks, keys, typed text and IME compositions to the window and checks which control
// reacts and what text results. Buttons add their name to one list and fields add their submitted
// text to another, so comparing whole lists catches an extra or doubled reaction as well as a
// missing one. Tests run a frame after loading a scene or hiding an object and before the next
// input, so that the input meets the scene as it now stands.
class WindowInput : public WindowFixture {
 protected:
  // A button at (x, y, w, h) that records its presses under `name`.
  engine::Button& Pressable(engine::Object& parent, const std::string& name, float x, float y,
                            float w, float h) {
    auto& o = Box(parent, name, x, y, w, h);
    Fill(o, 0x2a9d8fff);
    auto& button = o.Add<engine::Button>();
    // The name is captured by value because the action runs long after this call has returned.
    button.onClick.push_back({.action = [this, name] { pressed_.push_back(name); }});
    return button;
  }
  engine::TextInput& Field(engine::Object& parent, float x, float y, float w, float h) {
    auto& o = Box(parent, "Input", x, y, w, h);
    Fill(o, 0xffffffff);
    auto& input = o.Add<engine::TextInput>();
    // Reads the text at the moment of submitting, so the list shows what a real handler would see.
    // The reference holds only as long as the field's scene does.
    input.onSubmit.push_back({.action = [this, &input] { submitted_.push_back(input.text()); }});
    return input;
  }
  // Borrowed from the loaded scene: null until a test's builder sets it, and not to be used once
  // that scene is gone.
  engine::TextInput* input_ = nullptr;
  std::vector<std::string> pressed_;
  std::vector<std::string> submitted_;
};

TEST_F(WindowInput, TheTopmostControlUnderThePointerGetsTheClick) {
  Open();
  Load([&](engine::Object& root) {
    Canvas(root, 0);
    // Under spans x 100 to 300 and y 100 to 200, Over x 150 to 350 and y 120 to 220. They share x
    // 150 to 300, y 120 to 200.
    Pressable(root, "Under", 100, 100, 200, 100);
    Pressable(root, "Over", 150, 120, 200, 100);  // drawn later: on top where they overlap
    auto& group = Box(root, "Group", 0, 500, 540, 200);
    // Placed relative to the group at y 500, so it covers x 20 to 120 and y 520 to 620, where the
    // click at 50, 540 lands.
    Pressable(group, "Child", 20, 20, 100, 100);  // children are drawn after their parent
  });
  Frame();
  struct Case {
    int x, y;
    std::vector<std::string> pressed;
  };
  const Case cases[] = {
      {110, 110, {"Under"}},  // only Under is there
      {200, 150, {"Over"}},   // both: the later one
      {340, 210, {"Over"}},   // only Over
      {50, 540, {"Child"}},   // a child inside a plain group
      {400, 400, {}},         // nothing
  };
  for (const auto& c : cases) {
    // Emptied for each case, so the click on nothing is compared with an empty list and not with
    // earlier presses.
    pressed_.clear();
    Click(c.x, c.y);
    EXPECT_EQ(pressed_, c.pressed) << "click at " << c.x << "," << c.y;
  }
}

TEST_F(WindowInput, APanelWithoutBindingsSwallowsClicksToWhatItCovers) {
  Open();
  engine::Object* panel = nullptr;
  Load([&](engine::Object& root) {
    Canvas(root, 0);
    Pressable(root, "Covered", 100, 100, 200, 100);
    panel = &Box(root, "Popup", 0, 0, 540, 960);
    Fill(*panel, 0x000000b0);
    // The button has no action, yet it takes the click; that is what shields the control beneath
    // the panel.
    panel->Add<engine::Button>();
    Pressable(*panel, "Confirm", 100, 400, 200, 80);
  });
  Frame();
  Click(150, 150);
  Click(150, 420);
  // One comparison for both clicks: the one over Covered left no entry, and the one on Confirm
  // left exactly one.
  EXPECT_EQ(pressed_, std::vector<std::string>{"Confirm"});

  // Hidden, the panel lets the click through again.
  panel->SetActive(false);
  Frame();
  pressed_.clear();
  Click(150, 150);
  EXPECT_EQ(pressed_, std::vector<std::string>{"Covered"});
}

TEST_F(WindowInput, AClickCountsOnlyWhenReleasedOnTheSameControl) {
  Open();
  Load([&](engine::Object& root) {
    Canvas(root, 0);
    Pressable(root, "A", 0, 0, 100, 100);
    Pressable(root, "B", 200, 0, 100, 100);
  });
  Frame();
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 50;
  e.button.y = 50;
  Send(e);
  e.type = SDL_MOUSEBUTTONUP;
  // Only x moves; y is still 50 from the press. 250 lies in B, which spans 200 to 300, so the
  // press and the release meet different buttons.
  e.button.x = 250;
  Send(e);
  EXPECT_TRUE(pressed_.empty());
}

TEST_F(WindowInput, TypingGoesToTheClickedInputAndEnterSubmits) {
  Open();
  Load([&](engine::Object& root) {
    Canvas(root, 0);
    input_ = &Field(root, 45, 522, 450, 66);
  });
  Frame();
  // The field takes the keyboard as it appears, so the player can type at once; a click
  // elsewhere lets go of it.
  EXPECT_EQ(play_->input().focused(), &input_->object());
  EXPECT_TRUE(SDL_IsTextInputActive());
  Click(5, 5);
  Type("ignored");  // no input has the keyboard now
  EXPECT_FALSE(SDL_IsTextInputActive());
  Click(100, 550);
  EXPECT_TRUE(SDL_IsTextInputActive());
  Type("ca");
  Type("t");
  Key(SDLK_BACKSPACE);
  Type("r");
  // "ca" and "t" make "cat", Backspace takes the "t" and "r" follows. Nothing of "ignored" is
  // left, as it came while no field had the keyboard.
  EXPECT_EQ(input_->text(), "car");
  Key(SDLK_RETURN);
  EXPECT_EQ(submitted_, std::vector<std::string>{"car"});
  SDL_Event held{};
  held.type = SDL_KEYDOWN;
  held.key.keysym.sym = SDLK_RETURN;
  // SDL marks the key-downs of a held key with a nonzero repeat, which tells them from a new
  // press.
  held.key.repeat = 1;
  Send(held);
  EXPECT_EQ(submitted_.size(), 1u) << "a held Enter submits once";
}

TEST_F(WindowInput, EnterCommitsTheCompositionBeforeSubmitting) {
  Open();
  Load([&](engine::Object& root) {
    Canvas(root, 0);
    input_ = &Field(root, 45, 522, 450, 66);
  });
  Frame();
  Click(100, 550);
  Type("한");
  Compose("ㄱ");
  Compose("글");  // the IME is still composing the last syllable
  // A composition replaces the one before it and stays out of text() until it is committed.
  EXPECT_EQ(input_->text(), "한");
  Key(SDLK_RETURN);
  // The submit action reads the text itself, so it would get only the first syllable if the commit
  // came after it.
  EXPECT_EQ(submitted_, std::vector<std::string>{"한글"});
  EXPECT_EQ(input_->text(), "한글");
}

TEST_F(WindowInput, AButtonPressCommitsTheCompositionFirst) {
  Open();
  std::string seen;
  Load([&](engine::Object& root) {
    Canvas(root, 0);
    input_ = &Field(root, 45, 522, 450, 66);
    auto& answer = Box(root, "Answer", 45, 600, 450, 72);
    Fill(answer, 0x1e2a44ff);
    // Copies the text inside the action, which shows what the button's handler finds and not what
    // the field holds later.
    answer.Add<engine::Button>().onClick.push_back({.action = [&] { seen = input_->text(); }});
  });
  Frame();
  Click(100, 550);
  Compose("정");
  // Typed text ends the composition. The next syllable is then composed in two stages and is still
  // uncommitted when the button is clicked.
  Type("정");
  Compose("다");
  Compose("답");
  Click(100, 630);
  EXPECT_EQ(seen, "정답");
  // The field keeps the keyboard through a button's press, as after "Check answer".
  EXPECT_TRUE(SDL_IsTextInputActive());
  EXPECT_EQ(play_->input().focused(), engine_.sceneRoot().Find("Input"));
}

TEST_F(WindowInput, BackspaceAndArrowsWorkOnCodePoints) {
  Open();
  Load([&](engine::Object& root) {
    Canvas(root, 0);
    input_ = &Field(root, 45, 522, 450, 66);
  });
  Frame();
  Click(100, 550);
  Type("가나다");
  // Moves the caret from the end to just before the last character, so Backspace removes the
  // middle one. Each of these characters is three bytes in UTF-8; moving by bytes would cut one
  // apart.
  Key(SDLK_LEFT);
  Key(SDLK_BACKSPACE);
  EXPECT_EQ(input_->text(), "가다");
  Key(SDLK_RIGHT);
  Type("!");
  EXPECT_EQ(input_->text(), "가다!");
}

TEST_F(WindowInput, AClickPlacesTheCaretAtTheNearestCodePoint) {
  Open();
  Load([&](engine::Object& root) {
    Canvas(root, 0);
    input_ = &Field(root, 45, 522, 450, 66);
    input_->SetText("abcdef");
  });
  Frame();
  // Text starts after the field's padding; find the x between "abc" and "def".
  int pixelSize = frontend::canvas::PixelSize(input_->fontSize, 1);
  // The field's x, 45, plus its padding of 12.
  int left = 45 + 12;
  int between = left + window_->text().Width("abc", pixelSize, false);
  struct Case {
    int x;
    const char* typedAt;
  };
  // One pixel past the gap is still nearest to it. Left of the text the caret goes to the start,
  // and 490, beyond the last letter but inside the field's end at 495, puts it at the end.
  for (auto [x, result] :
       {Case{between + 1, "abcXdef"}, Case{left - 5, "Xabcdef"}, Case{490, "abcdefX"}}) {
    // Undoes the X of the last case; the frame then comes before the click, so that the click
    // meets the six letters again.
    input_->SetText("abcdef");
    Frame();
    Click(x, 550);
    Type("X");
    EXPECT_EQ(input_->text(), result) << "click at x " << x;
  }
}

TEST_F(WindowInput, FocusLeavesWhenTheInputIsHidden) {
  Open();
  engine::Object* field = nullptr;
  Load([&](engine::Object& root) {
    Canvas(root, 0);
    input_ = &Field(root, 45, 522, 450, 66);
    field = &input_->object();
  });
  Frame();
  Click(100, 550);
  ASSERT_TRUE(SDL_IsTextInputActive());
  field->SetActive(false);
  Frame();
  EXPECT_FALSE(SDL_IsTextInputActive());
  // The hidden field still exists and can be read, so its empty text shows that the typing did not
  // reach it.
  Type("lost");
  EXPECT_EQ(input_->text(), "");
}

TEST_F(WindowInput, ASceneLoadLetsGoOfTheOldScenesControls) {
  Open();
  Load([&](engine::Object& root) {
    Canvas(root, 0);
    input_ = &Field(root, 45, 522, 450, 66);
  });
  Frame();
  Click(100, 550);
  engine_.AddScene("Next", [&](engine::Object& root) {
    Canvas(root, 0);
    // Stands exactly where the old field was, so the same click position tries the new scene's
    // control.
    Pressable(root, "Next", 45, 522, 450, 66);
  });
  engine_.LoadScene("Next");
  Frame();
  EXPECT_EQ(play_->input().focused(), nullptr);
  EXPECT_FALSE(SDL_IsTextInputActive());
  Click(100, 550);
  EXPECT_TRUE(pressed_.empty()) << "the new scene has not started: the engine drops the click";
  // With this second frame the scene has started, and the click that was dropped before now
  // counts.
  Frame();
  Click(100, 550);
  EXPECT_EQ(pressed_, std::vector<std::string>{"Next"});
}

}  // namespace
