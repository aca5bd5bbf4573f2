// Components made, set and called through the registry by their names, as a scene file does:
// a test that goes this way also pins the names the scenes rely on.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/registry.h"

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

// A reference field's value, which the variant cannot take from a derived pointer by itself.
inline engine::FieldValue Ref(engine::Component* component) {
  return component;
}
inline engine::FieldValue Ref(engine::Object* object) {
  return object;
}

}  // namespace testing_support
