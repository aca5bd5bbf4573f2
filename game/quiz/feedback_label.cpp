#include "game/quiz/feedback_label.h"

#include <array>

#include "engine/engine.h"
#include "engine/registry.h"
#include "engine/widgets.h"
#include "game/state/direct_script.h"

namespace game {
namespace {

struct Message {
  float* timer;
  const char* text;
};

// Earlier rows win: a clear outranks a wrong answer, which outranks a failed trade.
const std::array<Message, 3> kMessages{{
    {&DirectScript::yesanswer, "That's the answer!"},
    {&DirectScript::noanswer, "Think about it again!"},
    {&DirectScript::nomoney, "not enough Tovi Coins."},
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
  for (const Message& message : kMessages) {
    if (!Running(*message.timer)) continue;
    *message.timer -= 0.3f * engine().deltaTime();
    if (*message.timer > 0.01f) {
      correctanswer->SetText(message.text);
    } else {
      correctanswer->SetText("");
      *message.timer = 0;
    }
    return;
  }
}

bool CorrectAnswerText::WantsFrames() const {
  for (const Message& message : kMessages)
    if (Running(*message.timer)) return true;
  return false;
}

void CorrectAnswerText::Reflect(engine::Registry& registry) {
  registry.Add<CorrectAnswerText>("CorrectAnswerText")
      .Field("correctanswer", &CorrectAnswerText::correctanswer);
}

}  // namespace game
