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

bool IsAncestor(const engine::Object& maybe, const engine::Object& of) {
  for (const engine::Object* o = of.parent(); o; o = o->parent())
    if (o == &maybe) return true;
  return false;
}

// A control or a text is hidden when something drawn later takes clicks over all of it: a
// full-screen panel, a popup, the solved cover of an input.
bool Covered(const std::vector<engine::Object*>& objects, std::size_t index) {
  const engine::Object& item = *objects[index];
  Rect rect = RectOf(item);
  for (std::size_t j = index + 1; j < objects.size(); ++j) {
    const engine::Object& other = *objects[j];
    if (!other.Get<engine::Button>() || !other.Get<engine::Image>()) continue;
    if (IsAncestor(item, other)) continue;
    if (Covers(RectOf(other), rect)) return true;
  }
  return false;
}

// A button's caption: the texts of the labels on it and under it, in drawing order.
void CaptionOf(const engine::Object& object, std::string& caption) {
  if (auto* label = object.Get<engine::Label>(); label && !label->text().empty()) {
    if (!caption.empty()) caption += ' ';
    caption += PlainText(label->text());
  }
  for (auto& child : object.children())
    if (child->activeSelf()) CaptionOf(*child, caption);
}

bool UnderButton(const engine::Object& object) {
  for (const engine::Object* o = object.parent(); o; o = o->parent())
    if (o->Get<engine::Button>()) return true;
  return false;
}

}  // namespace

const char* KindName(ViewItem::Kind kind) {
  switch (kind) {
    case ViewItem::Kind::Button: return "button";
    case ViewItem::Kind::Input: return "input";
    case ViewItem::Kind::Label: return "label";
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
    auto* input = o->Get<engine::TextInput>();
    auto* button = o->Get<engine::Button>();
    auto* label = o->Get<engine::Label>();
    if (!input && !button && !(label && !UnderButton(*o))) continue;
    if (Covered(objects, i)) continue;
    if (input) {
      items.push_back({ViewItem::Kind::Input, o, o->Path(), input->text()});
    } else if (button) {
      std::string text;
      CaptionOf(*o, text);
      // A bare layer that only swallows clicks is no control a player would press.
      if (!button->onClick.empty() || !text.empty())
        items.push_back({ViewItem::Kind::Button, o, o->Path(), text});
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
