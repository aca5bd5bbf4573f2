// What a player can see and reach of a scene, asked the same way by every front end: the
// pointer, the keyboard, the terminal's numbered list and the JSON Lines driver.
//
// The one reachability rule: a control is reachable when it is shown (it and every ancestor
// active, not destroyed), no layer drawn later that takes the pointer (an object with a button
// or a text input) covers all of its rectangle, and its scene has started, with everything
// shown since (the engine refuses input before that: Engine::InputOpen). Layers that take the
// pointer without doing anything with it (a popup's backdrop, a level's clear panel, a locked tile)
// are how a scene puts controls out of reach. Covers are judged by the rectangles as the scene
// wrote them, on the reference canvas, so the rule is the same on every screen; a scene anchors
// a covering layer to cover on every screen what it covers there (tovi check warns otherwise),
// and the pointer finds its target where things are painted (PointerTarget, by the fit).
#pragma once

#include <string>
#include <vector>

#include "frontend/canvas/canvas_fit.h"

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace frontend::canvas {

struct ViewItem {
  enum class Kind { Button, Input, Label, Picture };
  Kind kind;
  engine::Object* object;
  std::string path;
  std::string text;          // a button's caption, an input's text, a label's text, a picture's alt
  std::string picture = {};  // a picture's name in the pack ("pictures/flag_fr.svg")
  // What a screen reader says for it: the text, with a label's spoken form in place of its
  // text (engine::Label::spoken), and, for a control that shows no text, its pictures' alts.
  std::string name = {};
};

const char* KindName(ViewItem::Kind kind);

// Active objects in drawing order: the scene's, then those kept across loads; parents before
// children, siblings in order.
std::vector<engine::Object*> VisibleObjects(engine::Engine& engine);

// The active objects under `root` in drawing order, for a tree that is not the engine's scene
// (a tool that checks a scene's layout).
std::vector<engine::Object*> VisibleUnder(engine::Object& root);
// Whether nothing drawn after `object` in `visible` takes the pointer over all of it: the rule
// without its scene-started part.
bool Uncovered(const std::vector<engine::Object*>& visible, const engine::Object& object);

// A control: an object with a text input, or with a button that does something.
bool IsControl(const engine::Object& object);
// Whether the player can reach `object` now (the rule above). `visible` is VisibleObjects.
bool Reachable(engine::Engine& engine, const std::vector<engine::Object*>& visible,
               const engine::Object& object);
bool Reachable(engine::Engine& engine, const engine::Object& object);

// The object that takes the pointer at a point of the output (the topmost with a button or a
// text input under it), or nullptr. What it takes may still be unreachable (a backdrop).
engine::Object* PointerTarget(const std::vector<engine::Object*>& visible, const CanvasFit& fit,
                              float pixelX, float pixelY);

// The reachable controls and texts, in drawing order: what the terminal lists and the driver
// reports.
std::vector<ViewItem> SceneView(engine::Engine& engine);

}  // namespace frontend::canvas
