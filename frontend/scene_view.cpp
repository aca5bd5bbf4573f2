#include "frontend/scene_view.h"

#include "engine/engine.h"
#include "engine/widgets.h"

namespace frontend {
namespace {

void Collect(engine::Object& object, std::vector<engine::Object*>& out) {
  if (!object.activeSelf() || object.destroyed()) return;
  out.push_back(&object);
  for (auto& child : object.children()) Collect(*child, out);
}

struct Rect {
  float x, y, w, h;
};

Rect RectOf(const engine::Object& o) {
  engine::Vec3 p = o.WorldPosition();
  return {p.x, p.y, o.width, o.height};
}

bool Covers(const Rect& outer, const Rect& inner) {
  return outer.x <= inner.x && outer.y <= inner.y && outer.x + outer.w >= inner.x + inner.w &&
         outer.y + outer.h >= inner.y + inner.h;
}

// A control or a text is hidden when something drawn later takes clicks over all of it: a
// full-screen panel, a popup, the solved cover of an input.
bool Covered(const std::vector<engine::Object*>& objects, std::size_t index) {
  const engine::Object& item = *objects[index];
  Rect rect = RectOf(item);
  for (std::size_t j = index + 1; j < objects.size(); ++j) {
    const engine::Object& other = *objects[j];
    if (!other.Get<engine::Button>() || !other.Get<engine::Image>()) continue;
    if (other.IsWithin(item)) continue;
    if (Covers(RectOf(other), rect)) return true;
  }
  return false;
}

bool IsControl(const engine::Object& o) {
  auto* button = o.Get<engine::Button>();
  return o.Get<engine::TextInput>() || (button && !button->onClick.empty());
}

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

// Whether the object's text already belongs to a control or a captioned layer above it.
bool Captioned(const engine::Object& object) {
  for (const engine::Object* o = object.parent(); o; o = o->parent())
    if (IsControl(*o) || IsCaptionedLayer(*o)) return true;
  return false;
}

}  // namespace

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
      items.push_back({ViewItem::Kind::Picture, o, o->Path(), image->alt, image->sprite});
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
        items.push_back(
            {control ? ViewItem::Kind::Button : ViewItem::Kind::Label, o, o->Path(), caption});
    } else {
      items.push_back({ViewItem::Kind::Label, o, o->Path(), PlainText(label->text())});
    }
  }
  return items;
}

std::string PlainText(const std::string& richText) {
  std::string plain;
  plain.reserve(richText.size());
  for (std::size_t i = 0; i < richText.size(); ++i) {
    if (richText[i] == '<') {
      auto close = richText.find('>', i);
      std::string tag = close == std::string::npos ? "" : richText.substr(i + 1, close - i - 1);
      bool markup = tag == "b" || tag == "/b" || tag == "/color" || tag == "/size" ||
                    tag.rfind("color=", 0) == 0 || tag.rfind("size=", 0) == 0;
      if (markup) {
        i = close;
        continue;
      }
    }
    plain += richText[i];
  }
  return plain;
}

}  // namespace frontend
