// What a player sees of the scene: the visible buttons, inputs, labels and pictures in drawing
// order, without what a full-screen layer (a level panel, a popup) covers. The terminal and the
// JSON Lines driver list it; the window draws the same order and sends clicks to the same controls.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace frontend {

struct ViewItem {
  enum class Kind { Button, Input, Label, Picture };
  Kind kind;
  engine::Object* object;
  std::string path;
  std::string text;          // a button's caption, an input's text, a label's text, a picture's alt
  std::string picture = {};  // a picture's name in the pack ("pictures/flag_fr.svg")
};

const char* KindName(ViewItem::Kind kind);

// Active objects in drawing order: the scene's, then those kept across loads; parents before
// children, siblings in order.
std::vector<engine::Object*> VisibleObjects(engine::Engine& engine);
std::vector<ViewItem> SceneView(engine::Engine& engine);
// A label's text without its markup, for the terminal and for tests.
std::string PlainText(const std::string& richText);

}  // namespace frontend
