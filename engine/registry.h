// The component type registry: type names to factories, field names to typed setters and
// operation names to member functions. The scene loader is its one user; nothing else needs
// reflection.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/object.h"

namespace engine {

enum class FieldKind { Int, Float, Bool, Text, Rgba, Object, Component };
std::string_view KindName(FieldKind kind);

using FieldValue =
    std::variant<std::int32_t, float, bool, std::string, std::uint32_t, Object*, Component*>;

struct FieldInfo {
  std::string name;
  FieldKind kind;
  // For FieldKind::Component, the C++ type the referenced component must have.
  std::type_index componentType = typeid(void);
  // Returns an error ("expected ...") or the empty string when the value was taken.
  std::function<std::string(Component&, const FieldValue&)> set;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  bool updates = true;  // the type has an Update of its own
  std::vector<FieldInfo> fields;
  std::map<std::string, std::function<void(Component&)>, std::less<>> operations;

  const FieldInfo* Field(std::string_view fieldName) const;
  const std::function<void(Component&)>* Operation(std::string_view opName) const;
};

template <class T>
class TypeBuilder;

class Registry {
 public:
  template <class T>
  TypeBuilder<T> Add(std::string name);

  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  std::unique_ptr<Component> Create(const TypeInfo& type) const;

 private:
  TypeInfo& Insert(std::string name, std::type_index type,
                   std::function<std::unique_ptr<Component>()> create);
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;  // in name order
  // The scene loader looks a type up for every component it builds.
  std::unordered_map<std::string_view, const TypeInfo*> byNameHashed_;  // keys: TypeInfo::name
  std::map<std::type_index, TypeInfo*> byType_;
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // A plain data member (of T or of a base of T); its kind follows from its C++ type.
  template <class M, class B>
  requires std::is_base_of_v<B, T> TypeBuilder& Field(std::string name, M B::*member) {
    FieldInfo field{std::move(name), KindOf<M>(), typeid(void), {}};
    if constexpr (std::is_pointer_v<M> && !std::is_same_v<M, Object*>) {
      using Target = std::remove_pointer_t<M>;
      static_assert(std::is_base_of_v<Component, Target>, "reference fields point at components");
      field.componentType = typeid(Target);
      field.set = [member](Component& c, const FieldValue& v) -> std::string {
        auto* target = dynamic_cast<Target*>(std::get<Component*>(v));
        if (std::get<Component*>(v) && !target) return "the component has another type";
        static_cast<T&>(c).*member = target;
        return {};
      };
    } else {
      field.set = [member](Component& c, const FieldValue& v) -> std::string {
        static_cast<T&>(c).*member = std::get<Stored<M>>(v);
        return {};
      };
    }
    info_.fields.push_back(std::move(field));
    return *this;
  }

  // A field with a setter of its own, for values that need checking or conversion.
  TypeBuilder& Field(std::string name, FieldKind kind,
                     std::function<std::string(T&, const FieldValue&)> set) {
    info_.fields.push_back({std::move(name), kind, typeid(void),
                            [set = std::move(set)](Component& c, const FieldValue& v) {
                              return set(static_cast<T&>(c), v);
                            }});
    return *this;
  }

  template <class B>
  requires std::is_base_of_v<B, T> TypeBuilder& Op(const std::string& name, void (B::*fn)()) {
    info_.operations[name] = [fn](Component& c) { (static_cast<T&>(c).*fn)(); };
    return *this;
  }

 private:
  template <class M>
  using Stored =
      std::conditional_t<std::is_pointer_v<M> && !std::is_same_v<M, Object*>, Component*, M>;

  template <class M>
  static constexpr FieldKind KindOf() {
    if constexpr (std::is_same_v<M, std::int32_t>)
      return FieldKind::Int;
    else if constexpr (std::is_same_v<M, float>)
      return FieldKind::Float;
    else if constexpr (std::is_same_v<M, bool>)
      return FieldKind::Bool;
    else if constexpr (std::is_same_v<M, std::string>)
      return FieldKind::Text;
    else if constexpr (std::is_same_v<M, std::uint32_t>)
      return FieldKind::Rgba;
    else if constexpr (std::is_same_v<M, Object*>)
      return FieldKind::Object;
    else {
      static_assert(std::is_pointer_v<M>, "unsupported field type");
      return FieldKind::Component;
    }
  }

  TypeInfo& info_;
};

template <class T>
TypeBuilder<T> Registry::Add(std::string name) {
  static_assert(std::is_base_of_v<Component, T>);
  TypeInfo& info = Insert(std::move(name), typeid(T), [] { return std::make_unique<T>(); });
  info.updates = kHasOwnUpdate<T>;
  return TypeBuilder<T>(info);
}

}  // namespace engine
