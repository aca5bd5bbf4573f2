/*
 * Turns the parsed JSON of scenes and prefabs into plans, converting constants and recording each
 * mistake as a Problem with its place instead of stopping the whole pass. Control runs from Scene
 * or Prefab into Object, which goes to PlanInstance for an entry with "prefab" and to Body for a
 * plain one; Body plans components through Component and Members, and children through Object
 * again. An instance keeps only a pointer to its prefab's body, which is planned separately
 * through ScenePlans::Body. Plans hold addresses of JSON values, keys and positions, so the parsed
 * files must neither move nor go away while a plan is in use. ScenePlans keeps finished plans by
 * those addresses, behind one mutex.
 */
#include "content/scene_plan.h"

#include <cstdint>

#include "content/pack.h"
#include "engine/color.h"

namespace content {
namespace {

using Kind = JsonValue::Kind;

// Quotes inside the text are not escaped, so the result suits messages, not JSON.
std::string Quoted(std::string_view s) {
  return "\"" + std::string(s) + "\"";
}

// The cases follow the order of SlotValue's alternatives (int32, float, bool, string); a change to
// that order must be made here too.
std::string SlotTypeName(const SlotValue& v) {
  switch (v.index()) {
    case 0:
      return "an integer";
    case 1:
      return "a number";
    case 2:
      return "a boolean";
    default:
      return "a string";
  }
}

// Keeps the address of `json.where`, so `json` has to be a value inside a parsed file, not a
// temporary copy.
Problem At(const JsonValue& json, std::string message) {
  return {&json.where, std::move(message)};
}

// Integers are 32 bits in the game, whatever JSON allows.
std::optional<std::int32_t> Int32Of(const JsonValue& json) {
  // 2147483647 passes and 2147483648 gives nothing; after this check the cast below cannot change
  // the number.
  if (json.kind != Kind::Int || json.integerOverflow || json.integer < INT32_MIN ||
      json.integer > INT32_MAX)
    return std::nullopt;
  return static_cast<std::int32_t>(json.integer);
}

// A value with its slot read, if it is one; its constant is left to the caller.
template <class T>
Planned<T> Written(const JsonValue& json) {
  Planned<T> planned;
  planned.json = &json;
  const JsonValue* name = json.kind == Kind::Object ? json.Member("slot") : nullptr;
  // An object without "slot" also returns here, looking like a constant, so that the caller
  // refuses it in words that fit its own key.
  if (!name) return planned;
  // {"slot": "hp"} is a slot, while {"slot": "hp", "x": 1} has two members and becomes a problem
  // rather than losing the second one.
  if (name->kind != Kind::String || json.members.size() != 1)
    planned.problem = At(json, "a slot is written {\"slot\": \"name\"}");
  else
    planned.slot = name;
  return planned;
}

// True right after Written means that the caller still has to convert the JSON, not that
// `constant` is filled.
template <class T>
bool IsConstant(const Planned<T>& planned) {
  return !planned.slot && !planned.problem;
}

Planned<bool> Active(const JsonValue& json) {
  Planned<bool> active = Written<bool>(json);
  if (!IsConstant(active)) return active;
  if (json.kind == Kind::Bool)
    active.constant = json.boolean;
  else
    active.problem = At(json, std::string(kActiveIsBool));
  return active;
}

// Records no problem for a rect of the wrong shape: too few items is the sign. [0, {"slot": "y"},
// "a", 5] stops at "a" and leaves two items; five numbers leave none. A badly written slot still
// counts as an item and carries its own problem.
RectPlan Rect(const JsonValue& json) {
  RectPlan rect;
  rect.json = &json;
  if (json.kind != Kind::Array || json.items.size() != 4) return rect;
  for (const JsonValue& item : json.items) {
    Planned<float> value = Written<float>(item);
    if (IsConstant(value)) {
      if (item.kind == Kind::Int)
        value.constant = static_cast<float>(item.integer);
      else if (item.kind == Kind::Float)
        value.constant = static_cast<float>(item.number);
      else
        break;
    }
    rect.items.push_back(std::move(value));
  }
  return rect;
}

constexpr const char* kSticks = "\"start\", \"center\", \"end\" or \"stretch\"";

// Each axis is judged alone, so a mistake in one leaves the other in force. With {"x": "end", "y":
// "top", "z": 1}, x becomes End, y keeps its default with a problem at its value, and z gets a
// problem at its key. Slots are not taken here: an object as an axis value is refused like any
// other non-string.
AnchorPlan Anchor(const JsonValue& json) {
  AnchorPlan plan;
  plan.json = &json;
  if (json.kind != Kind::Object) {
    plan.problems.push_back(At(json, std::string("\"anchor\" is {\"x\": ..., \"y\": ...}, each ") +
                                         kSticks + "; an axis left out stays \"center\""));
    return plan;
  }
  for (std::size_t i = 0; i < json.members.size(); ++i) {
    const auto& [axis, value] = json.members[i];
    if (axis != "x" && axis != "y") {
      // Points at the key, not the value; `keyPositions` is indexed in step with `members`.
      plan.problems.push_back({&json.keyPositions[i],
                               "unknown key " + Quoted(axis) + " in an anchor; expected x or y"});
      continue;
    }
    using engine::Stick;
    const std::string* name = value.kind == Kind::String ? &value.string : nullptr;
    std::optional<Stick> stick = !name                ? std::nullopt
                                 : *name == "start"   ? std::optional(Stick::Start)
                                 : *name == "center"  ? std::optional(Stick::Center)
                                 : *name == "end"     ? std::optional(Stick::End)
                                 : *name == "stretch" ? std::optional(Stick::Stretch)
                                                      : std::nullopt;
    // Covers both a value that is no string and a string that is no known word; the message quotes
    // the word or else names the kind.
    if (!stick) {
      plan.problems.push_back(At(value, "anchor " + Quoted(axis) + " is " +
                                            (name ? Quoted(*name) : std::string(value.KindName())) +
                                            "; expected " + kSticks));
      continue;
    }
    (axis == "x" ? plan.anchor.x : plan.anchor.y) = *stick;
    // Set only once the word is accepted, so a null place means the axis was left out or refused.
    plan.where[axis == "x" ? 0 : 1] = &value.where;
  }
  return plan;
}

// The slot's eventual user is not known here, so the value keeps the kind it is written in;
// ConvertField later checks it against a field. The value may itself be a slot, which is passed on
// unfilled. An integer outside 32 bits matches none of the branches and ends in the problem.
Planned<SlotValue> SlotValueOf(const JsonValue& json) {
  Planned<SlotValue> value = Written<SlotValue>(json);
  if (!IsConstant(value)) return value;
  if (json.kind == Kind::String)
    value.constant = json.string;
  else if (std::optional<std::int32_t> n = Int32Of(json))
    value.constant = *n;
  else if (json.kind == Kind::Float)
    value.constant = static_cast<float>(json.number);
  else if (json.kind == Kind::Bool)
    value.constant = json.boolean;
  else
    value.problem = At(json, "a slot value is a string, a number or a boolean");
  return value;
}

Planned<engine::FieldValue> FieldValueOf(const engine::FieldInfo& field,
                                         const engine::TypeInfo& type, const JsonValue& json) {
  Planned<engine::FieldValue> value = Written<engine::FieldValue>(json);
  if (!IsConstant(value)) return value;
  std::string got;
  // With no slot value, ConvertField reads `json`, and fills `got` only when it returns nothing.
  if (std::optional<engine::FieldValue> v = ConvertField(field, nullptr, &json, got))
    value.constant = std::move(*v);
  else
    value.problem = At(json, WrongKind(field, type, got));
  return value;
}

// The key counts only on its own type: "onClick" on a TextInput is looked up as an ordinary field.
bool TakesBindings(std::string_view type, std::string_view key) {
  return (key == "onClick" && type == "Button") || (key == "onSubmit" && type == "TextInput");
}

// The members of an object entry that the loader reads, each the first of its name, found in
// one pass; `unknown(i)` hears of every other member.
struct ObjectKeys {
  const JsonValue* name = nullptr;
  const JsonValue* active = nullptr;
  const JsonValue* rect = nullptr;
  const JsonValue* anchor = nullptr;
  const JsonValue* components = nullptr;
  const JsonValue* children = nullptr;
  const JsonValue* prefab = nullptr;
  const JsonValue* slots = nullptr;
};

// The found values point into `json`. `unknown` receives an index rather than the member, so that
// it can reach both the key's text and its position.
template <class Unknown>
ObjectKeys KeysOf(const JsonValue& json, Unknown unknown) {
  ObjectKeys keys;
  for (std::size_t i = 0; i < json.members.size(); ++i) {
    const std::string_view key = json.members[i].first;
    const JsonValue* value = &json.members[i].second;
    const JsonValue** slot = key == "name"         ? &keys.name
                             : key == "active"     ? &keys.active
                             : key == "rect"       ? &keys.rect
                             : key == "anchor"     ? &keys.anchor
                             : key == "components" ? &keys.components
                             : key == "children"   ? &keys.children
                             : key == "prefab"     ? &keys.prefab
                             : key == "slots"      ? &keys.slots
                                                   : nullptr;
    // Three outcomes: a key not read here is reported, the first of a name is stored, and a repeat
    // is dropped without a word. Two "name" members "a" and "b" leave "a".
    if (!slot)
      unknown(i);
    else if (!*slot)
      *slot = value;
  }
  return keys;
}

constexpr const char* kPrefabFile = "a prefab file holds exactly {\"prefab\": {...object...}}";

}  // namespace

std::string UnknownType(std::string_view name) {
  return "unknown component type " + Quoted(name);
}

std::string WrongKind(const engine::FieldInfo& field, const engine::TypeInfo& type,
                      const std::string& got) {
  return "field " + Quoted(field.name) + " of " + type.name + " takes " +
         std::string(engine::KindName(field.kind)) + ", not " + got;
}

// A binding's call is written path:Type.Operation, so a colon inside a name would blur where the
// path ends. An empty name passes here; Object refuses it before asking.
std::optional<std::string> NameProblem(const std::string& name) {
  if (name.find_first_of("/:") == std::string::npos) return std::nullopt;
  return "object name " + Quoted(name) + " may not contain \"/\" or \":\"";
}

// `raw` is read only when `fromSlot` is null, and must then not be null. Integers widen to a float
// field, but a float is never cut down to an integer one. Each `break` leads to the shared ending
// that names the kind found.
std::optional<engine::FieldValue> ConvertField(const engine::FieldInfo& field,
                                               const SlotValue* fromSlot, const JsonValue* raw,
                                               std::string& got) {
  using FK = engine::FieldKind;
  switch (field.kind) {
    case FK::Int:
      if (fromSlot && std::holds_alternative<std::int32_t>(*fromSlot))
        return std::get<std::int32_t>(*fromSlot);
      if (!fromSlot && raw->kind == Kind::Int) {
        // An integer of the wrong size has the right kind, so it needs its own words; the shared
        // ending would only name that kind.
        if (std::optional<std::int32_t> n = Int32Of(*raw)) return *n;
        got = "a number outside the 32-bit range";
        return std::nullopt;
      }
      break;
    case FK::Float:
      if (fromSlot && std::holds_alternative<float>(*fromSlot)) return std::get<float>(*fromSlot);
      if (fromSlot && std::holds_alternative<std::int32_t>(*fromSlot))
        return static_cast<float>(std::get<std::int32_t>(*fromSlot));
      if (!fromSlot && raw->kind == Kind::Int) return static_cast<float>(raw->integer);
      if (!fromSlot && raw->kind == Kind::Float) return static_cast<float>(raw->number);
      break;
    case FK::Bool:
      if (fromSlot && std::holds_alternative<bool>(*fromSlot)) return std::get<bool>(*fromSlot);
      if (!fromSlot && raw->kind == Kind::Bool) return raw->boolean;
      break;
    case FK::Text:
    case FK::Rgba:
    case FK::Object:
    case FK::Component: {
      // Texts, colours and references are all written as strings.
      const std::string* text = fromSlot                    ? std::get_if<std::string>(fromSlot)
                                : raw->kind == Kind::String ? &raw->string
                                                            : nullptr;
      if (!text) break;
      // References to objects and components stay as plain text here; only the kind is checked,
      // not whether the target exists.
      if (field.kind != FK::Rgba) return engine::FieldValue(*text);
      // The alternative is named outright, so that a colour is held as an unsigned number instead
      // of leaving the choice among numeric kinds to conversion.
      if (std::optional<engine::Color> color = engine::ParseHexColor(*text))
        return engine::FieldValue(std::in_place_type<std::uint32_t>, *color);
      // The text itself is quoted, since saying that a string was found would not tell what is
      // wrong with it.
      got = Quoted(*text);
      return std::nullopt;
    }
  }
  got = fromSlot ? SlotTypeName(*fromSlot) : std::string(raw->KindName());
  return std::nullopt;
}

ScenePlan Planner::Scene(const JsonValue& file) const {
  ScenePlan plan;
  if (file.kind != Kind::Object) {
    plan.problems.push_back(At(file, "a scene file holds an object {\"objects\": [...]}"));
    return plan;
  }
  // Unknown keys do not stop the plan: the objects below are still planned, so one pass gathers
  // both kinds of mistake.
  for (std::size_t i = 0; i < file.members.size(); ++i)
    if (file.members[i].first != "objects")
      plan.problems.push_back(
          {&file.keyPositions[i],
           "unknown key " + Quoted(file.members[i].first) + " in a scene; expected \"objects\""});
  const JsonValue* objects = file.Member("objects");
  if (!objects || objects->kind != Kind::Array) {
    plan.problems.push_back(At(file, "a scene needs \"objects\": [...]"));
    return plan;
  }
  // Every entry gives a plan, even a wrong one, so the plans stay in step with the file's order.
  for (const JsonValue& object : objects->items) plan.objects.push_back(Object(object));
  return plan;
}

PrefabPlan Planner::Prefab(const JsonValue& file) const {
  const JsonValue* body = file.kind == Kind::Object ? file.Member("prefab") : nullptr;
  // A second key beside "prefab" refuses the file. A body that is not an object gets past this and
  // is reported by Object, which also lets the body be an instance of another prefab.
  if (!body || file.members.size() != 1) return {At(file, kPrefabFile), {}};
  return {std::nullopt, Object(*body)};
}

ObjectPlan Planner::Object(const JsonValue& json) const {
  ObjectPlan plan;
  plan.json = &json;
  if (json.kind != Kind::Object) {
    plan.problems.push_back(At(json, "an object is written {\"name\": \"...\", ...}, not " +
                                         std::string(json.KindName())));
    return plan;
  }
  plan.isObject = true;
  // This is the one pass that reports unknown keys; PlanInstance and Body scan the same entry with
  // an empty callback, so each is reported once.
  const ObjectKeys keys = KeysOf(json, [&](std::size_t i) {
    plan.problems.push_back(
        {&json.keyPositions[i],
         "unknown key " + Quoted(json.members[i].first) +
             " in an object; expected name, active, rect, anchor, components, children, prefab "
             "or slots"});
  });
  plan.name = keys.name;
  plan.nameWhere = keys.name ? &keys.name->where : &json.where;
  // A bad name is noted and planning goes on, because a builder may supply a name of its own. The
  // empty string counts as missing.
  if (!keys.name || keys.name->kind != Kind::String || keys.name->string.empty())
    plan.nameProblem = Problem{plan.nameWhere, "every object needs a \"name\" string"};
  else if (std::optional<std::string> why = NameProblem(keys.name->string))
    plan.nameProblem = Problem{plan.nameWhere, std::move(*why)};
  // An instance never reaches Body, so its `own` holds just what PlanInstance copies from the
  // entry.
  if (keys.prefab) {
    plan.prefab = keys.prefab;
    PlanInstance(json, plan);
    return plan;
  }
  // The misplaced slots are reported, and the object is still planned in full.
  if (keys.slots) plan.slotsProblem = At(*keys.slots, "\"slots\" belongs to prefab instances only");
  plan.own = Body(json);
  return plan;
}

// Expects `plan.prefab` to be set. Each failure about the prefab returns early, leaving
// `prefabBody` null and the entry's slots, overrides and children unplanned.
void Planner::PlanInstance(const JsonValue& json, ObjectPlan& plan) const {
  const JsonValue& name = *plan.prefab;
  // The pack is asked only when the value is a string; the kind is tested again below so that a
  // non-string and an unknown name get different messages.
  const JsonValue* file = name.kind == Kind::String ? pack_.Prefab(name.string) : nullptr;
  if (name.kind != Kind::String) {
    plan.prefabProblem = At(name, "\"prefab\" names a file of prefabs/, as a string");
    return;
  }
  if (!file) {
    plan.prefabProblem = At(name, "no prefab " + Quoted(name.string) +
                                      "; expected a file prefabs/" + name.string + ".json");
    return;
  }
  const JsonValue* body = file->kind == Kind::Object ? file->Member("prefab") : nullptr;
  if (!body || body->kind != Kind::Object) {
    // The problem points into the prefab's own file, where the mistake is, not at the instance
    // that names it.
    plan.prefabProblem = At(*file, kPrefabFile);
    return;
  }
  // Only the address is kept. Not descending into the body here keeps planning finite even if
  // prefabs name each other in a circle.
  plan.prefabBody = body;
  // The entry's own keys: an instance's components are the prefab's alone.
  const ObjectKeys keys = KeysOf(json, [](std::size_t) {});
  // Each slot plan stores the address of the member's key, so the loop must bind to the members by
  // reference; a copied pair would leave it dangling.
  if (const JsonValue* slots = keys.slots) {
    if (slots->kind != Kind::Object)
      plan.slotsProblem = At(*slots, "\"slots\" is an object of names and values");
    else
      for (const auto& [slotName, value] : slots->members)
        plan.slots.push_back({&slotName, SlotValueOf(value)});
  }
  // Each override is planned only if the entry writes it; otherwise its `json` stays null, which
  // leaves the prefab's own value standing.
  if (keys.active) plan.own.active = Active(*keys.active);
  if (keys.rect) plan.own.rect = Rect(*keys.rect);
  if (keys.anchor) plan.own.anchor = Anchor(*keys.anchor);
  if (const JsonValue* children = keys.children) {
    if (children->kind != Kind::Array)
      plan.own.childrenProblem = At(*children, "\"children\" is an array of objects");
    else
      for (const JsonValue& child : children->items) plan.own.children.push_back(Object(child));
  }
}

// Reads five of the keys and passes over "name", "prefab", "slots" and unknown ones without a
// report. "components" and "children" are checked separately, so a bad one does not hide the
// other.
BodyPlan Planner::Body(const JsonValue& object) const {
  BodyPlan body;
  const ObjectKeys keys = KeysOf(object, [](std::size_t) {});
  if (keys.active) body.active = Active(*keys.active);
  if (keys.rect) body.rect = Rect(*keys.rect);
  if (keys.anchor) body.anchor = Anchor(*keys.anchor);
  if (const JsonValue* components = keys.components) {
    if (components->kind != Kind::Array)
      body.componentsProblem = At(*components, "\"components\" is an array of {\"type\": ...}");
    else
      for (const JsonValue& c : components->items) body.components.push_back(Component(c));
  }
  if (const JsonValue* children = keys.children) {
    if (children->kind != Kind::Array)
      body.childrenProblem = At(*children, "\"children\" is an array of objects");
    else
      for (const JsonValue& child : children->items) body.children.push_back(Object(child));
  }
  return body;
}

ComponentPlan Planner::Component(const JsonValue& json) const {
  ComponentPlan plan;
  plan.json = &json;
  if (json.kind != Kind::Object) {
    plan.type.problem = At(json, "a component is written {\"type\": \"Name\", field: value, ...}");
    return plan;
  }
  const JsonValue* typeJson = json.Member("type");
  if (!typeJson) {
    plan.type.problem = At(json, "a component needs \"type\"");
    return plan;
  }
  plan.type = Written<const engine::TypeInfo*>(*typeJson);
  // A type from a slot leaves `members` empty: fields can be checked only against a known type. A
  // badly written slot stops here as well.
  if (!IsConstant(plan.type)) return plan;
  if (typeJson->kind != Kind::String) {
    plan.type.problem = At(*typeJson, std::string(kTypeIsAName));
    return plan;
  }
  const engine::TypeInfo* type = registry_.Find(typeJson->string);
  if (!type) {
    plan.type.problem = At(*typeJson, UnknownType(typeJson->string));
    return plan;
  }
  // The plan keeps the registry's own pointer, so the type's description must outlive the plan.
  plan.type.constant = type;
  plan.members = Members(json, *type);
  return plan;
}

std::vector<MemberPlan> Planner::Members(const JsonValue& component,
                                         const engine::TypeInfo& type) const {
  std::vector<MemberPlan> members;
  for (std::size_t i = 0; i < component.members.size(); ++i) {
    const JsonMember& member = component.members[i];
    const std::string& key = member.first;
    if (key == "type") continue;
    // The entry is added before any check, so a refused key also leaves a plan, in file order. The
    // reference holds until the next emplace_back, which comes only in the next round.
    MemberPlan& plan = members.emplace_back();
    // Has to come before the field lookup: a bindings key is not sought among the type's fields,
    // and could otherwise be refused as unknown.
    if (TakesBindings(type.name, key)) {
      plan.bindings = Bindings(member);
      continue;
    }
    plan.field = type.Field(key);
    if (!plan.field) {
      // Lists what would have been accepted: a type with fields a and b gives "a, b". The binding
      // keys are added by hand because they are not taken from `type.fields`.
      std::string expected;
      for (auto& f : type.fields) expected += (expected.empty() ? "" : ", ") + f.name;
      if (type.name == "Button")
        expected += (expected.empty() ? "" : ", ") + std::string("onClick");
      if (type.name == "TextInput") expected += ", onSubmit";
      plan.problem =
          Problem{&component.keyPositions[i],
                  "component " + type.name + " has no field " + Quoted(key) +
                      (expected.empty() ? "; it has no fields" : "; expected one of " + expected)};
      continue;
    }
    plan.value = FieldValueOf(*plan.field, type, member.second);
  }
  return members;
}

// A wrong entry leaves its problem in its own place and the rest of the list is still read.
BindingsPlan Planner::Bindings(const JsonMember& member) const {
  BindingsPlan plan;
  const JsonValue& list = member.second;
  if (list.kind != Kind::Array) {
    plan.problem = At(list, Quoted(member.first) + " is an array of bindings");
    return plan;
  }
  using Verb = engine::Binding::Verb;
  for (const JsonValue& entry : list.items) {
    BindingPlan& binding = plan.bindings.emplace_back();
    if (entry.kind != Kind::Object || entry.members.size() != 1) {
      binding.problem = At(entry,
                           "a binding is {\"call\": \"path:Type.Operation\"}, {\"show\": \"path\"} "
                           "or {\"hide\": \"path\"}");
      continue;
    }
    // The size check above guarantees this first member; without it, an empty object would be read
    // past its end.
    const auto& [verb, target] = entry.members[0];
    if (verb != "call" && verb != "show" && verb != "hide") {
      binding.problem = Problem{&entry.keyPositions[0], "unknown binding " + Quoted(verb) +
                                                            "; expected call, show or hide"};
      continue;
    }
    binding.verb = verb == "call" ? Verb::Call : verb == "show" ? Verb::Show : Verb::Hide;
    binding.target = Written<std::string>(target);
    // A slot or a badly written one is finished here. A written path is checked only for being a
    // string, and is stored whole, without splitting a call at its colon.
    if (!IsConstant(binding.target)) continue;
    if (target.kind == Kind::String)
      binding.target.constant = target.string;
    else
      binding.target.problem = At(target, std::string(kTargetIsAPath));
  }
  return plan;
}

// The returned reference stays good after the lock is released, because both map types keep an
// element in place when others are added, and nothing here erases any. `make` runs with the mutex
// held and so must not call back into the same ScenePlans, which would lock it twice. If `make`
// throws, nothing is stored and the next call tries again.
template <class Map, class Make>
const typename Map::mapped_type& ScenePlans::Kept(Map& map, const typename Map::key_type& key,
                                                  Make make) {
  // Plans are made under the lock, which costs little: each is made once.
  std::lock_guard lock(mutex_);
  auto it = map.find(key);
  if (it == map.end()) it = map.emplace(key, make()).first;
  return it->second;
}

// The planner is used only when the plan is not there yet; later calls get the kept plan whichever
// planner they pass.
const ScenePlan& ScenePlans::Scene(const JsonValue& file, const Planner& planner) {
  return Kept(scenes_, &file, [&] { return planner.Scene(file); });
}

const PrefabPlan& ScenePlans::Prefab(const JsonValue& file, const Planner& planner) {
  return Kept(prefabs_, &file, [&] { return planner.Prefab(file); });
}

const BodyPlan& ScenePlans::Body(const JsonValue& object, const Planner& planner) {
  return Kept(bodies_, &object, [&] { return planner.Body(object); });
}

const std::vector<MemberPlan>& ScenePlans::Members(const JsonValue& component,
                                                   const engine::TypeInfo& type,
                                                   const Planner& planner) {
  // The type is part of the key because a slot can give one component entry different types:
  // filled once with Button and once with TextInput, it has two separate lists.
  return Kept(members_, {&component, &type}, [&] { return planner.Members(component, type); });
}

}  // namespace content
