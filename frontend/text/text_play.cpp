#include "frontend/text/text_play.h"

#include <array>
#include <istream>
#include <map>
#include <ostream>
#include <set>
#include <string>

#include "engine/engine.h"
#include "engine/widgets.h"
#include "frontend/canvas/scene_view.h"
#include "game/state/game_state.h"

namespace frontend {
namespace {

using canvas::ViewItem;

// Each control keeps its number while the scene lasts, so that a number the player read stays
// the same control after a press reveals something, opens a popup or closes it, or clears the
// level; new controls get new numbers, and one that takes the place of a control gone from the
// screen (a hint bar's lock giving way to its cover) takes that control's number.
class Numbering {
 public:
  explicit Numbering(engine::Engine& engine) : engine_(engine) {}

  // Numbers the controls of a screen about to be shown.
  void Follow(const std::vector<ViewItem>& items) {
    if (engine_.sceneLoads() != sceneLoads_) {
      sceneLoads_ = engine_.sceneLoads();
      numbers_.clear();
      last_ = 0;
    }
    std::set<int> shown;
    for (const ViewItem& item : items)
      if (Numbered(item))
        if (auto it = numbers_.find(item.path); it != numbers_.end())
          shown.insert(it->second.number);
    for (const ViewItem& item : items) {
      if (!Numbered(item) || numbers_.contains(item.path)) continue;
      Place place{PlaceOf(*item.object), 0};
      for (const auto& [path, known] : numbers_)
        if (known.rect == place.rect && !shown.contains(known.number)) place.number = known.number;
      if (place.number == 0) place.number = ++last_;
      shown.insert(place.number);
      numbers_.emplace(item.path, place);
    }
  }
  // The number of a control of the screen last followed; 0 for none.
  int Of(const ViewItem& item) const {
    auto it = numbers_.find(item.path);
    return Numbered(item) && it != numbers_.end() ? it->second.number : 0;
  }

 private:
  struct Place {
    std::array<float, 4> rect;
    int number;
  };
  static bool Numbered(const ViewItem& item) {
    return item.kind == ViewItem::Kind::Button || item.kind == ViewItem::Kind::Input;
  }
  static std::array<float, 4> PlaceOf(const engine::Object& object) {
    engine::Vec3 at = object.WorldPosition();
    return {at.x, at.y, object.width, object.height};
  }

  engine::Engine& engine_;
  std::uint64_t sceneLoads_ = 0;
  int last_ = 0;
  std::map<std::string, Place> numbers_;
};

void Show(engine::Engine& engine, const std::vector<ViewItem>& items, Numbering& numbering,
          std::ostream& out) {
  numbering.Follow(items);
  const game::GameState& state = game::State(engine);
  out << "\n== " << engine.sceneName() << "   (Tovi Coins " << state.meso << ", hint items "
      << state.hint << ")\n";
  if (!engine.notice().empty()) out << "  !! " << engine.notice() << '\n';
  for (const ViewItem& item : items) {
    switch (item.kind) {
      case ViewItem::Kind::Label:
        if (!item.text.empty()) out << "     " << item.text << '\n';
        break;
      case ViewItem::Kind::Picture:
        out << "     [picture: " << item.text << "]\n";
        break;
      case ViewItem::Kind::Button:
        out << "  [" << numbering.Of(item) << "] " << item.text << '\n';
        break;
      case ViewItem::Kind::Input: {
        int number = numbering.Of(item);
        out << "  [" << number << "] ____ " << item.text << "  (type: " << number
            << " your answer)\n";
        break;
      }
    }
  }
  out << "> " << std::flush;
}

// Lets the game run on after a press: frames of the game's fixed frame time, enough for a
// shown object to start and a scene change to finish. The time the player took to think is not
// game time: a message that a press starts is the one the next screen shows.
void Settle(engine::Engine& engine) {
  for (int i = 0; i < 3 || (engine.loading() && i < 30); ++i) engine.Step(engine::kFixedFrameTime);
}

}  // namespace

int RunTextPlay(engine::Engine& engine, std::istream& in, std::ostream& out) {
  engine.Step(engine::kFixedFrameTime);
  Numbering numbering(engine);
  std::string line;
  while (!engine.app().quitRequested) {
    auto items = canvas::SceneView(engine);
    Show(engine, items, numbering, out);
    if (!std::getline(in, line)) break;
    if (line == "q" || line == "quit") break;
    std::size_t end = 0;
    int choice = 0;
    try {
      choice = std::stoi(line, &end);
    } catch (const std::exception&) {
      out << "Type the number of a button, or a number and your answer. q quits.\n";
      continue;
    }
    const ViewItem* chosen = nullptr;
    for (const ViewItem& item : items)
      if (choice > 0 && numbering.Of(item) == choice) chosen = &item;
    if (!chosen || !canvas::Reachable(engine, *chosen->object)) {
      out << "There is no " << choice << " on this screen.\n";
      continue;
    }
    std::string text = end < line.size() ? line.substr(end + 1) : "";
    if (chosen->kind == ViewItem::Kind::Button) {
      chosen->object->Get<engine::Button>()->Press();
    } else {
      auto* input = chosen->object->Get<engine::TextInput>();
      input->SetText(text);
      input->Submit();
    }
    Settle(engine);
    for (const std::string& url : engine.app().urlsToOpen) out << "(open " << url << ")\n";
    engine.app().urlsToOpen.clear();
  }
  out << "\nBye.\n";
  return 0;
}

}  // namespace frontend
