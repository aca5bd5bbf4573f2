// The fixed captions of the offer popups. Each caption component writes its text into the
// label on its own object when it starts, which for a popup the scene keeps hidden is the
// first time the popup opens.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/object.h"

namespace engine {
class Label;
class Registry;
}  // namespace engine

namespace game {

// "\n" is a line break; the space before it belongs to the first line.
inline constexpr std::string_view kHintBarCaption = "Would you like to see a hint?";
inline constexpr std::string_view kHintBuyCaption =
    "Would you like to pay 800 Tovi Coins \nand get an Answer?";
inline constexpr std::string_view kHintUseCaption = "Would you want to see Answer \nusing an item?";
inline constexpr std::string_view kAdOfferCaption =
    "Would you like to watch the ad \nand get 1,000 Tovi Coins?";

class PopupCaption : public engine::Component {
 public:
  // Whatever the scene sets, the caption goes into the label on this component's object.
  engine::Label* popuptext = nullptr;

  void Start() override;

 protected:
  explicit PopupCaption(std::string_view caption) : caption_(caption) {}
  template <class T>
  static void ReflectAs(engine::Registry& registry, const char* name);

 private:
  std::string_view caption_;
  std::int32_t i = 1;
};

struct PopupText : PopupCaption {
  PopupText() : PopupCaption(kHintBarCaption) {}
  static void Reflect(engine::Registry& registry);
};
struct TextHintBuy : PopupCaption {
  TextHintBuy() : PopupCaption(kHintBuyCaption) {}
  static void Reflect(engine::Registry& registry);
};
struct TexthintUse : PopupCaption {
  TexthintUse() : PopupCaption(kHintUseCaption) {}
  static void Reflect(engine::Registry& registry);
};
struct Textad : PopupCaption {
  Textad() : PopupCaption(kAdOfferCaption) {}
  static void Reflect(engine::Registry& registry);
};

}  // namespace game
