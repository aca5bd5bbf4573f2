/*
 * Turns the stored integers into settings and back. Reading repairs values out of range and fills
 * in missing keys with defaults; writing goes through one helper that skips unchanged keys.
 */
#include "engine/player_settings.h"

#include <algorithm>

namespace engine {

PlayerSettings PlayerSettings::Read(const PreferenceStore& prefs) {
  PlayerSettings s;
  s.music = prefs.GetInt(kMusicKey, 1) != 0;
  s.sound = prefs.GetInt(kSoundKey, 1) != 0;
  s.volume = std::clamp(prefs.GetInt(kVolumeKey, s.volume), 0, kMaxVolume);
  std::int32_t size = prefs.GetInt(kTextSizeKey, 100);
  // Rounds down to a supported size: 130 gives 125, and anything below 125 gives 100.
  s.textSize = size >= 150 ? 150 : size >= 125 ? 125 : 100;
  s.reducedMotion = prefs.GetInt(kReducedMotionKey, 0) != 0;
  return s;
}

void PlayerSettings::Write(PreferenceStore& prefs) const {
  // Each key only when it changes: every write replaces the store's file.
  auto set = [&](const char* key, std::int32_t value) {
    // HasKey comes first because GetInt returns 0 for a missing key, which would look like a
    // stored 0.
    if (!prefs.HasKey(key) || prefs.GetInt(key) != value) prefs.SetInt(key, value);
  };
  set(kMusicKey, music ? 1 : 0);
  set(kSoundKey, sound ? 1 : 0);
  set(kVolumeKey, volume);
  set(kTextSizeKey, textSize);
  set(kReducedMotionKey, reducedMotion ? 1 : 0);
}

}  // namespace engine
