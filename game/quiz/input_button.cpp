/*
 * Runs a level from its opening to its clear. Start shows the cleared panel for a level already
 * solved; a matching answer and a spent hint item both end in ClearWith, which updates the shared
 * game state and then saves it. The category whose counter is used comes from `verzioncode` unless
 * a constructor fixed one.
 */
#include "game/quiz/input_button.h"

#include "engine/engine.h"
#include "engine/registry.h"
#include "engine/widgets.h"
#include "game/state/game_state.h"
#include "game/state/save_n_load.h"

namespace game {

// Slot 0 stays an empty string here, which the compare never matches against an empty text.
InputButton::InputButton() {
  answers[1] = kAnswerPlaceholder1;
  answers[2] = kAnswerPlaceholder2;
  answers[3] = kAnswerPlaceholder3;
  for (std::size_t i = 4; i < answers.size(); ++i) answers[i] = kAnswerPlaceholderRest;
}

// Only the address is kept, so the category passed in must outlive this component.
InputButton::InputButton(const Category& fixed) : InputButton() {
  fixedCategory_ = &fixed;
}

InputButton2::InputButton2() : InputButton(kUncodedCategory) {}

const Category& InputButton::category() const {
  return fixedCategory_ ? *fixedCategory_ : CategoryFor(verzioncode);
}

void InputButton::Start() {
  // With a counter of 5, level 4 shows as cleared and level 5 does not; in that case both panels
  // stay as the scene set them.
  if (mylevel < State(engine()).Counter(category())) {
    noclear->SetActive(false);
    clear->SetActive(true);
  }
}

void InputButton::Inputbutton() {
  CheckAnswer(State(engine()), Inputfeildtext->Get<engine::TextInput>()->text());
}

void InputButton::CheckAnswer(GameState& state, std::string_view typed) {
  switch (CheckAnswerText(answers, typed, compare)) {
    case AnswerOutcome::Match:
      ClearWith(state, category());
      break;
    case AnswerOutcome::Wrong:
      // Restarts the message even if it is still running; WrongAnswerCue takes the rise of this
      // timer as its signal.
      state.noanswer = 1.0f;
      break;
    case AnswerOutcome::Nothing:
      break;
  }
}

// The save comes last so that it includes the new progress and the 50 coins.
void InputButton::ClearWith(GameState& state, const Category& levelCategory) {
  state.LevelClear(levelCategory);
  state.PlusMeso(50);
  clear->SetActive(true);
  noclear->SetActive(false);
  audio1->Get<engine::AudioSource>()->Play();
  theSaveNLoad->Save(state);
}

void InputButton::SpendHintAndClear(GameState& state, const Category& levelCategory) {
  // The confirm control sits on a popup that opens only with a hint item in hand, but a
  // second press before it closes must not spend an item that is not there.
  if (state.hint <= 0) return;
  // Taken before the clear, because ClearWith saves: the other order would write the old item
  // count to the save.
  state.hint = WrapSub(state.hint, 1);
  ClearWith(state, levelCategory);
}

void InputButton::HintUse() {
  SpendHintAndClear(State(engine()), category());
}

void InputButton::HintUse34() {
  // Passes code 34 directly, so neither `verzioncode` nor a fixed category has a say in which
  // counter moves.
  SpendHintAndClear(State(engine()), CategoryFor(34));
}

void InputButton::NextScene() {
  engine().LoadSceneAsync(Scenename);
}

// Registers the same base-class members under another type name, so both level types offer the
// same fields and operations.
template <class T>
void InputButton::ReflectAs(engine::Registry& registry, const char* name) {
  auto type = registry.Add<T>(name);
  type.Field("theSaveNLoad", &InputButton::theSaveNLoad)
      .Field("audio1", &InputButton::audio1)
      .Field("noclear", &InputButton::noclear)
      .Field("clear", &InputButton::clear)
      .Field("Inputfeildtext", &InputButton::Inputfeildtext)
      .Field("verzioncode", &InputButton::verzioncode)
      .Field("mylevel", &InputButton::mylevel)
      .Field("Scenename", &InputButton::Scenename);
  for (std::size_t i = 0; i < 16; ++i) {
    // The setter captures `i` by value, so each one keeps its own slot number after the loop moves
    // on.
    type.Field(i == 0 ? "answer" : "answer" + std::to_string(i), engine::FieldKind::Text,
               [i](InputButton& b, const engine::FieldValue& v) {
                 b.answers[i] = std::get<std::string>(v);
                 return std::string();
               });
  }
  type.Op("Inputbutton", &InputButton::Inputbutton)
      .Op("HintUse", &InputButton::HintUse)
      .Op("HintUse34", &InputButton::HintUse34)
      .Op("NextScene", &InputButton::NextScene);
}

void InputButton::Reflect(engine::Registry& registry) {
  ReflectAs<InputButton>(registry, "InputButton");
  ReflectAs<InputButton2>(registry, "InputButton2");
}

}  // namespace game
