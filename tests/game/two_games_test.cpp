// Two games in one process: each engine plays the state attached to it, so what is done in one
// game never reaches the other's wallet, counters or timers, nor what its widgets show.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/widgets.h"
#include "game/components.h"
#include "game/state/game_state.h"
#include "game/state/save_n_load.h"
#include "support/by_name.h"
#include "support/temp_dir.h"

namespace {

using testing_support::AddNamed;
using testing_support::Call;
using testing_support::Ref;

constexpr float kFrame = 1 / 30.0f;

// What a game's state holds that a player can see or that its save file keeps.
struct Seen {
  game::SaveRecord record;
  float yesanswer, noanswer, nomoney;
  friend bool operator==(const Seen&, const Seen&) = default;
};
Seen SeenIn(const game::GameState& state) {
  return {game::CaptureState(state), state.yesanswer, state.noanswer, state.nomoney};
}

// A game of its own: state, engine and data directory, on a level scene with one level whose
// answer is "Paris", a hint item for sale at 100 coins, and the coin counter; its save file read
// (none yet), so that it saves.
class Game {
 public:
  Game() {
    engine_.SetGameState(&state_);
    engine_.log().SetSink(std::make_shared<engine::CaptureLogSink>());
    engine_.SetDataDirectory(data_.path());
    game::RegisterGameComponents(engine_.registry());
    engine_.AddScene("Level", [this](engine::Object& root) { Build(root); });
    EXPECT_TRUE(engine_.LoadSceneNow("Level"));
    engine_.Step(kFrame);
    Call(*saver_, "LoadData");
  }

  game::GameState& state() { return state_; }
  engine::Engine& engine() { return engine_; }
  engine::Component& level() { return *level_; }
  engine::Component& shop() { return *shop_; }
  engine::TextInput& input() { return *input_; }
  const std::string& coinsShown() const { return coins_->text(); }

 private:
  void Build(engine::Object& root) {
    saver_ = &AddNamed(root.AddChild("Save"), "SaveNLoad");
    auto& level = root.AddChild("L1");
    input_ = &level.AddChild("Input").Add<engine::TextInput>();
    auto& clear = level.AddChild("Clear");
    clear.SetActive(false);
    auto& sound = level.AddChild("Sound");
    sound.Add<engine::AudioSource>();
    level_ = &AddNamed(level, "InputButton",
                       {{"answer", std::string("Paris")},
                        {"mylevel", std::int32_t{1}},
                        {"clear", Ref(&clear)},
                        {"noclear", Ref(&level.AddChild("NoClear"))},
                        {"audio1", Ref(&sound)},
                        {"Inputfeildtext", Ref(&input_->object())},
                        {"theSaveNLoad", Ref(saver_)}});
    auto& popup = root.AddChild("PopupHint");
    shop_ = &AddNamed(
        root.AddChild("Buy"), "Buy",
        {{"price", std::int32_t{100}}, {"popuphint", Ref(&popup)}, {"theSaveNLoad", Ref(saver_)}});
    auto& coins = root.AddChild("Coins");
    coins_ = &coins.Add<engine::Label>();
    AddNamed(coins, "HintCount");
  }

  testing_support::TempDir data_;
  game::GameState state_;  // declared before the engine, whose components reach it as they go
  engine::Engine engine_;
  engine::Component* saver_ = nullptr;
  engine::Component* level_ = nullptr;
  engine::Component* shop_ = nullptr;
  engine::TextInput* input_ = nullptr;
  engine::Label* coins_ = nullptr;
};

TEST(TwoGames, WhatOneGameDoesLeavesTheOthersStateAndWidgetsAlone) {
  struct Case {
    const char* name;
    std::function<void(Game&)> act;
    const char* coinsAfter;  // what the acting game's counter shows then
  };
  const Case cases[] = {
      {"a level cleared",
       [](Game& g) {
         g.input().SetText("Paris");
         Call(g.level(), "Inputbutton");
       },
       "x 1050"},
      {"a wrong answer",
       [](Game& g) {
         g.input().SetText("Rome");
         Call(g.level(), "Inputbutton");
       },
       "x 1000"},
      {"a hint item bought", [](Game& g) { Call(g.shop(), "HintBuyOK"); }, "x 900"},
  };
  const Seen fresh = SeenIn(game::GameState());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Game acting, other;
    c.act(acting);
    acting.engine().Step(kFrame);
    other.engine().Step(kFrame);
    EXPECT_NE(SeenIn(acting.state()), fresh) << "the acting game's own state moved";
    EXPECT_EQ(acting.coinsShown(), c.coinsAfter);
    EXPECT_EQ(SeenIn(other.state()), fresh);
    EXPECT_EQ(other.coinsShown(), "x 1000");
  }
}

TEST(TwoGames, ALevelClearedInOneGameIsStillUnsolvedInTheOther) {
  Game first, second;
  first.input().SetText("Paris");
  Call(first.level(), "Inputbutton");
  EXPECT_EQ(first.state().count, 2);
  EXPECT_EQ(second.state().count, 1);
  // The same answer in the second game clears its own level once, from its own counter.
  second.input().SetText("Paris");
  Call(second.level(), "Inputbutton");
  EXPECT_EQ(second.state().count, 2);
  EXPECT_EQ(first.state().count, 2);
  EXPECT_EQ(first.state().meso, 1050);
  EXPECT_EQ(second.state().meso, 1050);
}

}  // namespace
