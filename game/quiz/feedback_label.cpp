#include "game/quiz/feedback_label.h"

#include <array>

#include "engine/engine.h"
#include "engine/registry.h"
#include "engine/widgets.h"
#include "game/state/game_state.h"

namespace game {
namespace {

struct Message {
  float GameState::*timer;
  const char* text;
};

// Earlier rows win: a clear outranks a wrong answer, which outranks a failed trade.
constexpr std::array<Message, 3> kMessages{{
    {&GameState::yesanswer, "That's the answer!"},
    {&GameState::noanswer, "Think about it again!"},
    {&GameState::nomoney, "not enough Tovi Coins."},
}};

// Writers start a timer at 1; values of 2 and above are never written, so they mean idle too.
bool Running(float timer) {
  return timer > 0 && timer < 2;
}

}  // namespace

void CorrectAnswerText::Start() {
  correctanswer = object().Get<engine::Label>();
}

void CorrectAnswerText::Update() {
  GameState& state = State(engine());
  for (const Message& message : kMessages) {
    float& timer = state.*message.timer;
    if (!Running(timer)) continue;
    timer -= 0.3f * engine().deltaTime();
    if (timer > 0.01f) {
      correctanswer->SetText(message.text);
    } else {
      correctanswer->SetText("");
      timer = 0;
    }
    return;
  }
}

bool CorrectAnswerText::WantsFrames() const {
  const GameState& state = State(engine());
  for (const Message& message : kMessages)
    if (Running(state.*message.timer)) return true;
  return false;
}

void CorrectAnswerText::Reflect(engine::Registry& registry) {
  registry.Add<CorrectAnswerText>("CorrectAnswerText")
      .Field("correctanswer", &CorrectAnswerText::correctanswer);
}

}  // namespace game
