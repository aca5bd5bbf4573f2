// What a scene file or a prefab says, validated once into a plan that every build of it follows
// (content/scene_loader.h builds them): each object's name and what it holds, each component's
// type and fields, every constant already converted to what its user takes, and every mistake
// with its words and its place in the file, which each build reports as its own. Only what a
// slot fills is left to the build. Plans point into the pack's parsed files, which outlive them.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "content/diagnostics.h"
#include "content/json_doc.h"
#include "engine/binding.h"
#include "engine/object.h"
#include "engine/registry.h"

namespace content {

struct Pack;

using SlotValue = std::variant<std::int32_t, float, bool, std::string>;

// A mistake in what a file writes; each build reports it, in the prefab instance it builds.
struct Problem {
  const Position* where;
  std::string message;
};

// A value as a file writes it: a constant, already what its user takes; a slot, {"slot": "name"},
// that each build fills; or a problem, reported when a build comes to the value. With none of
// them (and `json` set), a constant that its user refuses in words of its own.
template <class T>
struct Planned {
  const JsonValue* json = nullptr;  // nullptr: not written
  std::optional<T> constant;
  const JsonValue* slot = nullptr;  // the slot's name
  std::optional<Problem> problem;
};

// "rect": [x, y, width, height]. The items are read up to the first that is no number and no
// slot; fewer than four is a rect written wrongly.
struct RectPlan {
  const JsonValue* json = nullptr;  // nullptr: not written
  std::vector<Planned<float>> items;
};

// "anchor": {"x": "stretch", "y": "start"}: where the object sticks in its parent on each axis,
// "start", "center", "end" or "stretch"; an axis left out stays "center".
struct AnchorPlan {
  const JsonValue* json = nullptr;  // nullptr: not written
  engine::Anchor anchor;
  const Position* where[2] = {nullptr, nullptr};  // of the x and the y written
  std::vector<Problem> problems;
};

struct BindingPlan {
  std::optional<Problem> problem;  // not a binding: nothing else holds
  engine::Binding::Verb verb = engine::Binding::Verb::Call;
  Planned<std::string> target;  // the path, or for a call "path:Type.Operation"
};

// A button's "onClick" or a text input's "onSubmit".
struct BindingsPlan {
  std::optional<Problem> problem;  // not a list: no bindings
  std::vector<BindingPlan> bindings;
};

// One member of a component entry besides its "type".
struct MemberPlan {
  std::optional<Problem> problem;  // a field the type lacks: nothing else holds
  const engine::FieldInfo* field = nullptr;
  Planned<engine::FieldValue> value;
  std::optional<BindingsPlan> bindings;  // instead of a field: the component's bindings
};

struct ComponentPlan {
  const JsonValue* json = nullptr;
  // A problem here (an entry written wrongly, a type unknown) builds nothing.
  Planned<const engine::TypeInfo*> type;
  // When the file names the type. A type that a slot names has members planned for it on first
  // use (ScenePlans::Members).
  std::vector<MemberPlan> members;
};

struct ObjectPlan;

// What an object holds besides its name.
struct BodyPlan {
  Planned<bool> active;
  RectPlan rect;
  AnchorPlan anchor;
  std::optional<Problem> componentsProblem;  // "components" is no list
  std::vector<ComponentPlan> components;
  std::optional<Problem> childrenProblem;  // "children" is no list
  std::vector<ObjectPlan> children;
};

struct SlotPlan {
  const std::string* name;
  Planned<SlotValue> value;
};

// An object entry: a plain object, or an instance of a prefab ("prefab": "name").
struct ObjectPlan {
  const JsonValue* json = nullptr;  // where the limits of a scene are reported
  std::vector<Problem> problems;    // the entry is no object, or has keys the loader does not read
  bool isObject = false;            // else nothing more is read
  const JsonValue* name = nullptr;
  const Position* nameWhere = nullptr;  // the name's place, or the entry's without one
  std::optional<Problem> nameProblem;   // of the name the file writes (a builder may give one)
  const JsonValue* prefab = nullptr;    // an instance's "prefab"
  std::optional<Problem> prefabProblem;
  const JsonValue* prefabBody = nullptr;  // the object of a prefab file
  std::optional<Problem> slotsProblem;
  std::vector<SlotPlan> slots;  // an instance's
  // A plain object's whole body. Of an instance, what wins over the prefab's own (its activity,
  // rect and anchor) and the children it adds to the prefab's.
  BodyPlan own;
};

struct ScenePlan {
  std::vector<Problem> problems;
  std::vector<ObjectPlan> objects;
};

// A prefab file built whole under a name a builder gives (SceneLoader::Instantiate).
struct PrefabPlan {
  std::optional<Problem> problem;  // not a prefab file
  ObjectPlan object;
};

// Words that a constant and a slot's value of the wrong kind share.
inline constexpr std::string_view kActiveIsBool = "\"active\" is true or false";
inline constexpr std::string_view kTypeIsAName =
    "\"type\" is the name of a component type, as a string";
inline constexpr std::string_view kTargetIsAPath = "a binding's target is a path, as a string";
std::string UnknownType(std::string_view name);
std::string WrongKind(const engine::FieldInfo& field, const engine::TypeInfo& type,
                      const std::string& got);
// Why `name` cannot name an object, or nothing.
std::optional<std::string> NameProblem(const std::string& name);

// A value in the field's kind, from a slot's value when there is one, else from `raw`. On a
// mismatch, nothing, and `got` says what the value was instead.
std::optional<engine::FieldValue> ConvertField(const engine::FieldInfo& field,
                                               const SlotValue* fromSlot, const JsonValue* raw,
                                               std::string& got);

// Makes plans of a pack's files, with the registry that names the component types.
class Planner {
 public:
  Planner(const engine::Registry& registry, const Pack& pack) : registry_(registry), pack_(pack) {}

  ScenePlan Scene(const JsonValue& file) const;
  PrefabPlan Prefab(const JsonValue& file) const;
  // A prefab's object as its instances hold it: its name and other keys are the instance's.
  BodyPlan Body(const JsonValue& object) const;
  std::vector<MemberPlan> Members(const JsonValue& component, const engine::TypeInfo& type) const;

 private:
  ObjectPlan Object(const JsonValue& json) const;
  void PlanInstance(const JsonValue& json, ObjectPlan& plan) const;
  ComponentPlan Component(const JsonValue& json) const;
  BindingsPlan Bindings(const JsonMember& member) const;

  const engine::Registry& registry_;
  const Pack& pack_;
};

// The plans of a pack's files, each made on first use and kept, so that they serve every build
// by any loader of the pack with the same registry, on any thread. Keys are the values in the
// pack's parsed files, which outlive their plans.
class ScenePlans {
 public:
  const ScenePlan& Scene(const JsonValue& file, const Planner& planner);
  const PrefabPlan& Prefab(const JsonValue& file, const Planner& planner);
  const BodyPlan& Body(const JsonValue& object, const Planner& planner);
  const std::vector<MemberPlan>& Members(const JsonValue& component, const engine::TypeInfo& type,
                                         const Planner& planner);

 private:
  template <class Map, class Make>
  const typename Map::mapped_type& Kept(Map& map, const typename Map::key_type& key, Make make);

  std::mutex mutex_;
  std::unordered_map<const JsonValue*, ScenePlan> scenes_;
  std::unordered_map<const JsonValue*, PrefabPlan> prefabs_;
  std::unordered_map<const JsonValue*, BodyPlan> bodies_;
  std::map<std::pair<const JsonValue*, const engine::TypeInfo*>, std::vector<MemberPlan>> members_;
};

}  // namespace content
