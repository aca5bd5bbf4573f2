#include "frontend/sdl/audio_output.h"

#include <algorithm>
#include <cmath>

namespace frontend::sdl {
namespace {

SDL_RWops* Open(const std::string& bytes) {
  return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
}

void Collect(engine::Object& object, bool persistent,
             std::vector<std::pair<engine::AudioSource*, bool>>& out) {
  if (object.destroyed()) return;
  for (auto& component : object.components())
    if (auto* source = engine::As<engine::AudioSource>(component.get()))
      out.push_back({source, persistent});
  for (auto& child : object.children()) Collect(*child, persistent, out);
}

}  // namespace

int MixerVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

AudioOutput::AudioOutput(engine::Log& log) : log_(log) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
      // The clips' own rate: nothing is resampled while it plays.
      Mix_OpenAudio(22050, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    log_.Write(std::string("No audio device (") + SDL_GetError() + "): the game plays silent.");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  open_ = true;
  Mix_AllocateChannels(16);
}

AudioOutput::~AudioOutput() {
  if (!open_) return;
  Mix_HaltMusic();
  Mix_HaltChannel(-1);
  chunks_.clear();
  music_.clear();
  musicBytes_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int AudioOutput::playingChannels() const {
  return open_ ? Mix_Playing(-1) : 0;
}

void AudioOutput::SetHidden(bool hidden) {
  if (!open_ || hidden == hidden_) return;
  hidden_ = hidden;
  if (hidden) {
    Mix_PauseMusic();
    Mix_Pause(-1);
  } else {
    if (!musicPaused_) Mix_ResumeMusic();
    Mix_Resume(-1);
  }
}

bool AudioOutput::musicPlaying() const {
  return open_ && Mix_PlayingMusic() && !Mix_PausedMusic();
}

void AudioOutput::Sync(engine::Engine& engine) {
  assets_ = &engine.assets();
  if (engine.sceneLoads() != sceneLoads_) {
    // Sources of the old scene are gone; only those kept across loads carry on.
    sceneLoads_ = engine.sceneLoads();
    std::erase_if(sources_, [](const auto& entry) { return !entry.second.persistent; });
    if (musicSource_ && !sources_.contains(musicSource_)) StopMusic();
  }
  // Plays, stops and destroyed objects all touch the revision; volume and pause do not, so the
  // sources already known are followed every frame.
  if (engine.revision() != revision_) {
    revision_ = engine.revision();
    Scan(engine);
  }
  // The player's settings, read every frame: a change in the Settings popup applies at once.
  settings_ = engine::PlayerSettings::Read(engine.prefs());
  for (auto& [source, tracked] : sources_) Follow(*source, tracked);
}

void AudioOutput::Scan(engine::Engine& engine) {
  std::vector<std::pair<engine::AudioSource*, bool>> found;
  Collect(engine.sceneRoot(), false, found);
  Collect(engine.persistentRoot(), true, found);
  std::map<engine::AudioSource*, Tracked> next;
  for (auto [source, persistent] : found) {
    auto it = sources_.find(source);
    // A source seen for the first time counts from zero: one started while its scene woke
    // plays now.
    Tracked tracked = it == sources_.end() ? Tracked{} : it->second;
    tracked.persistent = persistent;
    next.emplace(source, tracked);
  }
  if (musicSource_ && !next.contains(musicSource_)) StopMusic();
  sources_ = std::move(next);
}

void AudioOutput::Follow(engine::AudioSource& source, Tracked& tracked) {
  if (source.clip.empty()) return;
  bool restarted = source.playCount() > tracked.playCount;
  tracked.playCount = source.playCount();
  if (source.loop) {
    if (restarted && source.isPlaying()) StartMusic(source);
    if (musicSource_ != &source) return;
    if (!source.isPlaying()) {
      StopMusic();
      return;
    }
    const float volume = source.volume * settings_.musicGain();
    if (volume != tracked.volume && open_) Mix_VolumeMusic(MixerVolume(volume));
    tracked.volume = volume;
    // Music off pauses it: it goes on where it was when the player turns it on again.
    const bool paused = !settings_.music;
    if (paused != musicPaused_ && open_) {
      musicPaused_ = paused;
      if (musicPaused_)
        Mix_PauseMusic();
      else if (!hidden_)
        Mix_ResumeMusic();
    }
    return;
  }
  if (!open_) return;
  Mix_Chunk* chunk = Chunk(source.clip);
  bool ours = tracked.channel >= 0 && chunk && Mix_GetChunk(tracked.channel) == chunk &&
              Mix_Playing(tracked.channel);
  if (restarted && source.isPlaying() && chunk && settings_.sound) {
    if (ours) Mix_HaltChannel(tracked.channel);
    tracked.channel = Mix_PlayChannel(-1, chunk, 0);
    tracked.volume = -1;
    ours = tracked.channel >= 0;
  }
  if (!ours) return;
  if (!source.isPlaying()) {
    Mix_HaltChannel(tracked.channel);
    tracked.channel = -1;
    return;
  }
  const float volume = source.volume * settings_.soundGain();
  if (volume != tracked.volume) Mix_Volume(tracked.channel, MixerVolume(volume));
  tracked.volume = volume;
  if (!hidden_ && Mix_Paused(tracked.channel)) Mix_Resume(tracked.channel);
}

void AudioOutput::StartMusic(engine::AudioSource& source) {
  musicSource_ = &source;
  musicClip_ = source.clip;
  ++musicStarts_;
  sources_[&source].volume = -1;
  if (!open_) return;
  Mix_Music* music = Music(source.clip);
  if (!music) {
    Mix_HaltMusic();
    return;
  }
  Mix_VolumeMusic(MixerVolume(source.volume * settings_.musicGain()));
  Mix_PlayMusic(music, -1);
  if (hidden_) Mix_PauseMusic();
}

void AudioOutput::StopMusic() {
  musicSource_ = nullptr;
  musicClip_.clear();
  if (open_) Mix_HaltMusic();
}

Mix_Chunk* AudioOutput::Chunk(const std::string& clip) {
  if (auto it = chunks_.find(clip); it != chunks_.end()) return it->second.get();
  std::string bytes;
  engine::Status read = assets_->Read(clip, bytes);
  // The chunk is decoded into memory of its own: the bytes may go.
  Mix_Chunk* chunk = read ? Mix_LoadWAV_RW(Open(bytes), 1) : nullptr;
  if (!chunk) Missing(clip, read ? Mix_GetError() : read.error);
  chunks_[clip].reset(chunk);
  return chunk;
}

Mix_Music* AudioOutput::Music(const std::string& clip) {
  if (auto it = music_.find(clip); it != music_.end()) return it->second.get();
  // Music streams from its bytes while it plays: they stay as long as the music does.
  std::string& bytes = musicBytes_[clip];
  engine::Status read = assets_->Read(clip, bytes);
  Mix_Music* music = read ? Mix_LoadMUS_RW(Open(bytes), 1) : nullptr;
  if (!music) Missing(clip, read ? Mix_GetError() : read.error);
  music_[clip].reset(music);
  return music;
}

void AudioOutput::Missing(const std::string& clip, const std::string& why) {
  if (missing_.insert(clip).second)
    log_.Write("The sound \"" + clip + "\" cannot be played (" + why + "): it plays silent.");
}

}  // namespace frontend::sdl
