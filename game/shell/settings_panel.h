// The Settings popup's controls: music and sound on or off, the volume, the text size and motion
// on or off (the player's reduced motion), each kept in the preference store at once
// (engine/player_settings.h) and shown on its own label, and by its button's colour.
// Nothing of the game's state is touched.
#pragma once

#include "engine/color.h"
#include "engine/object.h"

namespace engine {
class Image;
class Label;
class Registry;
}  // namespace engine

namespace game {

class SettingsPanel : public engine::Component {
 public:
  engine::Label* music = nullptr;     // "Music: on"
  engine::Label* sound = nullptr;     // "Sound: on"
  engine::Label* volume = nullptr;    // "Volume: 10 / 10"
  engine::Label* textSize = nullptr;  // "Text size: 100%"
  engine::Label* motion = nullptr;    // "Motion: on"
  // The toggles' and the text sizes' buttons, which show what is on and what is chosen: teal,
  // as the game's main buttons, for on and chosen; slate, as its quiet ones, for off and the
  // other sizes.
  engine::Image* musicButton = nullptr;
  engine::Image* soundButton = nullptr;
  engine::Image* motionButton = nullptr;
  engine::Image* size100 = nullptr;
  engine::Image* size125 = nullptr;
  engine::Image* size150 = nullptr;
  static constexpr engine::Color kOnColor = 0x1f7a70ff;
  static constexpr engine::Color kOffColor = 0x5a626bff;

  void Start() override { Show(); }
  void ToggleMusic();
  void ToggleSound();
  void ToggleMotion();
  void Quieter();
  void Louder();
  void TextSize100() { SetTextSize(100); }
  void TextSize125() { SetTextSize(125); }
  void TextSize150() { SetTextSize(150); }
  static void Reflect(engine::Registry& registry);

 private:
  void SetTextSize(int percent);
  void Show();
};

}  // namespace game
