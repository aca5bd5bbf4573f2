/*
 * Builds and queries the tree of scene objects. A parent owns its children and components through
 * unique_ptr, while the parent pointers that the upward walks follow own nothing. A change of
 * activity or position reaches the engine only when the value really differs. Path() leaves out
 * the root's name, so its result is the form that Find() on that root accepts.
 */
#include "engine/object.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/registry.h"

namespace engine {

Engine& Component::engine() const {
  return object_->engine();
}

Object::Object(Engine& engine, std::string name, Object* parent)
    : engine_(&engine), name_(std::move(name)), parent_(parent) {}

Object::~Object() {
  // A tree built apart from the engine's scenes (a check's scratch build) leaves the per-frame
  // lists with its root; an object inside a scene leaves them through the destroy pass or the
  // scene's replacement, which forget its whole tree first.
  if (!parent_) engine_->Forget(*this);
}

Object& Object::AddChild(std::string name) {
  children_.push_back(std::make_unique<Object>(*engine_, std::move(name), this));
  return *children_.back();
}

Object* Object::Child(std::string_view name) const {
  // Siblings may share a name; the one added first wins.
  for (auto& child : children_)
    if (child->name_ == name) return child.get();
  return nullptr;
}

Object* Object::Find(std::string_view path) const {
  const Object* at = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    at = at->Child(path.substr(0, slash));
    if (!at) return nullptr;
    // For "a/b" the first pass takes "a" and leaves "b"; with no slash left the path becomes empty
    // and the loop ends. An empty path gives this object itself.
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Object*>(at);
}

std::string Object::Path() const {
  std::vector<const std::string*> names;
  std::size_t length = 0;
  // Stops at the object without a parent, so a root's own path is the empty string.
  for (const Object* o = this; o->parent_; o = o->parent_) {
    names.push_back(&o->name_);
    length += o->name_.size() + 1;
  }
  std::string path;
  path.reserve(length);
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += **it;
  }
  return path;
}

bool Object::IsWithin(const Object& ancestor) const {
  for (const Object* o = this; o; o = o->parent_)
    if (o == &ancestor) return true;
  return false;
}

bool Object::activeInHierarchy() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

void Object::SetActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  engine_->ActivityChanged();
  engine_->Touch();
}

void Object::SetLocalPosition(Vec3 p) {
  if (position_ == p) return;
  position_ = p;
  engine_->Touch();
}

Vec3 Object::WorldPosition() const {
  Vec3 p = position_;
  for (const Object* o = parent_; o; o = o->parent_) {
    p.x += o->position_.x;
    p.y += o->position_.y;
    p.z += o->position_.z;
  }
  return p;
}

void Object::SetWorldPosition(Vec3 p) {
  // With the parent at (10, 5) in the world, a target of (12, 9) is stored as (2, 4).
  Vec3 base = parent_ ? parent_->WorldPosition() : Vec3{};
  SetLocalPosition({p.x - base.x, p.y - base.y, p.z - base.z});
}

Component& Object::AddComponent(std::unique_ptr<Component> component, const TypeInfo* type) {
  component->object_ = this;
  // Without a type, the one Registry::Create may have set stays.
  if (type) component->type_ = type;
  components_.push_back(std::move(component));
  // Tracked last, once the component has its object and its place in the list.
  engine_->Track(*components_.back());
  return *components_.back();
}

Component* Object::GetByTypeName(std::string_view typeName) const {
  for (auto& c : components_)
    if (c->type_ && c->type_->name == typeName) return c.get();
  return nullptr;
}

}  // namespace engine
