// A level: checks the typed answer against its sixteen accepted answers, clears the level on a
// match (progress, coins, clear panel, sound, save), or spends a hint item to clear it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/object.h"
#include "game/quiz/answer_check.h"

namespace engine {
class Registry;
}

namespace game {

class GameState;
class SaveNLoad;
struct Category;

// Slots 1..15 start as strings nobody types, so an unset slot never matches.
inline constexpr const char* kAnswerPlaceholder1 = "qZ7vX2kL9pW4tR8m";
inline constexpr const char* kAnswerPlaceholder2 = "Jh3nB6yT1cV5sD0";
inline constexpr const char* kAnswerPlaceholder3 = "wE8rU2iO4pA6sF9g";
inline constexpr const char* kAnswerPlaceholderRest = "Lk5jH7gF3dS1aQ9z";

class InputButton : public engine::Component {
 public:
  InputButton();

  engine::Object* audio1 = nullptr;
  engine::Object* noclear = nullptr;
  engine::Object* clear = nullptr;
  engine::Object* Inputfeildtext = nullptr;
  std::int32_t verzioncode = 1;
  std::int32_t mylevel = 0;
  std::string Scenename;
  // answers[0] is `answer`, answers[k] is `answerk`.
  std::array<std::string, 16> answers;
  // How the typed text meets the slots: the page builder sets it from the pack's matching;
  // no scene file names it.
  AnswerCompare compare = AnswerCompare::Exact;

  void Start() override;
  void Inputbutton();
  void HintUse();
  void HintUse34();
  void NextScene();

  static void Reflect(engine::Registry& registry);

 protected:
  template <class T>
  static void ReflectAs(engine::Registry& registry, const char* name);
  // A level whose category is fixed, whatever `verzioncode` says.
  explicit InputButton(const Category& fixed);

 private:
  const Category& category() const;
  // The answer `typed`, read once from the field: clears the level on a match, else starts the
  // wrong-answer message. `state` goes on to the clear and from there to the save.
  void CheckAnswer(GameState& state, std::string_view typed);
  void ClearWith(GameState& state, const Category& levelCategory);
  void SpendHintAndClear(GameState& state, const Category& levelCategory);
  SaveNLoad* theSaveNLoad = nullptr;
  const Category* fixedCategory_ = nullptr;
};

// A level of the category with pages that no code selects ("evel"): its levels clear and show
// cleared by that category's counter, whatever `verzioncode` says.
class InputButton2 : public InputButton {
 public:
  InputButton2();
};

}  // namespace game
