// The game's audio sources through SDL2_mixer. The looping source that plays is the music: one
// music stream, at the source's volume, on across scene loads as long as its object lives. Every
// other source plays its clip from the start on a free channel each time its play count grows.
// Clips are the pack's sounds, read through the engine's asset service ("sounds/chime.wav").
// Without an audio device the game runs silent and says so once in the log.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/player_settings.h"
#include "engine/widgets.h"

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

  bool silent() const { return !open_; }

  void Sync(engine::Engine& engine) override;
  void SetHidden(bool hidden) override;

  // What plays, for tests and the log.
  const std::string& musicClip() const { return musicClip_; }
  int musicStarts() const { return musicStarts_; }
  int playingChannels() const;
  // Whether music is heard: started, and neither paused nor turned off.
  bool musicPlaying() const;

 private:
  engine::PlayerSettings settings_;
  struct Tracked {
    std::uint64_t playCount = 0;
    bool persistent = false;
    int channel = -1;
    float volume = -1;
  };
  struct ChunkDeleter {
    void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
  };
  struct MusicDeleter {
    void operator()(Mix_Music* m) const { Mix_FreeMusic(m); }
  };

  void Scan(engine::Engine& engine);
  void Follow(engine::AudioSource& source, Tracked& tracked);
  void StartMusic(engine::AudioSource& source);
  void StopMusic();
  Mix_Chunk* Chunk(const std::string& clip);
  Mix_Music* Music(const std::string& clip);
  void Missing(const std::string& clip, const std::string& why);

  engine::Log& log_;
  const engine::Assets* assets_ = nullptr;  // the engine's, from the first Sync on
  bool open_ = false;
  bool hidden_ = false;
  bool musicPaused_ = false;  // music is turned off in the settings
  std::uint64_t revision_ = 0;
  std::uint64_t sceneLoads_ = 0;
  std::map<engine::AudioSource*, Tracked> sources_;
  engine::AudioSource* musicSource_ = nullptr;
  std::string musicClip_;
  int musicStarts_ = 0;
  std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkDeleter>, std::less<>> chunks_;
  // The bytes music streams from, declared before the music so that they go after it.
  std::map<std::string, std::string, std::less<>> musicBytes_;
  std::map<std::string, std::unique_ptr<Mix_Music, MusicDeleter>, std::less<>> music_;
  std::set<std::string, std::less<>> missing_;
};

// Scale of the game's volume (0..1) to SDL2_mixer's (0..128).
int MixerVolume(float volume);

}  // namespace frontend::sdl
