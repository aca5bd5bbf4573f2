// The player's own settings, kept in the preference store under keys of their own (the game's
// "Meso", "Count" and "Hint" are not touched): music and sound on or off, a volume, a text
// size, and reduced motion. The scenes change them (game/shell/settings_panel.h); every front end
// reads them each frame, so a change applies at once.
#pragma once

#include <cstdint>

#include "engine/prefs.h"

namespace engine {

struct PlayerSettings {
  static constexpr const char* kMusicKey = "Settings.Music";                  // 1 on, 0 off
  static constexpr const char* kSoundKey = "Settings.Sound";                  // 1 on, 0 off
  static constexpr const char* kVolumeKey = "Settings.Volume";                // 0..10
  static constexpr const char* kTextSizeKey = "Settings.TextSize";            // 100, 125 or 150 (%)
  static constexpr const char* kReducedMotionKey = "Settings.ReducedMotion";  // 1 on, 0 off
  static constexpr std::int32_t kMaxVolume = 10;

  bool music = true;
  bool sound = true;
  std::int32_t volume = kMaxVolume;  // the sources' own volumes, as the scenes set them
  std::int32_t textSize = 100;
  // Every motion stays out: the front ends' own (a scene change's fade, the clear's burst) and
  // the scenes' (the wrong answer's shake, the clear panel's light, the coin counter's sign).
  bool reducedMotion = false;

  // What scales a source's own volume: 0 when off.
  float musicGain() const { return music ? static_cast<float>(volume) / kMaxVolume : 0; }
  float soundGain() const { return sound ? static_cast<float>(volume) / kMaxVolume : 0; }
  float textScale() const { return static_cast<float>(textSize) / 100; }

  // Values out of range (a hand-edited file) fall back to the nearest good one.
  static PlayerSettings Read(const PreferenceStore& prefs);
  void Write(PreferenceStore& prefs) const;
};

}  // namespace engine
