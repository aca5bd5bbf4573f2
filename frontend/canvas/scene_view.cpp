#include "frontend/canvas/scene_view.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/widgets.h"
#include "frontend/canvas/rich_text.h"

namespace frontend::canvas {
namespace {

// An inactive or destroyed object ends the descent, so an active child of a hidden parent is left
// out. That is why checking the object's own flag is enough.
void Collect(engine::Object& object, std::vector<engine::Object*>& out) {
  if (!object.activeSelf() || object.destroyed()) return;
  out.push_back(&object);
  for (auto& child : object.children()) Collect(*child, out);
}

// A button without an onClick counts here, unlike in IsControl: that is how a backdrop covers what
// lies under it.
bool TakesPointer(const engine::Object& o) {
  return o.Get<engine::Button>() || o.Get<engine::TextInput>();
}

// Shared edges count as covered: an outer span of 0 to 100 covers 50 to 100, but not 50 to 101.
bool CoversAll(const engine::Object& outer, const engine::Object& inner) {
  engine::Vec3 o = outer.WorldPosition(), i = inner.WorldPosition();
  return o.x <= i.x && o.y <= i.y && o.x + outer.width >= i.x + inner.width &&
         o.y + outer.height >= i.y + inner.height;
}

// Whether something drawn after objects[index] takes the pointer over all of it: a full-screen
// panel, a popup, the solved cover of an input. Its own children do not cover it.
bool Covered(const std::vector<engine::Object*>& objects, std::size_t index) {
  const engine::Object& item = *objects[index];
  for (std::size_t j = index + 1; j < objects.size(); ++j) {
    const engine::Object& other = *objects[j];
    if (!TakesPointer(other) || other.IsWithin(item)) continue;
    // One layer must cover the whole rectangle by itself; two that cover half each leave the
    // object reachable.
    if (CoversAll(other, item)) return true;
  }
  return false;
}

// Hidden controls do not count, so a layer whose only controls are inactive still reads as one
// text.
bool HasControlBelow(const engine::Object& object) {
  for (auto& child : object.children())
    if (child->activeSelf() && (IsControl(*child) || HasControlBelow(*child))) return true;
  return false;
}

// A layer that takes clicks but does nothing with them (a locked tile, a solved level's cover)
// reads as one text; one that holds controls (a level panel, a popup) is only their backdrop.
bool IsCaptionedLayer(const engine::Object& o) {
  return o.Get<engine::Button>() && !IsControl(o) && !HasControlBelow(o);
}

// The texts of the labels on an object and under it, in drawing order.
void CaptionOf(const engine::Object& object, std::string& caption) {
  if (auto* label = object.Get<engine::Label>(); label && !label->text().empty()) {
    if (!caption.empty()) caption += ' ';
    caption += PlainText(label->text());
  }
  for (auto& child : object.children())
    if (child->activeSelf()) CaptionOf(*child, caption);
}

// A label as a screen reader hears it: its spoken form, with "{n}" standing for the number in
// its text (the last run of digits, with a minus sign just before it) and "{s}" for the plural's
// "s" unless that number is 1, or else its text.
std::string SpokenOf(const engine::Label& label) {
  std::string text = PlainText(label.text());
  if (label.spoken.empty()) return text;
  const std::size_t end = text.find_last_of("0123456789");
  std::string number;
  if (end != std::string::npos) {
    std::size_t begin = text.find_last_not_of("0123456789", end);
    begin = begin == std::string::npos ? 0 : begin + 1;
    if (begin > 0 && text[begin - 1] == '-') --begin;
    number = text.substr(begin, end + 1 - begin);
  }
  std::string spoken = label.spoken;
  if (const std::size_t at = spoken.find("{n}"); at != std::string::npos)
    spoken.replace(at, 3, number);
  if (const std::size_t at = spoken.find("{s}"); at != std::string::npos)
    spoken.replace(at, 3, number == "1" ? "" : "s");
  return spoken;
}

// What a screen reader says for an object and what is shown under it: its labels as spoken, or,
// where it shows no text at all (an icon-only control), the alts of its pictures.
void Spoken(const engine::Object& object, std::string& name, bool pictures) {
  std::string part;
  if (auto* label = object.Get<engine::Label>(); !pictures && label && !label->text().empty())
    part = SpokenOf(*label);
  if (auto* image = object.Get<engine::Image>(); pictures && image && !image->sprite.empty())
    part = image->alt;
  if (!part.empty()) name += (name.empty() ? "" : " ") + part;
  for (auto& child : object.children())
    if (child->activeSelf()) Spoken(*child, name, pictures);
}

std::string NameOf(const engine::Object& object) {
  std::string name;
  Spoken(object, name, false);
  if (name.empty()) Spoken(object, name, true);
  return name;
}

// Whether the object's text already belongs to a control or a captioned layer above it.
bool Captioned(const engine::Object& object) {
  // Starts at the parent, so that a control does not count as its own caption holder.
  for (const engine::Object* o = object.parent(); o; o = o->parent())
    if (IsControl(*o) || IsCaptionedLayer(*o)) return true;
  return false;
}

}  // namespace

bool IsControl(const engine::Object& o) {
  auto* button = o.Get<engine::Button>();
  return o.Get<engine::TextInput>() || (button && !button->onClick.empty());
}

// `root` itself is not listed, and whether it is active is not asked.
std::vector<engine::Object*> VisibleUnder(engine::Object& root) {
  std::vector<engine::Object*> objects;
  for (auto& child : root.children()) Collect(*child, objects);
  return objects;
}

bool Uncovered(const std::vector<engine::Object*>& visible, const engine::Object& object) {
  auto it = std::find(visible.begin(), visible.end(), &object);
  // An object missing from the list is hidden or destroyed, so it counts as out of reach.
  if (it == visible.end()) return false;
  return !Covered(visible, static_cast<std::size_t>(it - visible.begin()));
}

bool Reachable(engine::Engine& engine, const std::vector<engine::Object*>& visible,
               const engine::Object& object) {
  return engine.InputOpen() && Uncovered(visible, object);
}

// Collects the visible objects anew on each call; to ask about many objects, collect once and use
// the other overload.
bool Reachable(engine::Engine& engine, const engine::Object& object) {
  return Reachable(engine, VisibleObjects(engine), object);
}

// Objects without a button or text input let the pointer through, so a click on a label inside a
// button finds the button.
engine::Object* PointerTarget(const std::vector<engine::Object*>& visible, const CanvasFit& fit,
                              float pixelX, float pixelY) {
  for (auto it = visible.rbegin(); it != visible.rend(); ++it)
    if (TakesPointer(**it) && fit.ToPixels(**it).Contains(pixelX, pixelY)) return *it;
  return nullptr;
}

const char* KindName(ViewItem::Kind kind) {
  switch (kind) {
    case ViewItem::Kind::Button:
      return "button";
    case ViewItem::Kind::Input:
      return "input";
    case ViewItem::Kind::Label:
      return "label";
    case ViewItem::Kind::Picture:
      return "picture";
  }
  return "object";
}

std::vector<engine::Object*> VisibleObjects(engine::Engine& engine) {
  std::vector<engine::Object*> objects;
  for (auto& child : engine.sceneRoot().children()) Collect(*child, objects);
  // Added last, so the objects kept across loads are drawn over the scene and take the pointer
  // first.
  for (auto& child : engine.persistentRoot().children()) Collect(*child, objects);
  return objects;
}

std::vector<ViewItem> SceneView(engine::Engine& engine) {
  std::vector<engine::Object*> objects = VisibleObjects(engine);
  std::vector<ViewItem> items;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    engine::Object* o = objects[i];
    if (auto* image = o->Get<engine::Image>();
        image && !image->sprite.empty() && !Covered(objects, i))
      items.push_back(
          {ViewItem::Kind::Picture, o, o->Path(), image->alt, image->sprite, image->alt});
    bool control = IsControl(*o);
    bool layer = !control && IsCaptionedLayer(*o);
    auto* label = o->Get<engine::Label>();
    if (!control && !layer && !label) continue;
    if (Captioned(*o) || Covered(objects, i)) continue;
    if (auto* input = o->Get<engine::TextInput>()) {
      items.push_back({ViewItem::Kind::Input, o, o->Path(), input->text()});
    } else if (control || layer) {
      std::string caption;
      CaptionOf(*o, caption);
      if (control || !caption.empty())
        items.push_back({control ? ViewItem::Kind::Button : ViewItem::Kind::Label,
                         o,
                         o->Path(),
                         caption,
                         {},
                         NameOf(*o)});
    } else {
      items.push_back(
          {ViewItem::Kind::Label, o, o->Path(), PlainText(label->text()), {}, SpokenOf(*label)});
    }
  }
  return items;
}

}  // namespace frontend::canvas
