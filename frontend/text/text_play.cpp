#include "frontend/text/text_play.h"

#include <chrono>
#include <istream>
#include <ostream>
#include <string>

#include "engine/engine.h"
#include "engine/widgets.h"
#include "frontend/scene_view.h"
#include "game/state/direct_script.h"

namespace frontend {
namespace {

constexpr float kFrame = 1.0f / 30.0f;
constexpr float kLongestFrame = 10.0f;

// The controls of `items`, numbered from 1 in the order they are shown.
bool IsControl(const ViewItem& item) {
  return item.kind == ViewItem::Kind::Button || item.kind == ViewItem::Kind::Input;
}

std::vector<const ViewItem*> Controls(const std::vector<ViewItem>& items) {
  std::vector<const ViewItem*> controls;
  for (const ViewItem& item : items)
    if (IsControl(item)) controls.push_back(&item);
  return controls;
}

void Show(engine::Engine& engine, const std::vector<ViewItem>& items, std::ostream& out) {
  out << "\n== " << engine.sceneName() << "   (Tovi Coins " << game::DirectScript::meso
      << ", hint items " << game::DirectScript::hint << ")\n";
  int number = 0;
  for (const ViewItem& item : items) {
    if (IsControl(item)) ++number;
    switch (item.kind) {
      case ViewItem::Kind::Label:
        if (!item.text.empty()) out << "     " << item.text << '\n';
        break;
      case ViewItem::Kind::Picture:
        out << "     [picture: " << item.text << "]\n";
        break;
      case ViewItem::Kind::Button:
        out << "  [" << number << "] " << item.text << '\n';
        break;
      case ViewItem::Kind::Input:
        out << "  [" << number << "] ____ " << item.text << "  (type: " << number
            << " your answer)\n";
        break;
    }
  }
  out << "> " << std::flush;
}

// Lets the game run on: the time the player took passes as one frame, so that messages fade as
// they would on screen, then a few short frames finish scene changes.
void Settle(engine::Engine& engine, std::chrono::steady_clock::time_point& last) {
  auto now = std::chrono::steady_clock::now();
  float waited = std::chrono::duration<float>(now - last).count();
  last = now;
  engine.Step(waited < kLongestFrame ? waited : kLongestFrame);
  for (int i = 0; i < 3 || (engine.loading() && i < 30); ++i) engine.Step(kFrame);
}

}  // namespace

int RunTextPlay(engine::Engine& engine, std::istream& in, std::ostream& out) {
  auto last = std::chrono::steady_clock::now();
  engine.Step(kFrame);
  std::string line;
  while (!engine.app().quitRequested) {
    auto items = SceneView(engine);
    auto controls = Controls(items);
    Show(engine, items, out);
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
    if (choice < 1 || choice > static_cast<int>(controls.size())) {
      out << "There is no " << choice << " on this screen.\n";
      continue;
    }
    const ViewItem& item = *controls[static_cast<std::size_t>(choice - 1)];
    std::string text = end < line.size() ? line.substr(end + 1) : "";
    if (item.kind == ViewItem::Kind::Button) {
      item.object->Get<engine::Button>()->Press();
    } else {
      auto* input = item.object->Get<engine::TextInput>();
      input->SetText(text);
      input->Submit();
    }
    Settle(engine, last);
    for (const std::string& url : engine.app().urlsToOpen) out << "(open " << url << ")\n";
    engine.app().urlsToOpen.clear();
  }
  out << "\nBye.\n";
  return 0;
}

}  // namespace frontend
