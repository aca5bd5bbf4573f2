// Components made, set and called through the registry by their names, as a scene file does:
// a test that goes this way also pins the names the scenes rely on.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/registry.h"
#include "game/state/save_n_load.h"

namespace testing_support {

using NamedValues = std::vector<std::pair<std::string_view, engine::FieldValue>>;

inline void SetField(engine::Component& component, std::string_view field,
                     const engine::FieldValue& value) {
  const engine::FieldInfo* info = component.type()->Field(field);
  if (!info)
    throw std::runtime_error(component.type()->name + " has no field " + std::string(field));
  EXPECT_EQ(info->set(component, value), "") << field;
}

inline engine::Component& AddNamed(engine::Object& object, std::string_view type,
                                   const NamedValues& fields = {}) {
  const engine::TypeInfo* info = object.engine().registry().Find(type);
  if (!info) throw std::runtime_error("no component type " + std::string(type));
  auto& component = object.AddComponent(object.engine().registry().Create(*info), info);
  for (const auto& [field, value] : fields) SetField(component, field, value);
  return component;
}

inline void Call(engine::Component& component, std::string_view operation) {
  const auto* op = component.type()->Operation(operation);
  if (!op)
    throw std::runtime_error(component.type()->name + " has no operation " +
                             std::string(operation));
  (*op)(component);
}

// A control as a scene file makes it, on an object of its own under `parent`, with its save
// reference set where it has one.
inline engine::Component& AddControl(engine::Object& parent, std::string_view type,
                                     engine::Component* saver) {
  auto& control = AddNamed(parent.AddChild(std::string(type)), type);
  if (control.type()->Field("theSaveNLoad")) SetField(control, "theSaveNLoad", saver);
  return control;
}

// What a scene sees of a registered type: its fields in order and its operations, each by name.
// A save reference, where the type has one, takes the scene's SaveNLoad.
struct RegisteredAs {
  const char* type;
  std::vector<std::string> fields;
  std::vector<std::string> ops;
};

inline const engine::TypeInfo* ExpectRegistered(const engine::Registry& registry,
                                                const RegisteredAs& expected) {
  SCOPED_TRACE(expected.type);
  const engine::TypeInfo* info = registry.Find(expected.type);
  EXPECT_NE(info, nullptr);
  if (!info) return nullptr;
  std::vector<std::string> fields;
  for (const auto& f : info->fields) fields.push_back(f.name);
  EXPECT_EQ(fields, expected.fields);
  for (const auto& op : expected.ops) EXPECT_NE(info->Operation(op), nullptr) << op;
  EXPECT_EQ(info->operations.size(), expected.ops.size());
  if (const engine::FieldInfo* saver = info->Field("theSaveNLoad")) {
    EXPECT_EQ(saver->kind, engine::FieldKind::Component);
    EXPECT_EQ(saver->componentType, std::type_index(typeid(game::SaveNLoad)));
  }
  return info;
}

// A reference field's value, which the variant cannot take from a derived pointer by itself.
inline engine::FieldValue Ref(engine::Component* component) {
  return component;
}
inline engine::FieldValue Ref(engine::Object* object) {
  return object;
}

}  // namespace testing_support
