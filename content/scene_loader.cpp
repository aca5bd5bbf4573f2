#include "content/scene_loader.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>

#include "content/pack.h"
#include "engine/color.h"
#include "engine/widgets.h"

namespace content {
namespace {

using Kind = JsonValue::Kind;

std::string Quoted(std::string_view s) {
  return "\"" + std::string(s) + "\"";
}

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

// The members of an object entry that the loader reads, each the first of its name, found in
// one pass; `unknown(i)` hears of every other member.
struct ObjectKeys {
  const JsonValue* name = nullptr;
  const JsonValue* active = nullptr;
  const JsonValue* rect = nullptr;
  const JsonValue* components = nullptr;
  const JsonValue* children = nullptr;
  const JsonValue* prefab = nullptr;
  const JsonValue* slots = nullptr;
};

template <class Unknown>
ObjectKeys KeysOf(const JsonValue& json, Unknown unknown) {
  ObjectKeys keys;
  for (std::size_t i = 0; i < json.members.size(); ++i) {
    const std::string_view key = json.members[i].first;
    const JsonValue* value = &json.members[i].second;
    const JsonValue** slot = key == "name"         ? &keys.name
                             : key == "active"     ? &keys.active
                             : key == "rect"       ? &keys.rect
                             : key == "components" ? &keys.components
                             : key == "children"   ? &keys.children
                             : key == "prefab"     ? &keys.prefab
                             : key == "slots"      ? &keys.slots
                                                   : nullptr;
    if (!slot)
      unknown(i);
    else if (!*slot)
      *slot = value;
  }
  return keys;
}

engine::Object& SceneRootOf(engine::Object& object) {
  engine::Object* at = &object;
  while (at->parent()) at = at->parent();
  return *at;
}

}  // namespace

const SlotValue* SlotScope::Find(const std::string& name) const {
  for (const SlotScope* s = this; s; s = s->outer_) {
    auto it = s->values_.find(name);
    if (it != s->values_.end()) return &it->second;
  }
  return nullptr;
}

SceneLoader::SceneLoader(const engine::Registry& registry, const Pack& pack,
                         Diagnostics& diagnostics, ScenePlans* plans)
    : registry_(registry),
      pack_(pack),
      d_(diagnostics),
      ownPlans_(plans ? nullptr : std::make_unique<ScenePlans>()),
      plans_(plans ? *plans : *ownPlans_) {}

void SceneLoader::Error(const Position& where, const Context& context, std::string message) {
  if (context.inInstance) message = "in " + context.prefabRoot->Path() + ": " + message;
  d_.Error(where, std::move(message));
}

void SceneLoader::BuildScene(const JsonValue& scene, engine::Object& root, const SlotScope& slots) {
  Context context{&root, &slots, false};
  if (scene.kind != Kind::Object) {
    Error(scene.where, context, "a scene file holds an object {\"objects\": [...]}");
    return;
  }
  for (std::size_t i = 0; i < scene.members.size(); ++i)
    if (scene.members[i].first != "objects")
      Error(scene.keyPositions[i], context,
            "unknown key " + Quoted(scene.members[i].first) + " in a scene; expected \"objects\"");
  const JsonValue* objects = scene.Member("objects");
  if (!objects || objects->kind != Kind::Array) {
    Error(scene.where, context, "a scene needs \"objects\": [...]");
    return;
  }
  for (const JsonValue& object : objects->items) BuildObject(object, root, context);
}

engine::Object* SceneLoader::Instantiate(const JsonValue& prefab, engine::Object& parent,
                                         const std::string& name, const SlotScope& slots) {
  Context context{&parent, &slots, false};
  const JsonValue* body = prefab.kind == Kind::Object ? prefab.Member("prefab") : nullptr;
  if (!body || prefab.members.size() != 1) {
    Error(prefab.where, context, "a prefab file holds exactly {\"prefab\": {...object...}}");
    return nullptr;
  }
  std::size_t before = parent.children().size();
  BuildObject(*body, parent, context, &name);
  return parent.children().size() > before ? parent.children().back().get() : nullptr;
}

const SlotValue* SceneLoader::Resolve(const JsonValue& value, const Context& context,
                                      const JsonValue*& json) {
  json = &value;
  const JsonValue* name = value.kind == Kind::Object ? value.Member("slot") : nullptr;
  if (!name) return nullptr;
  json = nullptr;
  if (name->kind != Kind::String || value.members.size() != 1) {
    Error(value.where, context, "a slot is written {\"slot\": \"name\"}");
    return nullptr;
  }
  const SlotValue* found = context.slots ? context.slots->Find(name->string) : nullptr;
  if (!found) Error(name->where, context, "no slot " + Quoted(name->string) + " is filled here");
  return found;
}

namespace {

bool TakesBindings(std::string_view type, std::string_view key) {
  return (key == "onClick" && type == "Button") || (key == "onSubmit" && type == "TextInput");
}

void Place(engine::Object& object, const std::array<float, 4>& rect) {
  object.SetLocalPosition({rect[0], rect[1], 0});
  object.width = rect[2];
  object.height = rect[3];
}

// A value in the field's kind, from the slot's value when there is one, else from `raw`. On a
// mismatch, nothing, and `got` says what the value was instead.
std::optional<engine::FieldValue> Convert(const engine::FieldInfo& field, const SlotValue* fromSlot,
                                          const JsonValue* raw, std::string& got) {
  using FK = engine::FieldKind;
  switch (field.kind) {
    case FK::Int:
      if (fromSlot && std::holds_alternative<std::int32_t>(*fromSlot))
        return std::get<std::int32_t>(*fromSlot);
      if (!fromSlot && raw->kind == Kind::Int) {
        if (!raw->integerOverflow && raw->integer >= INT32_MIN && raw->integer <= INT32_MAX)
          return static_cast<std::int32_t>(raw->integer);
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
      if (field.kind != FK::Rgba) return engine::FieldValue(*text);
      if (std::optional<engine::Color> color = engine::ParseHexColor(*text))
        return engine::FieldValue(std::in_place_type<std::uint32_t>, *color);
      got = Quoted(*text);
      return std::nullopt;
    }
  }
  got = fromSlot ? SlotTypeName(*fromSlot) : std::string(raw->KindName());
  return std::nullopt;
}

}  // namespace

// A plan holds what a prefab's JSON says once and for all: the objects and their names, each
// component's type, each field's setter and its constant values already converted. What depends
// on the instance (a slot, a type named by a slot) and what is written wrongly keeps its JSON
// and is read per instance by the same code that reads a scene file, so that each instance
// reports its mistakes where and as it always has.
struct FieldPlan {
  const JsonMember* member;
  const engine::FieldInfo* field;              // nullptr: a list of bindings, read per instance
  std::optional<engine::FieldValue> constant;  // nothing: a slot, read per instance
};

struct ComponentPlan {
  const JsonValue* json;
  // Nothing when the type comes from a slot or the component has a mistake: then BuildComponent
  // reads the JSON per instance.
  const engine::TypeInfo* type = nullptr;
  std::vector<FieldPlan> fields;  // in file order
};

struct ObjectPlan {
  const JsonValue* json = nullptr;  // the object's entry
  // A child entry that BuildObject reads per instance: a prefab instance, or an entry with a
  // mistake in its keys or its name.
  bool perInstance = false;
  const JsonValue* name = nullptr;  // a child's name, a valid one
  const JsonValue* active = nullptr;
  std::optional<bool> constantActive;
  const JsonValue* rect = nullptr;
  std::optional<std::array<float, 4>> constantRect;
  const JsonValue* components = nullptr;
  std::vector<ComponentPlan> componentPlans;
  const JsonValue* children = nullptr;
  std::vector<ObjectPlan> childPlans;
};

ScenePlans::ScenePlans() = default;
ScenePlans::~ScenePlans() = default;

SceneLoader::~SceneLoader() = default;

bool SceneLoader::WithinLimits(const JsonValue& json, const Context& context) {
  if (stopped_) return false;
  if (objectsBuilt_ >= kMaxObjectsPerScene) {
    stopped_ = true;
    Error(json.where, context,
          "more than " + std::to_string(kMaxObjectsPerScene) +
              " objects in one scene, counting every object of every prefab; does a prefab "
              "contain itself?");
    return false;
  }
  if (depth_ >= kMaxObjectDepth) {
    stopped_ = true;
    Error(json.where, context,
          "objects nest more than " + std::to_string(kMaxObjectDepth) +
              " deep, counting those inside prefabs");
    return false;
  }
  return true;
}

bool SceneLoader::NameIsFree(const std::string& name, const engine::Object& parent,
                             const Position& where, const Context& context) {
  if (!parent.Child(name)) return true;
  Error(where, context,
        "two objects named " + Quoted(name) + " under " +
            (parent.parent() ? Quoted(parent.Path()) : std::string("the scene root")) +
            "; names must be unique within their parent");
  return false;
}

void SceneLoader::BuildObject(const JsonValue& json, engine::Object& parent, const Context& outer,
                              const std::string* nameOverride) {
  if (!WithinLimits(json, outer)) return;
  if (json.kind != Kind::Object) {
    Error(json.where, outer,
          "an object is written {\"name\": \"...\", ...}, not " + std::string(json.KindName()));
    return;
  }
  const ObjectKeys own = KeysOf(json, [&](std::size_t i) {
    Error(json.keyPositions[i], outer,
          "unknown key " + Quoted(json.members[i].first) +
              " in an object; expected name, active, rect, components, children, prefab or slots");
  });

  const JsonValue* nameJson = own.name;
  std::string name;
  if (nameOverride) {
    name = *nameOverride;
  } else if (!nameJson || nameJson->kind != Kind::String || nameJson->string.empty()) {
    Error(nameJson ? nameJson->where : json.where, outer, "every object needs a \"name\" string");
    return;
  } else {
    name = nameJson->string;
  }
  if (name.find('/') != std::string::npos || name.find(':') != std::string::npos) {
    Error(nameJson ? nameJson->where : json.where, outer,
          "object name " + Quoted(name) + " may not contain \"/\" or \":\"");
    return;
  }
  if (!NameIsFree(name, parent, nameJson ? nameJson->where : json.where, outer)) return;

  // A prefab instance: the prefab's object, with this entry's name, rect, activity and slots.
  const JsonValue* body = &json;
  Context context = outer;
  SlotScope instanceSlots(outer.slots);
  if (const JsonValue* prefabName = own.prefab) {
    if (prefabName->kind != Kind::String) {
      Error(prefabName->where, outer, "\"prefab\" names a file of prefabs/, as a string");
      return;
    }
    const JsonValue* prefab = pack_.Prefab(prefabName->string);
    if (!prefab) {
      Error(prefabName->where, outer,
            "no prefab " + Quoted(prefabName->string) + "; expected a file prefabs/" +
                prefabName->string + ".json");
      return;
    }
    body = prefab->kind == Kind::Object ? prefab->Member("prefab") : nullptr;
    if (!body || body->kind != Kind::Object) {
      Error(prefab->where, outer, "a prefab file holds exactly {\"prefab\": {...object...}}");
      return;
    }
    if (depth_ > kMaxPrefabDepth) {
      stopped_ = true;
      Error(prefabName->where, outer,
            "prefabs nest more than " + std::to_string(kMaxPrefabDepth) +
                " deep; does one contain itself?");
      return;
    }
    if (const JsonValue* slots = own.slots) {
      if (slots->kind != Kind::Object) {
        Error(slots->where, outer, "\"slots\" is an object of names and values");
      } else {
        for (auto& [slotName, slotJson] : slots->members) {
          const JsonValue* raw;
          if (const SlotValue* v = Resolve(slotJson, outer, raw)) {
            instanceSlots.Set(slotName, *v);
          } else if (raw && raw->kind == Kind::String) {
            instanceSlots.Set(slotName, raw->string);
          } else if (raw && raw->kind == Kind::Int && !raw->integerOverflow &&
                     raw->integer >= INT32_MIN && raw->integer <= INT32_MAX) {
            instanceSlots.Set(slotName, static_cast<std::int32_t>(raw->integer));
          } else if (raw && raw->kind == Kind::Float) {
            instanceSlots.Set(slotName, static_cast<float>(raw->number));
          } else if (raw && raw->kind == Kind::Bool) {
            instanceSlots.Set(slotName, raw->boolean);
          } else if (raw) {
            Error(raw->where, outer, "a slot value is a string, a number or a boolean");
          }
        }
      }
    }
    context.slots = &instanceSlots;
  } else if (own.slots) {
    Error(own.slots->where, outer, "\"slots\" belongs to prefab instances only");
  }

  engine::Object& object = parent.AddChild(std::move(name));
  ++objectsBuilt_;
  if (body != &json || nameOverride) {
    context.prefabRoot = &object;
    context.inInstance = true;
  }
  // The object (a prefab's, or the scene's own) is read once into a plan that every build of it
  // follows.
  const ObjectPlan& plan = PlanOf(*body);

  // Name, rect and activity of the instance entry win over the prefab's own.
  const ObjectKeys* entry = body != &json ? &own : nullptr;
  if (entry && entry->active)
    SetActive(*entry->active, object, context);
  else
    SetPlannedActive(plan, object, context);
  if (entry && entry->rect)
    SetRect(*entry->rect, object, context);
  else
    SetPlannedRect(plan, object, context);

  ++depth_;
  BuildPlannedContent(plan, object, context);
  // Children written on an instance entry are the scene's additions to the prefab.
  if (const JsonValue* list = entry ? entry->children : nullptr) {
    if (list->kind != Kind::Array)
      Error(list->where, outer, "\"children\" is an array of objects");
    else
      for (const JsonValue& child : list->items) BuildObject(child, object, outer);
  }
  --depth_;
}

void SceneLoader::SetActive(const JsonValue& active, engine::Object& object,
                            const Context& context) {
  const JsonValue* raw;
  const SlotValue* slot = Resolve(active, context, raw);
  if (slot && std::holds_alternative<bool>(*slot))
    object.SetActive(std::get<bool>(*slot));
  else if (!slot && raw && raw->kind == Kind::Bool)
    object.SetActive(raw->boolean);
  else if (slot || raw)
    Error(active.where, context, "\"active\" is true or false");
}

void SceneLoader::SetRect(const JsonValue& rect, engine::Object& object, const Context& context) {
  std::array<float, 4> r = {0, 0, 0, 0};
  bool good = rect.kind == Kind::Array && rect.items.size() == 4;
  for (std::size_t i = 0; good && i < 4; ++i) {
    const JsonValue* raw;
    if (const SlotValue* v = Resolve(rect.items[i], context, raw)) {
      if (auto* n = std::get_if<std::int32_t>(v))
        r[i] = static_cast<float>(*n);
      else if (auto* f = std::get_if<float>(v))
        r[i] = *f;
      else
        good = false;
    } else if (raw && (raw->kind == Kind::Int || raw->kind == Kind::Float)) {
      r[i] = raw->kind == Kind::Int ? static_cast<float>(raw->integer)
                                    : static_cast<float>(raw->number);
    } else {
      good = false;
    }
  }
  if (!good)
    Error(rect.where, context, "\"rect\" is [x, y, width, height] in numbers");
  else
    Place(object, r);
}

const ObjectPlan& SceneLoader::PlanOf(const JsonValue& object) {
  // Plans are made under the lock, which costs little: each object is planned once.
  std::lock_guard lock(plans_.mutex_);
  std::unique_ptr<ObjectPlan>& plan = plans_.plans_[&object];
  if (!plan) {
    plan = std::make_unique<ObjectPlan>();
    PlanContent(object, *plan);
  }
  return *plan;
}

// A child entry with a mistake in its keys or its name, or a prefab instance, is left to
// BuildObject per instance, which says what is wrong there as it always has.
ObjectPlan SceneLoader::PlanChild(const JsonValue& json) {
  ObjectPlan plan;
  plan.json = &json;
  bool clean = json.kind == Kind::Object;
  const ObjectKeys keys = clean ? KeysOf(json, [&](std::size_t) { clean = false; }) : ObjectKeys{};
  const JsonValue* name = keys.name;
  clean = clean && !keys.prefab && !keys.slots && name && name->kind == Kind::String &&
          !name->string.empty() && name->string.find_first_of("/:") == std::string::npos;
  if (!clean) {
    plan.perInstance = true;
    return plan;
  }
  plan.name = name;
  PlanContent(json, plan);
  return plan;
}

// What an object holds besides its name: its activity, rect, components and children.
void SceneLoader::PlanContent(const JsonValue& json, ObjectPlan& plan) {
  const ObjectKeys keys = KeysOf(json, [](std::size_t) {});
  plan.json = &json;
  plan.active = keys.active;
  if (plan.active && plan.active->kind == Kind::Bool) plan.constantActive = plan.active->boolean;
  plan.rect = keys.rect;
  if (const JsonValue* rect = plan.rect;
      rect && rect->kind == Kind::Array && rect->items.size() == 4) {
    std::array<float, 4> r;
    bool constant = true;
    for (std::size_t i = 0; constant && i < 4; ++i) {
      const JsonValue& item = rect->items[i];
      constant = item.kind == Kind::Int || item.kind == Kind::Float;
      r[i] = item.kind == Kind::Int ? static_cast<float>(item.integer)
                                    : static_cast<float>(item.number);
    }
    if (constant) plan.constantRect = r;
  }
  plan.components = keys.components;
  if (plan.components && plan.components->kind == Kind::Array)
    for (const JsonValue& c : plan.components->items)
      plan.componentPlans.push_back(PlanComponent(c));
  plan.children = keys.children;
  if (plan.children && plan.children->kind == Kind::Array)
    for (const JsonValue& child : plan.children->items) plan.childPlans.push_back(PlanChild(child));
}

// A component whose type a slot names, or with a mistake (an unknown type or field, a constant of
// the wrong kind), is left to BuildComponent per instance, which reports it as it always has.
ComponentPlan SceneLoader::PlanComponent(const JsonValue& json) {
  ComponentPlan plan{&json, nullptr, {}};
  const JsonValue* typeJson = json.kind == Kind::Object ? json.Member("type") : nullptr;
  if (!typeJson || typeJson->kind != Kind::String) return plan;
  const engine::TypeInfo* type = registry_.Find(typeJson->string);
  if (!type) return plan;
  for (const JsonMember& member : json.members) {
    if (member.first == "type") continue;
    if (TakesBindings(type->name, member.first)) {
      plan.fields.push_back({&member, nullptr, std::nullopt});
      continue;
    }
    const engine::FieldInfo* field = type->Field(member.first);
    if (!field) return plan;
    const JsonValue& value = member.second;
    if (value.kind == Kind::Object && value.Member("slot")) {
      plan.fields.push_back({&member, field, std::nullopt});
      continue;
    }
    std::string got;
    std::optional<engine::FieldValue> constant = Convert(*field, nullptr, &value, got);
    if (!constant) return plan;
    plan.fields.push_back({&member, field, std::move(constant)});
  }
  plan.type = type;
  return plan;
}

void SceneLoader::BuildPlanned(const ObjectPlan& plan, engine::Object& parent,
                               const Context& context) {
  if (plan.perInstance) {
    BuildObject(*plan.json, parent, context);
    return;
  }
  if (!WithinLimits(*plan.json, context) ||
      !NameIsFree(plan.name->string, parent, plan.name->where, context))
    return;
  engine::Object& object = parent.AddChild(plan.name->string);
  ++objectsBuilt_;
  SetPlannedActive(plan, object, context);
  SetPlannedRect(plan, object, context);
  ++depth_;
  BuildPlannedContent(plan, object, context);
  --depth_;
}

void SceneLoader::SetPlannedActive(const ObjectPlan& plan, engine::Object& object,
                                   const Context& context) {
  if (plan.constantActive)
    object.SetActive(*plan.constantActive);
  else if (plan.active)
    SetActive(*plan.active, object, context);
}

void SceneLoader::SetPlannedRect(const ObjectPlan& plan, engine::Object& object,
                                 const Context& context) {
  if (plan.constantRect)
    Place(object, *plan.constantRect);
  else if (plan.rect)
    SetRect(*plan.rect, object, context);
}

void SceneLoader::BuildPlannedContent(const ObjectPlan& plan, engine::Object& object,
                                      const Context& context) {
  if (plan.components && plan.components->kind != Kind::Array)
    Error(plan.components->where, context, "\"components\" is an array of {\"type\": ...}");
  for (const ComponentPlan& c : plan.componentPlans) BuildPlannedComponent(c, object, context);
  if (plan.children && plan.children->kind != Kind::Array)
    Error(plan.children->where, context, "\"children\" is an array of objects");
  for (const ObjectPlan& child : plan.childPlans) BuildPlanned(child, object, context);
}

void SceneLoader::BuildPlannedComponent(const ComponentPlan& plan, engine::Object& object,
                                        const Context& context) {
  if (!plan.type) {
    BuildComponent(*plan.json, object, context);
    return;
  }
  engine::Component& component = object.AddComponent(registry_.Create(*plan.type), plan.type);
  for (const FieldPlan& f : plan.fields) {
    if (!f.field)
      AddBindings(component, *f.member, context);
    else if (!f.constant)
      SetField(component, *f.field, f.member->second, context);
    else
      Assign(component, *f.field, *f.constant, f.member->second.where, context);
  }
}

void SceneLoader::BuildComponent(const JsonValue& json, engine::Object& object,
                                 const Context& context) {
  if (json.kind != Kind::Object) {
    Error(json.where, context, "a component is written {\"type\": \"Name\", field: value, ...}");
    return;
  }
  const JsonValue* typeJson = json.Member("type");
  const JsonValue* raw = nullptr;
  std::string_view typeName;
  if (!typeJson) {
    Error(json.where, context, "a component needs \"type\"");
    return;
  }
  const SlotValue* fromSlot = Resolve(*typeJson, context, raw);
  if (fromSlot && std::holds_alternative<std::string>(*fromSlot)) {
    typeName = std::get<std::string>(*fromSlot);
  } else if (!fromSlot && raw && raw->kind == Kind::String) {
    typeName = raw->string;
  } else {
    if (fromSlot || raw)
      Error(typeJson->where, context, "\"type\" is the name of a component type, as a string");
    return;
  }
  const engine::TypeInfo* type = registry_.Find(typeName);
  if (!type) {
    Error(typeJson->where, context, "unknown component type " + Quoted(typeName));
    return;
  }
  engine::Component& component = object.AddComponent(registry_.Create(*type), type);
  for (std::size_t i = 0; i < json.members.size(); ++i) {
    const JsonMember& member = json.members[i];
    const std::string& key = member.first;
    if (key == "type") continue;
    if (TakesBindings(typeName, key)) {
      AddBindings(component, member, context);
      continue;
    }
    const engine::FieldInfo* field = type->Field(key);
    if (!field) {
      std::string expected;
      for (auto& f : type->fields) expected += (expected.empty() ? "" : ", ") + f.name;
      if (typeName == "Button") expected += (expected.empty() ? "" : ", ") + std::string("onClick");
      if (typeName == "TextInput") expected += ", onSubmit";
      Error(json.keyPositions[i], context,
            "component " + std::string(typeName) + " has no field " + Quoted(key) +
                (expected.empty() ? "; it has no fields" : "; expected one of " + expected));
      continue;
    }
    SetField(component, *field, member.second, context);
  }
}

void SceneLoader::AddBindings(engine::Component& component, const JsonMember& member,
                              const Context& context) {
  if (member.second.kind != Kind::Array)
    Error(member.second.where, context, Quoted(member.first) + " is an array of bindings");
  else
    pendingBindings_.push_back({&component, ReadBindings(member.second, context), context});
}

void SceneLoader::SetField(engine::Component& component, const engine::FieldInfo& field,
                           const JsonValue& value, const Context& context) {
  const JsonValue* raw;
  const SlotValue* fromSlot = Resolve(value, context, raw);
  if (!fromSlot && !raw) return;  // a broken slot, already reported
  std::string got;
  if (std::optional<engine::FieldValue> v = Convert(field, fromSlot, raw, got))
    Assign(component, field, *v, value.where, context);
  else
    Error(value.where, context,
          "field " + Quoted(field.name) + " of " + component.type()->name + " takes " +
              std::string(engine::KindName(field.kind)) + ", not " + got);
}

void SceneLoader::Assign(engine::Component& component, const engine::FieldInfo& field,
                         const engine::FieldValue& value, const Position& where,
                         const Context& context) {
  if (field.kind == engine::FieldKind::Object || field.kind == engine::FieldKind::Component) {
    pendingFields_.push_back({&component, &field, std::get<std::string>(value), context, &where});
    return;
  }
  if (std::string why = field.set(component, value); !why.empty())
    Error(where, context, "field " + Quoted(field.name) + ": " + why);
}

engine::Object* SceneLoader::FindObject(std::string_view path, const Context& context) const {
  if (path == ".") return context.prefabRoot;
  if (path.starts_with("./")) return context.prefabRoot->Find(path.substr(2));
  return SceneRootOf(*context.prefabRoot).Find(path);
}

bool SceneLoader::Finish() {
  // Paths are read in place: a page resolves thousands of them.
  for (auto& p : pendingFields_) {
    std::string_view objectPath = p.path;
    std::string_view typeName;
    if (p.field->kind == engine::FieldKind::Component) {
      auto colon = p.path.rfind(':');
      if (colon == std::string::npos) {
        Error(*p.where, p.context,
              "field " + Quoted(p.field->name) +
                  " takes a component reference \"path:Type\", not " + Quoted(p.path));
        continue;
      }
      typeName = objectPath.substr(colon + 1);
      objectPath = objectPath.substr(0, colon);
    }
    engine::Object* object = FindObject(objectPath, p.context);
    if (!object) {
      Error(*p.where, p.context,
            "field " + Quoted(p.field->name) + ": no object at " + Quoted(objectPath));
      continue;
    }
    engine::FieldValue v = object;
    if (p.field->kind == engine::FieldKind::Component) {
      engine::Component* target = object->GetByTypeName(typeName);
      if (!target) {
        Error(*p.where, p.context,
              "field " + Quoted(p.field->name) + ": " + Quoted(objectPath) + " has no " +
                  std::string(typeName) + " component");
        continue;
      }
      const engine::TypeInfo* wanted = registry_.Find(p.field->componentType);
      if (wanted && target->type() != wanted) {
        Error(*p.where, p.context,
              "field " + Quoted(p.field->name) + " takes a " + wanted->name + ", not a " +
                  std::string(typeName));
        continue;
      }
      v = target;
    }
    if (std::string why = p.field->set(*p.component, v); !why.empty())
      Error(*p.where, p.context, "field " + Quoted(p.field->name) + ": " + why);
  }
  pendingFields_.clear();

  for (auto& p : pendingBindings_) {
    std::vector<engine::Binding> bindings;
    for (const BindingText& spec : p.bindings) {
      const std::string& verb = spec.verb;
      const std::string& text = spec.target;
      if (verb == "show" || verb == "hide") {
        engine::Object* object = FindObject(text, p.context);
        if (!object) {
          Error(*spec.where, p.context, verb + ": no object at " + Quoted(text));
          continue;
        }
        const bool show = verb == "show";
        bindings.push_back(
            {.action = [object, show] { object->SetActive(show); },
             .verb = show ? engine::Binding::Verb::Show : engine::Binding::Verb::Hide,
             .target = object});
      } else if (verb == "call") {
        const std::optional<engine::CallText> call = engine::ParseCall(text);
        if (!call) {
          Error(*spec.where, p.context, "call takes \"path:Type.Operation\", not " + Quoted(text));
          continue;
        }
        engine::Object* object = FindObject(call->path, p.context);
        if (!object) {
          Error(*spec.where, p.context, "call: no object at " + Quoted(call->path));
          continue;
        }
        engine::Component* component = object->GetByTypeName(call->type);
        if (!component) {
          Error(
              *spec.where, p.context,
              "call: " + Quoted(call->path) + " has no " + std::string(call->type) + " component");
          continue;
        }
        const auto* operation = component->type()->Operation(call->operation);
        if (!operation) {
          std::string expected;
          for (auto& [name, fn] : component->type()->operations)
            expected += (expected.empty() ? "" : ", ") + name;
          Error(*spec.where, p.context,
                "call: " + std::string(call->type) + " has no operation " +
                    Quoted(call->operation) +
                    (expected.empty() ? "" : "; expected one of " + expected));
          continue;
        }
        bindings.push_back({.action = [component, operation] { (*operation)(*component); },
                            .verb = engine::Binding::Verb::Call,
                            .target = object,
                            .type = component->type(),
                            .operation = std::string(call->operation)});
      }
    }
    if (auto* button = engine::As<engine::Button>(p.component))
      button->onClick = std::move(bindings);
    else if (auto* input = engine::As<engine::TextInput>(p.component))
      input->onSubmit = std::move(bindings);
  }
  pendingBindings_.clear();
  return !d_.HasErrors();
}

std::vector<SceneLoader::BindingText> SceneLoader::ReadBindings(const JsonValue& list,
                                                                const Context& context) {
  std::vector<BindingText> specs;
  for (const JsonValue& entry : list.items) {
    if (entry.kind != Kind::Object || entry.members.size() != 1) {
      Error(entry.where, context,
            "a binding is {\"call\": \"path:Type.Operation\"}, {\"show\": \"path\"} or "
            "{\"hide\": \"path\"}");
      continue;
    }
    const auto& [verb, target] = entry.members[0];
    if (verb != "call" && verb != "show" && verb != "hide") {
      Error(entry.keyPositions[0], context,
            "unknown binding " + Quoted(verb) + "; expected call, show or hide");
      continue;
    }
    const JsonValue* raw;
    const SlotValue* fromSlot = Resolve(target, context, raw);
    if (fromSlot && std::holds_alternative<std::string>(*fromSlot))
      specs.push_back({verb, std::get<std::string>(*fromSlot), &target.where});
    else if (!fromSlot && raw && raw->kind == Kind::String)
      specs.push_back({verb, raw->string, &target.where});
    else if (fromSlot || raw)
      Error(target.where, context, "a binding's target is a path, as a string");
  }
  return specs;
}

}  // namespace content
