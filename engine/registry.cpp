/*
 * Stores one TypeInfo per registered name and finds it by name or by C++ type. The map by name
 * owns the entries; the other two only point into it. Create() runs an entry's factory and stamps
 * the result with its type, which later lookups by type name depend on.
 */
#include "engine/registry.h"

#include <stdexcept>

namespace engine {

std::string_view KindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::Int:
      return "an integer";
    case FieldKind::Float:
      return "a number";
    case FieldKind::Bool:
      return "true or false";
    case FieldKind::Text:
      return "a string";
    case FieldKind::Rgba:
      return "a colour \"#rrggbb\" or \"#rrggbbaa\"";
    case FieldKind::Object:
      return "an object path";
    case FieldKind::Component:
      return "a component reference \"path:Type\"";
  }
  return "a value";
}

const FieldInfo* TypeInfo::Field(std::string_view fieldName) const {
  for (auto& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

const std::function<void(Component&)>* TypeInfo::Operation(std::string_view opName) const {
  auto it = operations.find(opName);
  return it == operations.end() ? nullptr : &it->second;
}

TypeInfo& Registry::Insert(std::string name, std::type_index type,
                           std::function<std::unique_ptr<Component>()> create) {
  // Checked before any map is touched, so a rejected name leaves the registry as it was.
  if (byName_.count(name)) throw std::logic_error("component type registered twice: " + name);
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  info->type = type;
  info->create = std::move(create);
  auto& ref = *info;
  byType_[type] = &ref;
  // The key is a view of the entry's own name, not of the parameter that is moved from below. The
  // entry sits on the heap and keeps its address, but its name must not change afterwards.
  byNameHashed_[ref.name] = &ref;
  byName_.emplace(std::move(name), std::move(info));
  return ref;
}

const TypeInfo* Registry::Find(std::string_view name) const {
  auto it = byNameHashed_.find(name);
  return it == byNameHashed_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::unique_ptr<Component> Registry::Create(const TypeInfo& type) const {
  auto component = type.create();
  // The component keeps a plain pointer to the entry, so the registry has to outlive it.
  component->type_ = &type;
  component->updates_ = type.updates;
  return component;
}

}  // namespace engine
