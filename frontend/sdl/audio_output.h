// The game's audio sources on SDL's audio device. The looping source that plays is the music:
// one voice, at the source's volume, on across scene loads as long as its object lives. Every
// other source plays its clip from the start on a free channel each time its play count grows.
// Clips are the pack's WAV sounds, read through the engine's asset service ("sounds/chime.wav")
// and decoded once by SDL; audio_mix.h mixes them. (SDL's own WAV decoder does all the game
// needs: a mixer library would bring a MIDI synthesizer and five codecs with their libraries.)
// Without an audio device the game runs silent and says so once in the log.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/player_settings.h"
#include "engine/widgets.h"
#include "frontend/sdl/audio_mix.h"

namespace frontend::sdl {

// What the window does with the audio: the window module holds the output of the media module
// (media.h) through this interface alone, whose type information each module has a copy of.
class GameAudio {
 public:
  virtual ~GameAudio() = default;
  // After every step: starts, restarts, stops and turns the sources' sounds.
  virtual void Sync(engine::Engine& engine) = 0;
  // While the window is hidden, nothing plays; back on screen, the music goes on.
  virtual void SetHidden(bool hidden) = 0;
};

class AudioOutput : public GameAudio {
 public:
  explicit AudioOutput(engine::Log& log);
  ~AudioOutput() override;
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  bool silent() const { return device_ == 0; }

  void Sync(engine::Engine& engine) override;
  void SetHidden(bool hidden) override;

  // What plays, for tests and the log.
  const std::string& musicClip() const { return musicClip_; }
  int musicStarts() const { return musicStarts_; }
  int playingChannels() const;  // clips sounding or paused, the music aside
  // Whether music is heard: started, and neither paused nor turned off.
  bool musicPlaying() const;
  bool musicPaused() const;  // started and held: the window hidden, or music turned off
  int musicVolume() const;   // 0..kFullVolume

 private:
  static constexpr int kChannels = 16;
  static constexpr int kMusic = 0;  // the voice of the music; the clips' channels follow it
  struct Tracked {
    std::uint64_t playCount = 0;
    bool persistent = false;
    int channel = -1;
    float volume = -1;
  };
  // The device's thread asks for each buffer it plays (SDL holds the device's lock meanwhile).
  static void Fill(void* self, Uint8* stream, int bytes);

  void Scan(engine::Engine& engine);
  void Follow(engine::AudioSource& source, Tracked& tracked);
  void StartMusic(engine::AudioSource& source);
  void StopMusic();
  std::shared_ptr<const Clip> Load(const std::string& clip);
  void Missing(const std::string& clip, const std::string& why);

  engine::Log& log_;
  engine::PlayerSettings settings_;
  const engine::Assets* assets_ = nullptr;  // the engine's, from the first Sync on
  SDL_AudioDeviceID device_ = 0;
  bool hidden_ = false;
  bool musicOff_ = false;  // music is turned off in the settings
  std::uint64_t revision_ = 0;
  std::uint64_t sceneLoads_ = 0;
  std::map<engine::AudioSource*, Tracked> sources_;
  engine::AudioSource* musicSource_ = nullptr;
  std::string musicClip_;
  int musicStarts_ = 0;
  std::map<std::string, std::shared_ptr<const Clip>, std::less<>> clips_;
  std::set<std::string, std::less<>> missing_;
  // Mixed on the device's thread: reached only under the device's lock (VoicesLock).
  mutable std::array<Voice, 1 + kChannels> voices_;
};

// Scale of the game's volume (0..1) to the mixer's (0..kFullVolume).
int MixerVolume(float volume);

}  // namespace frontend::sdl
