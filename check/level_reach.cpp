#include "check/level_reach.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "check/scene_places.h"
#include "engine/engine.h"
#include "engine/registry.h"
#include "engine/widgets.h"
#include "frontend/canvas/scene_view.h"
#include "game/quiz/input_button.h"

namespace check {
namespace {

// The operations that act on a level, of either answer component: the level of the category
// that no code selects has a type of its own.
constexpr std::string_view kActing[] = {"Inputbutton", "HintUse", "HintUse34"};

bool IsAnswerComponent(const engine::TypeInfo& type) {
  return type.type == typeid(game::InputButton) || type.type == typeid(game::InputButton2);
}

const std::vector<engine::Binding>* BindingsOf(const engine::Object& o) {
  if (auto* button = o.Get<engine::Button>()) return &button->onClick;
  if (auto* input = o.Get<engine::TextInput>()) return &input->onSubmit;
  return nullptr;
}

// "Type.Operation" of a call.
std::string CallName(const engine::Binding& b) {
  return b.type->name + "." + b.operation;
}

// The call of the three that the control makes, or "".
std::string ActingCall(const engine::Object& o) {
  if (const auto* bindings = BindingsOf(o))
    for (const auto& b : *bindings)
      if (b.verb == engine::Binding::Verb::Call && IsAnswerComponent(*b.type) &&
          std::find(std::begin(kActing), std::end(kActing), b.operation) != std::end(kActing))
        return CallName(b);
  return {};
}

// Whether `o` lies in a part of `level` that is hidden now.
bool InHiddenPart(const engine::Object& o, const engine::Object& level) {
  for (const engine::Object* p = &o; p && p != &level; p = p->parent())
    if (!p->activeSelf()) return true;
  return false;
}

// Whether the control may reveal a hidden part of the level that holds an acting control.
std::string Reveals(const engine::Object& control, engine::Object& level,
                    const std::vector<engine::Object*>& hiddenActing) {
  const auto* bindings = BindingsOf(control);
  if (!bindings || hiddenActing.empty()) return {};
  for (const auto& b : *bindings) {
    if (b.verb == engine::Binding::Verb::Show) {
      for (const engine::Object* acting : hiddenActing)
        if (acting->IsWithin(*b.target))
          return "shows " + b.target->Path() + ", where " + ActingCall(*acting) + " is called";
    }
    if (b.verb == engine::Binding::Verb::Call && b.target == &level)
      return "calls " + CallName(b) +
             " on the level, which may open the level's popups (one of them calls " +
             ActingCall(*hiddenActing.front()) + ")";
  }
  return {};
}

}  // namespace

void CheckClearedLevels(const content::GameContent& content, engine::Engine& scratch,
                        content::Diagnostics& diagnostics) {
  if (!content.pack().Prefab("level")) return;
  const PlaceOf place = PagePlaces(content.pack());
  std::set<std::string> warned;
  for (const auto& category : content.pack().categories) {
    engine::Object root(scratch, "", nullptr);
    content::Diagnostics ignored;  // the pack's own check reports what does not build
    if (!content.BuildScene(category.prefix, root, ignored)) continue;
    for (engine::Object* levelObject : AllUnder(root)) {
      auto* level = levelObject->Get<game::InputButton>();
      if (!level || !level->clear) continue;
      // The level as the player sees it once solved.
      levelObject->SetActive(true);
      if (level->noclear) level->noclear->SetActive(false);
      level->clear->SetActive(true);
      const std::vector<engine::Object*> inside = AllUnder(*levelObject);
      std::vector<engine::Object*> hiddenActing;
      for (engine::Object* o : inside)
        if (!ActingCall(*o).empty() && InHiddenPart(*o, *levelObject)) hiddenActing.push_back(o);
      std::vector<engine::Object*> visible = frontend::canvas::VisibleUnder(root);
      for (engine::Object* o : inside) {
        if (!frontend::canvas::IsControl(*o) || !frontend::canvas::Uncovered(visible, *o)) continue;
        std::string why = ActingCall(*o);
        if (!why.empty())
          why = "calls " + why;
        else
          why = Reveals(*o, *levelObject, hiddenActing);
        if (why.empty()) continue;
        std::string path = o->Path().substr(levelObject->Path().size() + 1);
        content::Position where = place(*o);
        std::string key = where.file + ":" + std::to_string(where.line) + ":" + path;
        if (!warned.insert(key).second) continue;
        diagnostics.Warning(where, "\"" + path + "\" " + why +
                                       " and stays in the player's reach once the level shows \"" +
                                       level->clear->name() + "\"; hide it under \"" +
                                       (level->noclear ? level->noclear->name() : "NoClear") +
                                       "\" or let the clear panel cover it");
      }
      levelObject->SetActive(false);
    }
  }
}

}  // namespace check
