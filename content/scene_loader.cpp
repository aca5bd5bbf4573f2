/*
 * Turns scene and prefab plans into engine objects in two passes. BuildScene and Instantiate fetch
 * a plan, and BuildObject and BuildBody recurse through it, adding objects, components and plain
 * field values, with slot values read through Take. References and bindings may name objects that
 * do not exist yet, so they queue in pendingFields_ and pendingBindings_ until Finish resolves
 * them. Finish must therefore run after the last build, while the built objects are still alive.
 * Faults go to the shared Diagnostics and building carries on with what is left, unless a limit
 * sets stopped_.
 */
#include "content/scene_loader.h"

#include <array>
#include <cmath>
#include <utility>

#include "engine/widgets.h"

namespace content {
namespace {

std::string Quoted(std::string_view s) {
  return "\"" + std::string(s) + "\"";
}

// Paths without "./" start at the topmost object, which is the `root` given to BuildScene only if
// that one has no parent.
engine::Object& SceneRootOf(engine::Object& object) {
  engine::Object* at = &object;
  while (at->parent()) at = at->parent();
  return *at;
}

}  // namespace

const SlotValue* SlotScope::Find(const std::string& name) const {
  // The innermost scope wins, so a slot filled on an inner instance hides an outer one of the same
  // name. The result points into that scope's map and must not outlive it.
  for (const SlotScope* s = this; s; s = s->outer_) {
    auto it = s->values_.find(name);
    if (it != s->values_.end()) return &it->second;
  }
  return nullptr;
}

// plans_ may bind to *ownPlans_, so ownPlans_ has to stay declared before plans_ in the class:
// members are initialised in declaration order.
SceneLoader::SceneLoader(const engine::Registry& registry, const Pack& pack,
                         Diagnostics& diagnostics, ScenePlans* plans)
    : registry_(registry),
      planner_(registry, pack),
      d_(diagnostics),
      ownPlans_(plans ? nullptr : std::make_unique<ScenePlans>()),
      plans_(plans ? *plans : *ownPlans_) {}

SceneLoader::~SceneLoader() = default;

void SceneLoader::Error(const Position& where, const Context& context, std::string message) {
  // Instances of a prefab share one file position, so the path of the instance is what tells their
  // messages apart.
  if (context.inInstance) message = "in " + context.prefabRoot->Path() + ": " + message;
  d_.Error(where, std::move(message));
}

void SceneLoader::Report(const Problem& problem, const Context& context) {
  Error(*problem.where, context, problem.message);
}

// `fromSlot` sees only slot values; a constant was converted when the plan was made. Plans are
// reused, so a problem stored in one is reported again by each build that reaches it.
template <class T, class FromSlot>
std::optional<T> SceneLoader::Take(const Planned<T>& planned, const Context& context,
                                   FromSlot fromSlot) {
  if (planned.problem) {
    Report(*planned.problem, context);
    return std::nullopt;
  }
  if (!planned.slot) return planned.constant;
  const std::string& name = planned.slot->string;
  const SlotValue* value = context.slots ? context.slots->Find(name) : nullptr;
  if (!value) {
    Error(planned.slot->where, context, "no slot " + Quoted(name) + " is filled here");
    return std::nullopt;
  }
  return fromSlot(*value);
}

void SceneLoader::BuildScene(const JsonValue& scene, engine::Object& root, const SlotScope& slots) {
  // Until an instance is entered, "./" paths start at `root` and messages carry no instance
  // prefix.
  const Context context{&root, &slots, false};
  const ScenePlan& plan = plans_.Scene(scene, planner_);
  for (const Problem& problem : plan.problems) Report(problem, context);
  for (const ObjectPlan& object : plan.objects) BuildObject(object, root, context);
}

engine::Object* SceneLoader::Instantiate(const JsonValue& prefab, engine::Object& parent,
                                         const std::string& name, const SlotScope& slots) {
  const Context context{&parent, &slots, false};
  const PrefabPlan& plan = plans_.Prefab(prefab, planner_);
  if (plan.problem) {
    Report(*plan.problem, context);
    return nullptr;
  }
  // BuildObject returns nothing, so a longer child list is the sign that it added the object. The
  // object is returned even if something inside it was reported as wrong.
  std::size_t before = parent.children().size();
  BuildObject(plan.object, parent, context, &name);
  return parent.children().size() > before ? parent.children().back().get() : nullptr;
}

// objectsBuilt_ is not reset between builds, so all scenes and prefabs built by one loader share
// the limit: the 20,000th object is built and the next refused. depth_ counts the objects around
// the new one, so 24 levels fit. Once stopped_ is set, later calls refuse without another message.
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

// Paths find objects by name, so a second object of the same name could not be told apart. As a
// prefab's own children are built first, this also catches an instance entry adding a child whose
// name the prefab already uses.
bool SceneLoader::NameIsFree(const std::string& name, const engine::Object& parent,
                             const Position& where, const Context& context) {
  if (!parent.Child(name)) return true;
  Error(where, context,
        "two objects named " + Quoted(name) + " under " +
            (parent.parent() ? Quoted(parent.Path()) : std::string("the scene root")) +
            "; names must be unique within their parent");
  return false;
}

// Everything that can reject the entry runs before AddChild, so a rejected entry leaves no object
// and none of its children are built. `outer` is the context the entry is written in; `context` is
// the one its contents are built in.
void SceneLoader::BuildObject(const ObjectPlan& plan, engine::Object& parent, const Context& outer,
                              const std::string* nameOverride) {
  // Comes before the plan's problems are reported, so that nothing more is printed once a limit
  // has been passed.
  if (!WithinLimits(*plan.json, outer)) return;
  for (const Problem& problem : plan.problems) Report(problem, outer);
  if (!plan.isObject) return;
  std::string name;
  if (nameOverride) {
    // The plan never saw a name given by the caller, so it is checked here.
    if (std::optional<std::string> why = NameProblem(*nameOverride)) {
      Error(*plan.nameWhere, outer, std::move(*why));
      return;
    }
    name = *nameOverride;
  } else if (plan.nameProblem) {
    Report(*plan.nameProblem, outer);
    return;
  } else {
    name = plan.name->string;
  }
  if (!NameIsFree(name, parent, *plan.nameWhere, outer)) return;

  // A prefab instance: the prefab's object, with this entry's name, rect, activity and slots.
  const BodyPlan* body = &plan.own;
  Context context = outer;
  // Lives at function level because context.slots points to it until BuildBody returns. Slots not
  // filled here are looked up in the outer scope.
  SlotScope instanceSlots(outer.slots);
  if (plan.prefab) {
    if (plan.prefabProblem) {
      Report(*plan.prefabProblem, outer);
      return;
    }
    // depth_ counts objects, not prefabs: an instance with eight objects around it is still built,
    // and one with nine ends the build.
    if (depth_ > kMaxPrefabDepth) {
      stopped_ = true;
      Error(plan.prefab->where, outer,
            "prefabs nest more than " + std::to_string(kMaxPrefabDepth) +
                " deep; does one contain itself?");
      return;
    }
    // Values are resolved in `outer`, so an entry may fill "title" with {"slot": "title"} and get
    // the enclosing value instead of referring to itself.
    FillSlots(plan, outer, instanceSlots);
    context.slots = &instanceSlots;
    body = &plans_.Body(*plan.prefabBody, planner_);
  } else if (plan.slotsProblem) {
    Report(*plan.slotsProblem, outer);
  }

  engine::Object& object = parent.AddChild(std::move(name));
  ++objectsBuilt_;
  // Plain objects keep the outer prefabRoot, so "./" reaches the same instance from any depth
  // inside it. An object named by Instantiate counts as an instance too.
  if (plan.prefab || nameOverride) {
    context.prefabRoot = &object;
    context.inInstance = true;
  }
  // An instance entry's activity, rect and anchor win over the prefab's own.
  SetActive(plan.own.active.json ? plan.own.active : body->active, object, context);
  // Read in the inner context, so a slot in the entry's own rect is looked up first among the
  // slots this entry fills.
  SetRect(plan.own.rect.json ? plan.own.rect : body->rect, object, context);
  // Must follow SetRect, since SetAnchor checks the position and size just set.
  SetAnchor(plan.own.anchor.json ? plan.own.anchor : body->anchor, object, context);
  ++depth_;
  BuildBody(*body, object, context);
  if (plan.prefab) {
    // Children written on an instance entry are the scene's additions to the prefab.
    if (plan.own.childrenProblem) Report(*plan.own.childrenProblem, outer);
    // Built in `outer`, not `context`: these children belong to the file that holds the entry, so
    // their slots and "./" paths refer to the surroundings of this instance. Coming after the
    // body, they are added behind the prefab's own children.
    for (const ObjectPlan& child : plan.own.children) BuildObject(child, object, outer);
  }
  // No return may come between the increment and this line, or later objects would be counted as
  // nested too deeply.
  --depth_;
}

void SceneLoader::FillSlots(const ObjectPlan& plan, const Context& outer, SlotScope& slots) {
  if (plan.slotsProblem) Report(*plan.slotsProblem, outer);
  // A value that fails stays unset. The prefab then sees an outer slot of that name if there is
  // one, or reports the slot as not filled where it is used.
  for (const SlotPlan& slot : plan.slots)
    if (std::optional<SlotValue> value =
            Take(slot.value, outer, [](const SlotValue& v) { return std::optional(v); }))
      slots.Set(*slot.name, std::move(*value));
}

void SceneLoader::SetActive(const Planned<bool>& active, engine::Object& object,
                            const Context& context) {
  // The file does not mention it, so the object keeps the state it was created with.
  if (!active.json) return;
  std::optional<bool> value = Take(active, context, [&](const SlotValue& v) -> std::optional<bool> {
    if (const bool* b = std::get_if<bool>(&v)) return *b;
    Error(active.json->where, context, std::string(kActiveIsBool));
    return std::nullopt;
  });
  if (value) object.SetActive(*value);
}

void SceneLoader::SetRect(const RectPlan& rect, engine::Object& object, const Context& context) {
  if (!rect.json) return;
  std::array<float, 4> r = {0, 0, 0, 0};
  bool good = rect.items.size() == r.size();
  for (std::size_t i = 0; i < rect.items.size(); ++i) {
    std::optional<float> value =
        Take(rect.items[i], context, [](const SlotValue& v) -> std::optional<float> {
          // A slot may hold a whole number or a fraction; both count as numbers here.
          if (const auto* n = std::get_if<std::int32_t>(&v)) return static_cast<float>(*n);
          if (const auto* f = std::get_if<float>(&v)) return *f;
          return std::nullopt;
        });
    if (!value) {
      good = false;
      break;
    }
    r[i] = *value;
  }
  // Position and size are set together or not at all. A slot that is not filled gives two
  // messages: the one from Take and this one.
  if (!good) {
    Error(rect.json->where, context, "\"rect\" is [x, y, width, height] in numbers");
    return;
  }
  object.SetLocalPosition({r[0], r[1], 0});
  object.width = r[2];
  object.height = r[3];
}

void SceneLoader::SetAnchor(const AnchorPlan& anchor, engine::Object& object,
                            const Context& context) {
  if (!anchor.json) return;
  for (const Problem& problem : anchor.problems) Report(problem, context);
  // The scene's own objects lie in the canvas, which the packs write at its reference size.
  const engine::CanvasScaler reference;
  const engine::Object& parent = *object.parent();
  // An object without a parent is the scene root. Its children are measured against the canvas
  // reference size, deeper objects against their parent's rect, which BuildObject sets before it
  // builds children.
  const bool inCanvas = !parent.parent();
  const engine::Vec3 at = object.localPosition();
  struct Axis {
    const char* name;
    engine::Stick stick;
    float start, length, parentLength;
    const char* extent;
  };
  const Axis axes[] = {
      {"x", anchor.anchor.x, at.x, object.width, inCanvas ? reference.referenceWidth : parent.width,
       "width"},
      {"y", anchor.anchor.y, at.y, object.height,
       inCanvas ? reference.referenceHeight : parent.height, "height"},
  };
  bool inside = true;
  for (std::size_t i = 0; i < 2; ++i) {
    const Axis& axis = axes[i];
    // A centred axis touches no edge, and one without a position was not written, so neither needs
    // the rect inside.
    if (axis.stick == engine::Stick::Center || !anchor.where[i]) continue;
    // In a parent 120 wide, x 10 with width 100 ends at 110 and passes; x 30 ends at 130 and is
    // reported.
    if (axis.start >= 0 && axis.length >= 0 && axis.start + axis.length <= axis.parentLength)
      continue;
    inside = false;
    // Rounds for the message only: an end at 120.4 in a parent of 120 is refused although it
    // prints as 120.
    auto units = [](float v) { return std::to_string(static_cast<long>(std::lround(v))); };
    Error(*anchor.where[i], context,
          Quoted(object.name()) + " sticks to its parent's edges on " + axis.name +
              ", but its rect (" + axis.name + " " + units(axis.start) + " to " +
              units(axis.start + axis.length) + ") lies outside its parent's " + axis.extent +
              " of " + units(axis.parentLength) + "; move the rect inside its parent or leave " +
              axis.name + " at \"center\"");
  }
  // One bad axis leaves the whole anchor unset, the good axis included.
  if (inside) object.anchor = anchor.anchor;
}

void SceneLoader::BuildBody(const BodyPlan& body, engine::Object& object, const Context& context) {
  if (body.componentsProblem) Report(*body.componentsProblem, context);
  for (const ComponentPlan& component : body.components) BuildComponent(component, object, context);
  if (body.childrenProblem) Report(*body.childrenProblem, context);
  for (const ObjectPlan& child : body.children) BuildObject(child, object, context);
}

void SceneLoader::BuildComponent(const ComponentPlan& plan, engine::Object& object,
                                 const Context& context) {
  std::optional<const engine::TypeInfo*> type =
      Take(plan.type, context, [&](const SlotValue& v) -> std::optional<const engine::TypeInfo*> {
        const auto* name = std::get_if<std::string>(&v);
        const engine::TypeInfo* found = name ? registry_.Find(*name) : nullptr;
        if (found) return found;
        Error(plan.type.json->where, context,
              name ? UnknownType(*name) : std::string(kTypeIsAName));
        return std::nullopt;
      });
  if (!type) return;
  // Added before its members are read, because fields are set on the live component. The pending
  // lists keep its address, so it must not move or go away before Finish.
  engine::Component& component = object.AddComponent(registry_.Create(**type), *type);
  // Members are matched against the fields of a type. When a slot supplies the type, the plan
  // could not know it, so the members are planned for the type just found.
  const std::vector<MemberPlan>& members =
      plan.type.slot ? plans_.Members(*plan.json, **type, planner_) : plan.members;
  for (const MemberPlan& member : members) {
    if (member.problem)
      Report(*member.problem, context);
    else if (member.bindings)
      AddBindings(*member.bindings, component, context);
    else
      SetField(member, component, context);
  }
}

void SceneLoader::SetField(const MemberPlan& member, engine::Component& component,
                           const Context& context) {
  const engine::FieldInfo& field = *member.field;
  const Position& where = member.value.json->where;
  // A constant already has the field's kind; only a slot's value goes through ConvertField, which
  // says in `got` what it found for the message.
  std::optional<engine::FieldValue> value =
      Take(member.value, context, [&](const SlotValue& v) -> std::optional<engine::FieldValue> {
        std::string got;
        std::optional<engine::FieldValue> converted = ConvertField(field, &v, nullptr, got);
        if (!converted) Error(where, context, WrongKind(field, *component.type(), got));
        return converted;
      });
  if (value) Assign(component, field, *value, where, context);
}

void SceneLoader::AddBindings(const BindingsPlan& plan, engine::Component& component,
                              const Context& context) {
  if (plan.problem) {
    Report(*plan.problem, context);
    return;
  }
  // The copied context still points to a slot scope that may end before Finish, so Finish may use
  // only its prefabRoot and inInstance. Slots in the targets are therefore filled now.
  PendingBindings pending{&component, {}, context};
  // A faulty binding is reported and skipped; the others in the list are kept.
  for (const BindingPlan& binding : plan.bindings) {
    if (binding.problem) {
      Report(*binding.problem, context);
      continue;
    }
    const Planned<std::string>& target = binding.target;
    std::optional<std::string> text =
        Take(target, context, [&](const SlotValue& v) -> std::optional<std::string> {
          if (const auto* s = std::get_if<std::string>(&v)) return *s;
          Error(target.json->where, context, std::string(kTargetIsAPath));
          return std::nullopt;
        });
    if (text) pending.bindings.push_back({binding.verb, std::move(*text), &target.json->where});
  }
  pendingBindings_.push_back(std::move(pending));
}

void SceneLoader::Assign(engine::Component& component, const engine::FieldInfo& field,
                         const engine::FieldValue& value, const Position& where,
                         const Context& context) {
  // For these kinds the value is still the path text, and field.set gets the object or component
  // itself in Finish. The address of `where` is stored, so callers must pass a position that lives
  // until then, not a temporary.
  if (field.kind == engine::FieldKind::Object || field.kind == engine::FieldKind::Component) {
    pendingFields_.push_back({&component, &field, std::get<std::string>(value), context, &where});
    return;
  }
  if (std::string why = field.set(component, value); !why.empty())
    Error(where, context, "field " + Quoted(field.name) + ": " + why);
}

// Null when nothing is found; Finish turns that into a message at the place the path was written.
engine::Object* SceneLoader::FindObject(std::string_view path, const Context& context) const {
  if (path == ".") return context.prefabRoot;
  if (path.starts_with("./")) return context.prefabRoot->Find(path.substr(2));
  return SceneRootOf(*context.prefabRoot).Find(path);
}

bool SceneLoader::Finish() {
  // Paths are read in place: a page resolves thousands of them.
  for (auto& p : pendingFields_) {
    // These views point into p.path, which stays alive because the queue is cleared only after the
    // loop.
    std::string_view objectPath = p.path;
    std::string_view typeName;
    if (p.field->kind == engine::FieldKind::Component) {
      // Splits at the last colon: "Save:SaveNLoad" gives the path "Save" and the type "SaveNLoad",
      // and an earlier colon would stay in the path.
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
      // Types are compared by the address of their TypeInfo. If the registry does not know the
      // field's component type, this check is passed over and field.set decides.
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

  using Verb = engine::Binding::Verb;
  for (auto& p : pendingBindings_) {
    std::vector<engine::Binding> bindings;
    for (const BindingText& spec : p.bindings) {
      const std::string& text = spec.target;
      if (spec.verb != Verb::Call) {
        const std::string verb = spec.verb == Verb::Show ? "show" : "hide";
        engine::Object* object = FindObject(text, p.context);
        if (!object) {
          Error(*spec.where, p.context, verb + ": no object at " + Quoted(text));
          continue;
        }
        const bool show = spec.verb == Verb::Show;
        // The action keeps a plain pointer, so the object has to outlive the button or input that
        // holds the binding.
        bindings.push_back({.action = [object, show] { object->SetActive(show); },
                            .verb = spec.verb,
                            .target = object});
        continue;
      }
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
        Error(*spec.where, p.context,
              "call: " + Quoted(call->path) + " has no " + std::string(call->type) + " component");
        continue;
      }
      const auto* operation = component->type()->Operation(call->operation);
      if (!operation) {
        std::string expected;
        // Lists what the type does offer, as in "Load, Save"; with no operations the hint is left
        // out.
        for (auto& [name, fn] : component->type()->operations)
          expected += (expected.empty() ? "" : ", ") + name;
        Error(*spec.where, p.context,
              "call: " + std::string(call->type) + " has no operation " + Quoted(call->operation) +
                  (expected.empty() ? "" : "; expected one of " + expected));
        continue;
      }
      // The component and the operation are held by pointer and looked up only once, here, so both
      // must last as long as the binding.
      bindings.push_back({.action = [component, operation] { (*operation)(*component); },
                          .verb = Verb::Call,
                          .target = object,
                          .type = component->type(),
                          .operation = std::string(call->operation)});
    }
    // The new list replaces the whole handler, in the order written and without the bindings that
    // failed above.
    if (auto* button = engine::As<engine::Button>(p.component))
      button->onClick = std::move(bindings);
    else if (auto* input = engine::As<engine::TextInput>(p.component))
      input->onSubmit = std::move(bindings);
  }
  pendingBindings_.clear();
  // Both queues are empty by now, so more can be built and finished later. The answer covers
  // everything in the shared Diagnostics, including errors reported during the build or before it.
  return !d_.HasErrors();
}

}  // namespace content
