// Terminal play on small scenes: a press is followed by frames of the fixed frame time, never by
// the player's think time, and a control keeps its number while its scene lasts.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <vector>

#include "engine/engine.h"
#include "engine/widgets.h"
#include "frontend/text/text_play.h"
#include "game/state/game_state.h"

namespace {

// An engine that plays a game of its own: each screen shows that game's wallet.
struct Game {
  // The engine gets a pointer to `state`, so a test can change the wallet directly and see it on
  // the next screen. `state` is declared before `engine` and therefore outlives it.
  Game() { engine.SetGameState(&state); }
  game::GameState state;
  engine::Engine engine;
};

// Notes the frame time of every frame it sees.
class FrameClock : public engine::Component {
 public:
  void Update() override { seen.push_back(engine().deltaTime()); }
  std::vector<float> seen;
};

// Adds a button whose caption is its name and whose handler logs that name. `name` is copied into
// the handler because the argument may be a temporary that is gone by the time of the press;
// `pressed` is held by reference so that the test sees the entries.
engine::Object& Pressable(engine::Object& root, const std::string& name, float y,
                          std::vector<std::string>& pressed) {
  auto& o = root.AddChild(name);
  o.SetLocalPosition({0, y, 0});
  o.width = 200;
  o.height = 40;
  o.Add<engine::Button>().onClick.push_back(
      {.action = [&pressed, name] { pressed.push_back(name); }});
  auto& caption = o.AddChild("Text");
  caption.width = 200;
  caption.height = 40;
  caption.Add<engine::Label>().SetText(name);
  return o;
}

// The number the last screen of `out` gives the control captioned `caption`, or 0.
int NumberOf(const std::string& screen, const std::string& caption) {
  std::smatch m;
  // Each screen starts with "== ", so the last one runs from the final marker to the end. The cut
  // is kept in a named string because the match results point into it.
  std::string last = screen.substr(screen.rfind("== "));
  // The line break after the caption makes it match whole, so "Reveal" doesn't find "Revealed".
  // The caption goes into the pattern unescaped and must hold no special regex characters.
  if (!std::regex_search(last, m, std::regex("\\[(\\d+)\\] " + caption + "\n"))) return 0;
  return std::stoi(m[1]);
}

TEST(TextPlay, APressIsFollowedByFramesOfTheFixedFrameTime) {
  Game game;
  engine::Engine& engine = game.engine;
  std::vector<std::string> pressed;
  FrameClock* clock = nullptr;
  engine.AddScene("S", [&](engine::Object& root) {
    clock = &root.AddChild("Clock").Add<FrameClock>();
    Pressable(root, "Go", 0, pressed);
  });
  ASSERT_TRUE(engine.LoadSceneNow("S"));
  // The player's script, one entry a line: press control 1 twice, then quit.
  std::stringstream in("1\n1\nq\n"), out;
  frontend::RunTextPlay(engine, in, out);
  EXPECT_EQ(pressed.size(), 2u) << out.str();
  // Without this the loop below would pass even if no frame had run.
  ASSERT_FALSE(clock->seen.empty());
  for (float dt : clock->seen) EXPECT_EQ(dt, engine::kFixedFrameTime);
}

TEST(TextPlay, AControlKeepsItsNumberWhenAPressRevealsAnother) {
  Game game;
  engine::Engine& engine = game.engine;
  std::vector<std::string> pressed;
  engine.AddScene("S", [&](engine::Object& root) {
    auto& reveal = Pressable(root, "Reveal", 0, pressed);
    // Lies between "Reveal" and "Second", so numbering by position would turn "Second" from 2 into
    // 3 once this shows.
    auto& revealed = Pressable(root, "Revealed", 50, pressed);
    revealed.SetActive(false);
    // Added after the handler that logs the press, so one press both records "Reveal" and shows
    // the hidden button.
    reveal.Get<engine::Button>()->onClick.push_back(
        {.action = [&revealed] { revealed.SetActive(true); }});
    Pressable(root, "Second", 100, pressed);
    Pressable(root, "Third", 150, pressed);
  });
  ASSERT_TRUE(engine.LoadSceneNow("S"));
  std::stringstream in("1\n2\nq\n"), out;
  frontend::RunTextPlay(engine, in, out);
  std::string screens = out.str();
  // Cuts off the last screen, so NumberOf reads the one before it: the screen the player saw when
  // typing 2.
  std::string afterReveal = screens.substr(0, screens.rfind("== "));
  EXPECT_EQ(NumberOf(afterReveal, "Second"), 2) << screens;
  EXPECT_EQ(NumberOf(screens, "Second"), 2) << screens;
  EXPECT_EQ(NumberOf(screens, "Third"), 3) << screens;
  // 1 to 3 were given out while this button was hidden, so it gets 4 although it stands second on
  // the screen.
  EXPECT_EQ(NumberOf(screens, "Revealed"), 4) << "a new control gets a new number\n" << screens;
  EXPECT_EQ(pressed, (std::vector<std::string>{"Reveal", "Second"}))
      << "2 pressed the control that the player read as 2";
}

TEST(TextPlay, TheEnginesNoticeShowsOnTheNextScreen) {
  Game game;
  engine::Engine& engine = game.engine;
  std::vector<std::string> pressed;
  engine.AddScene("S", [&](engine::Object& root) {
    auto& save = Pressable(root, "Save", 0, pressed);
    save.Get<engine::Button>()->onClick.push_back(
        {.action = [&engine] { engine.Notify("Progress could not be saved: disk full"); }});
  });
  ASSERT_TRUE(engine.LoadSceneNow("S"));
  std::stringstream in("1\nq\n"), out;
  frontend::RunTextPlay(engine, in, out);
  std::string screens = out.str();
  std::string last = screens.substr(screens.rfind("== "));
  EXPECT_NE(last.find("Progress could not be saved: disk full"), std::string::npos) << screens;
  // The first and last occurrence are the same, so the notice appears exactly once in the whole
  // output and not on the screen before the press.
  EXPECT_EQ(screens.find("Progress could not be saved"),
            screens.rfind("Progress could not be saved"))
      << "only after the failed save";
}

TEST(TextPlay, EachScreenShowsTheWalletOfTheGameItPlays) {
  Game game;
  std::vector<std::string> pressed;
  game.engine.AddScene("S", [&](engine::Object& root) {
    auto& spend = Pressable(root, "Spend", 0, pressed);
    // Changes the state directly and tells the engine nothing, so the next screen is right only if
    // it reads the wallet afresh.
    spend.Get<engine::Button>()->onClick.push_back({.action = [&game] { game.state.meso = 250; }});
  });
  ASSERT_TRUE(game.engine.LoadSceneNow("S"));
  // Set after the scene has loaded but before play starts, so the first screen must already show
  // 3.
  game.state.hint = 3;
  std::stringstream in("1\nq\n"), out;
  frontend::RunTextPlay(game.engine, in, out);
  const std::string screens = out.str();
  EXPECT_NE(screens.find("== S   (Tovi Coins 1000, hint items 3)\n"), std::string::npos) << screens;
  // Looks only at the last screen, where the coins have dropped to 250 and the hint items are
  // still 3.
  EXPECT_NE(screens.substr(screens.rfind("== ")).find("(Tovi Coins 250, hint items 3)"),
            std::string::npos)
      << screens;
}

}  // namespace
