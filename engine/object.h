// Scene objects and the component base. Objects form a tree per scene; a component lives on
// one object and receives the engine's lifecycle calls (wake, start, once per frame).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Engine;
class Object;
struct TypeInfo;

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend bool operator==(const Vec3&, const Vec3&) = default;
};

// Where an object sticks in its parent on one axis when the parent is longer than the rect the
// scene wrote for it (a canvas that fills a screen of another shape than the reference): it
// keeps its place in the middle, its distance from the start or from the end edge, or both
// distances, stretching between them.
enum class Stick : std::uint8_t { Center, Start, End, Stretch };
struct Anchor {
  Stick x = Stick::Center, y = Stick::Center;
  friend bool operator==(const Anchor&, const Anchor&) = default;
};

// The engine's widgets that the front ends and the loader look for on every object, each time
// they build a reply, a frame or a scene. A widget carries its kind from its constructor, so
// that finding one is a compare of one byte instead of a cast; every other component is Other.
enum class ComponentKind : std::uint8_t { Other, Label, TextInput, Button, Image, AudioSource };

class Component {
 public:
  virtual ~Component() = default;
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // Lifecycle, called by the engine only.
  virtual void Awake() {}
  virtual void Start() {}
  virtual void Update() {}
  // Whether the component needs per-frame calls even while nothing else happens (a message that
  // fades on a timer); a front end that sleeps between events asks the engine (WantsFrames).
  virtual bool WantsFrames() const { return false; }

  Object& object() const { return *object_; }
  Engine& engine() const;
  const TypeInfo* type() const { return type_; }
  ComponentKind kind() const { return kind_; }
  bool enabled = true;

 protected:
  explicit Component(ComponentKind kind) : kind_(kind) {}

 private:
  friend class Object;
  friend class Engine;
  friend class Registry;
  Object* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  ComponentKind kind_ = ComponentKind::Other;
  std::uint64_t sequence_ = 0;  // creation order, the order of per-frame calls
  bool woken_ = false;
  bool started_ = false;
  // False when the type keeps the empty Update: the engine then leaves it out of the update
  // pass. True for components whose type the engine cannot see (added as a plain Component).
  bool updates_ = true;
};

// Whether T, or a base of T below Component, has an Update of its own.
template <class T>
inline constexpr bool kHasOwnUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;

// `component` as a T, or nullptr. A widget (a final class with a kind of its own) is told by
// its kind; any other type by a cast.
template <class T>
T* As(Component* component) {
  if constexpr (requires { T::kKind; }) {
    static_assert(std::is_final_v<T>, "a component kind names exactly one class");
    return component && component->kind() == T::kKind ? static_cast<T*>(component) : nullptr;
  } else {
    return dynamic_cast<T*>(component);
  }
}
template <class T>
const T* As(const Component* component) {
  return As<T>(const_cast<Component*>(component));
}

class Object {
 public:
  Object(Engine& engine, std::string name, Object* parent);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  Object* parent() const { return parent_; }
  const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
  Engine& engine() const { return *engine_; }

  Object& AddChild(std::string name);
  Object* Child(std::string_view name) const;
  // A path of child names separated by "/", relative to this object.
  Object* Find(std::string_view path) const;
  // Names from the scene root down to this object, separated by "/".
  std::string Path() const;

  // Whether this object is `ancestor` or lies somewhere under it.
  bool IsWithin(const Object& ancestor) const;

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);
  bool destroyed() const { return destroyed_; }  // destruction requested; gone at frame end

  // Position relative to the parent, in canvas units (x right, y down); size of the rectangle.
  Vec3 localPosition() const { return position_; }
  void SetLocalPosition(Vec3 p);
  Vec3 WorldPosition() const;
  void SetWorldPosition(Vec3 p);
  float width = 0, height = 0;
  // How the rectangle follows its parent's on a canvas larger than the reference; world
  // positions stay those of the reference canvas (frontend::canvas::CanvasFit places objects).
  Anchor anchor;

  // Takes a component built by the registry or by hand; returns it.
  Component& AddComponent(std::unique_ptr<Component> component, const TypeInfo* type = nullptr);
  template <class T>
  T& Add() {
    auto component = std::make_unique<T>();
    component->updates_ = kHasOwnUpdate<T>;
    return static_cast<T&>(AddComponent(std::move(component)));
  }
  template <class T>
  T* Get() const {
    for (auto& c : components_)
      if (auto* t = As<T>(c.get())) return t;
    return nullptr;
  }
  Component* GetByTypeName(std::string_view typeName) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Engine;
  Engine* engine_;
  std::string name_;
  Object* parent_;
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 position_;
  bool active_ = true;
  bool destroyed_ = false;
};

}  // namespace engine
