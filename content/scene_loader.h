// Builds engine objects from scene files and prefabs through the component registry.
//
// A scene file is {"objects": [object, ...]}; a prefab file is {"prefab": object}. An object is
//   {"name": "Popup", "active": true, "rect": [x, y, width, height],
//    "anchor": {"x": "stretch", "y": "start"},
//    "components": [{"type": "Label", "text": "Hi", ...}, ...], "children": [object, ...]}
// or a prefab instance {"prefab": "tile", "name": "T1", "rect": [...], "slots": {...}}.
// Field values follow the field's kind; object references are paths from the scene root
// ("Canvas/Popup") or, starting with "./", from the enclosing prefab instance ("./Clear");
// component references add ":Type" ("Save:SaveNLoad"). Buttons take "onClick" and text inputs
// "onSubmit": lists of {"call": "path:Type.Operation"}, {"show": "path"} or {"hide": "path"}.
// Any value may be {"slot": "name"}: a typed value that the builder supplies (level texts,
// prices, scene names), so that one prefab serves every level without text templating.
// Each file is validated once into a plan (content/scene_plan.h) that every build of it follows;
// a page builds twenty instances of each prefab.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/diagnostics.h"
#include "content/json_doc.h"
#include "content/scene_plan.h"
#include "engine/binding.h"
#include "engine/object.h"
#include "engine/registry.h"

namespace content {

struct Pack;

// What one scene may hold, counted while it is built, so that no pack (a prefab that holds
// copies of itself, say) can make a scene grow without bound. A page of the built-in pack holds
// about 2,000 objects.
inline constexpr int kMaxPrefabDepth = 8;   // the object depth a prefab may start at
inline constexpr int kMaxObjectDepth = 24;  // objects inside objects, prefabs too
inline constexpr std::size_t kMaxObjectsPerScene = 20'000;  // every object, each prefab's too

// Slot values, looked up here first and then in the enclosing scope.
class SlotScope {
 public:
  explicit SlotScope(const SlotScope* outer = nullptr) : outer_(outer) {}
  void Set(std::string name, SlotValue value) { values_[std::move(name)] = std::move(value); }
  const SlotValue* Find(const std::string& name) const;

 private:
  const SlotScope* outer_;
  std::map<std::string, SlotValue> values_;
};

class SceneLoader {
 public:
  // Plans come from `plans` when given, so that they serve every scene of the pack; else the
  // loader keeps its own.
  SceneLoader(const engine::Registry& registry, const Pack& pack, Diagnostics& diagnostics,
              ScenePlans* plans = nullptr);
  ~SceneLoader();

  // Builds the objects of a scene file under `root`.
  void BuildScene(const JsonValue& scene, engine::Object& root, const SlotScope& slots);
  // Builds a prefab's object under `parent`, named `name`; returns it (nullptr on error).
  engine::Object* Instantiate(const JsonValue& prefab, engine::Object& parent,
                              const std::string& name, const SlotScope& slots);
  // Resolves the references and bindings of everything built so far. False on any error.
  bool Finish();
  // The objects built so far.
  std::size_t objectsBuilt() const { return objectsBuilt_; }

 private:
  struct Context {
    engine::Object* prefabRoot;  // where "./" paths start
    const SlotScope* slots;
    bool inInstance;  // prefabRoot is a prefab instance, named in messages
  };
  // Positions point into the pack's parsed files, which outlive every loader.
  struct PendingField {
    engine::Component* component;
    const engine::FieldInfo* field;
    std::string path;
    Context context;
    const Position* where;
  };
  struct BindingText {
    engine::Binding::Verb verb;
    std::string target;  // with slots already filled in
    const Position* where;
  };
  // References wait until the whole scene exists; slot scopes do not live that long, so what
  // waits holds values, never a scope.
  struct PendingBindings {
    engine::Component* component;  // a Button or a TextInput
    std::vector<BindingText> bindings;
    Context context;
  };

  // Every build follows a plan; what the plan leaves to it is what the slots fill.
  void BuildObject(const ObjectPlan& plan, engine::Object& parent, const Context& outer,
                   const std::string* nameOverride = nullptr);
  // False, with the message, when one more object would pass a limit of the scene.
  bool WithinLimits(const JsonValue& json, const Context& context);
  bool NameIsFree(const std::string& name, const engine::Object& parent, const Position& where,
                  const Context& context);
  void FillSlots(const ObjectPlan& plan, const Context& outer, SlotScope& slots);
  void SetActive(const Planned<bool>& active, engine::Object& object, const Context& context);
  void SetRect(const RectPlan& rect, engine::Object& object, const Context& context);
  // Sets the anchor, once the rect is set: an axis that sticks to the parent's edges needs the
  // rect inside the parent on that axis.
  void SetAnchor(const AnchorPlan& anchor, engine::Object& object, const Context& context);
  void BuildBody(const BodyPlan& body, engine::Object& object, const Context& context);
  void BuildComponent(const ComponentPlan& plan, engine::Object& object, const Context& context);
  void SetField(const MemberPlan& member, engine::Component& component, const Context& context);
  void AddBindings(const BindingsPlan& plan, engine::Component& component, const Context& context);
  // Sets a value already of the field's kind; references wait for Finish.
  void Assign(engine::Component& component, const engine::FieldInfo& field,
              const engine::FieldValue& value, const Position& where, const Context& context);
  // The planned value: its constant, or its slot's value made a T by `fromSlot`; nothing, after
  // the message, when the file writes it wrongly or no slot of its name is filled.
  template <class T, class FromSlot>
  std::optional<T> Take(const Planned<T>& planned, const Context& context, FromSlot fromSlot);
  engine::Object* FindObject(std::string_view path, const Context& context) const;
  void Error(const Position& where, const Context& context, std::string message);
  void Report(const Problem& problem, const Context& context);

  const engine::Registry& registry_;
  Planner planner_;
  Diagnostics& d_;
  // A page leaves about a thousand of each; deques grow without copying them into ever larger
  // blocks.
  std::deque<PendingField> pendingFields_;
  std::deque<PendingBindings> pendingBindings_;
  int depth_ = 0;  // object nesting, to stop a prefab that contains itself
  std::size_t objectsBuilt_ = 0;
  std::unique_ptr<ScenePlans> ownPlans_;  // when none are given
  ScenePlans& plans_;
  // Past a limit: one line says which, and nothing more of the scene is built, so that a prefab
  // that holds copies of itself costs one line, not thousands.
  bool stopped_ = false;
};

}  // namespace content
