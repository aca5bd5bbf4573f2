// The small scenes of the frame composer's table (tests/frontend/frame_cases.json), built alike
// by the window's test and by the browser's core for the page's test: each object a rectangle
// in canvas units with, as its case says, a colour ("fill", "#rrggbbaa"), a button that does
// nothing when pressed, a label's text.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/object.h"
#include "engine/widgets.h"

namespace testing_support {

inline engine::Color CaseColor(const nlohmann::json& hex) {
  return static_cast<engine::Color>(std::stoul(hex.get<std::string>().substr(1), nullptr, 16));
}

inline void BuildCaseScene(const nlohmann::json& objects, engine::Object& root) {
  for (const nlohmann::json& item : objects) {
    engine::Object& object = root.AddChild(item.at("name").get<std::string>());
    const nlohmann::json& rect = item.at("rect");
    object.SetLocalPosition({rect[0].get<float>(), rect[1].get<float>(), 0});
    object.width = rect[2].get<float>();
    object.height = rect[3].get<float>();
    if (item.contains("fill")) {
      auto& image = object.Add<engine::Image>();
      image.color = CaseColor(item["fill"]);
      image.radius = item.value("radius", 0.0f);
    }
    if (item.value("button", false))
      object.Add<engine::Button>().onClick.push_back({.action = [] {}});
    if (item.contains("label")) {
      auto& label = object.Add<engine::Label>();
      label.SetText(item["label"].get<std::string>());
      label.color = 0xffffffff;
    }
  }
}

}  // namespace testing_support
