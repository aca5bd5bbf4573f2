/*
 * Applies the player's choices in the Settings popup. Each control passes one small edit to
 * ChangeSettings and then calls Show, which reads the stored settings again and refreshes the
 * labels and buttons. The panel keeps no copy of the settings, so what it shows comes from the
 * store.
 */
#include "game/shell/settings_panel.h"

#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/player_settings.h"
#include "engine/registry.h"
#include "engine/widgets.h"

namespace game {
namespace {

// Reads the whole set, edits that copy and writes it back, so the other settings keep their stored
// values. `change` must take its argument by reference, or the edit is lost. Touch follows the
// write so that the new values are already stored when the front ends are told.
template <class Change>
void ChangeSettings(engine::Engine& engine, Change change) {
  auto settings = engine::PlayerSettings::Read(engine.prefs());
  change(settings);
  settings.Write(engine.prefs());
  engine.Touch();  // the front ends follow at once
}

}  // namespace

void SettingsPanel::ToggleMusic() {
  ChangeSettings(engine(), [](auto& s) { s.music = !s.music; });
  Show();
}
void SettingsPanel::ToggleSound() {
  ChangeSettings(engine(), [](auto& s) { s.sound = !s.sound; });
  Show();
}
void SettingsPanel::ToggleMotion() {
  ChangeSettings(engine(), [](auto& s) { s.reducedMotion = !s.reducedMotion; });
  Show();
}
void SettingsPanel::Quieter() {
  // Stops at 0: a press at the lowest volume stores 0 again.
  ChangeSettings(engine(), [](auto& s) { s.volume = std::max(0, s.volume - 1); });
  Show();
}
void SettingsPanel::Louder() {
  ChangeSettings(engine(), [](auto& s) {
    s.volume = std::min(engine::PlayerSettings::kMaxVolume, s.volume + 1);
  });
  Show();
}
// The value is stored unchecked. Show knows only 100, 125 and 150, so another size would leave all
// three size buttons in the off colour.
void SettingsPanel::SetTextSize(int percent) {
  ChangeSettings(engine(), [percent](auto& s) { s.textSize = percent; });
  Show();
}

// Labels and buttons are optional here: a null pointer is skipped and the rest is still refreshed.
void SettingsPanel::Show() {
  auto s = engine::PlayerSettings::Read(engine().prefs());
  if (music) music->SetText(std::string("Music: ") + (s.music ? "on" : "off"));
  if (sound) sound->SetText(std::string("Sound: ") + (s.sound ? "on" : "off"));
  if (volume)
    volume->SetText("Volume: " + std::to_string(s.volume) + " / " +
                    std::to_string(engine::PlayerSettings::kMaxVolume));
  if (textSize) textSize->SetText("Text size: " + std::to_string(s.textSize) + "%");
  // The stored flag is the reverse of the label: `reducedMotion` set to true reads "Motion: off",
  // and its button is marked by the same reversal below.
  if (motion) motion->SetText(std::string("Motion: ") + (s.reducedMotion ? "off" : "on"));
  auto mark = [](engine::Image* button, bool on) {
    if (button) button->color = on ? kOnColor : kOffColor;
  };
  mark(musicButton, s.music);
  mark(soundButton, s.sound);
  mark(motionButton, !s.reducedMotion);
  mark(size100, s.textSize == 100);
  mark(size125, s.textSize == 125);
  mark(size150, s.textSize == 150);
}

void SettingsPanel::Reflect(engine::Registry& registry) {
  registry.Add<SettingsPanel>("SettingsPanel")
      .Field("music", &SettingsPanel::music)
      .Field("sound", &SettingsPanel::sound)
      .Field("volume", &SettingsPanel::volume)
      .Field("textSize", &SettingsPanel::textSize)
      .Field("motion", &SettingsPanel::motion)
      .Field("musicButton", &SettingsPanel::musicButton)
      .Field("soundButton", &SettingsPanel::soundButton)
      .Field("motionButton", &SettingsPanel::motionButton)
      .Field("size100", &SettingsPanel::size100)
      .Field("size125", &SettingsPanel::size125)
      .Field("size150", &SettingsPanel::size150)
      .Op("ToggleMusic", &SettingsPanel::ToggleMusic)
      .Op("ToggleSound", &SettingsPanel::ToggleSound)
      .Op("ToggleMotion", &SettingsPanel::ToggleMotion)
      .Op("Quieter", &SettingsPanel::Quieter)
      .Op("Louder", &SettingsPanel::Louder)
      .Op("TextSize100", &SettingsPanel::TextSize100)
      .Op("TextSize125", &SettingsPanel::TextSize125)
      .Op("TextSize150", &SettingsPanel::TextSize150);
}

}  // namespace game
