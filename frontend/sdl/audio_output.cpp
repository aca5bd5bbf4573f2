#include "frontend/sdl/audio_output.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace frontend::sdl {
namespace {

// The clips' own rate: nothing is resampled while it plays.
constexpr int kRate = 22050;

// Holds the audio device's lock while the voices change or are read.
class VoicesLock {
 public:
  explicit VoicesLock(SDL_AudioDeviceID device) : device_(device) {
    if (device_) SDL_LockAudioDevice(device_);
  }
  ~VoicesLock() {
    if (device_) SDL_UnlockAudioDevice(device_);
  }
  VoicesLock(const VoicesLock&) = delete;
  VoicesLock& operator=(const VoicesLock&) = delete;

 private:
  SDL_AudioDeviceID device_;
};

// A WAV file decoded to 16-bit samples at kRate, mono or stereo as it was; nullptr with `why`.
std::shared_ptr<const Clip> Decode(const std::string& bytes, std::string& why) {
  SDL_AudioSpec spec{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, &spec,
                      &data, &length)) {
    why = SDL_GetError();
    return nullptr;
  }
  auto clip = std::make_shared<Clip>();
  clip->channels = spec.channels >= 2 ? 2 : 1;
  SDL_AudioCVT cvt{};
  if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                        static_cast<Uint8>(clip->channels), kRate) < 0) {
    why = SDL_GetError();
    SDL_FreeWAV(data);
    return nullptr;
  }
  std::vector<Uint8> buffer(static_cast<std::size_t>(length) *
                            static_cast<std::size_t>(cvt.len_mult));
  std::memcpy(buffer.data(), data, length);
  SDL_FreeWAV(data);
  std::size_t size = length;
  if (cvt.needed) {
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&cvt) != 0) {
      why = SDL_GetError();
      return nullptr;
    }
    size = static_cast<std::size_t>(cvt.len_cvt);
  }
  clip->samples.resize(size / sizeof(std::int16_t));
  std::memcpy(clip->samples.data(), buffer.data(), clip->samples.size() * sizeof(std::int16_t));
  return clip;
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
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * kFullVolume));
}

AudioOutput::AudioOutput(engine::Log& log) : log_(log) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    SDL_AudioSpec wanted{};
    wanted.freq = kRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = &AudioOutput::Fill;
    wanted.userdata = this;
    // No changes allowed: SDL converts this stream to whatever the device plays.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  }
  if (!device_) {
    log_.Write(std::string("No audio device (") + SDL_GetError() + "): the game plays silent.");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  SDL_PauseAudioDevice(device_, 0);
}

AudioOutput::~AudioOutput() {
  if (!device_) return;
  SDL_CloseAudioDevice(device_);  // its thread ends: nothing mixes the voices any more
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::Fill(void* self, Uint8* stream, int bytes) {
  Mix(static_cast<AudioOutput*>(self)->voices_, reinterpret_cast<std::int16_t*>(stream),
      static_cast<std::size_t>(bytes) / (2 * sizeof(std::int16_t)));
}

int AudioOutput::playingChannels() const {
  VoicesLock lock(device_);
  return static_cast<int>(
      std::count_if(voices_.begin() + 1, voices_.end(), [](const Voice& v) { return v.active(); }));
}

bool AudioOutput::musicPlaying() const {
  VoicesLock lock(device_);
  return device_ && voices_[kMusic].active() && !voices_[kMusic].paused;
}

bool AudioOutput::musicPaused() const {
  VoicesLock lock(device_);
  return device_ && voices_[kMusic].active() && voices_[kMusic].paused;
}

int AudioOutput::musicVolume() const {
  VoicesLock lock(device_);
  return voices_[kMusic].volume;
}

void AudioOutput::SetHidden(bool hidden) {
  if (!device_ || hidden == hidden_) return;
  hidden_ = hidden;
  VoicesLock lock(device_);
  for (Voice& voice : voices_) voice.paused = hidden;
  // Back on screen, music turned off stays held.
  if (!hidden) voices_[kMusic].paused = musicOff_;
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
    if (volume != tracked.volume && device_) {
      VoicesLock lock(device_);
      voices_[kMusic].volume = MixerVolume(volume);
    }
    tracked.volume = volume;
    // Music off holds it: it goes on where it was when the player turns it on again.
    const bool off = !settings_.music;
    if (off != musicOff_ && device_) {
      musicOff_ = off;
      VoicesLock lock(device_);
      voices_[kMusic].paused = musicOff_ || hidden_;
    }
    return;
  }
  if (!device_) return;
  std::shared_ptr<const Clip> clip = Load(source.clip);  // decoded before the lock is taken
  VoicesLock lock(device_);
  auto ours = [&] {
    return tracked.channel > kMusic && clip && voices_[tracked.channel].clip == clip;
  };
  if (restarted && source.isPlaying() && clip && settings_.sound) {
    if (ours()) voices_[tracked.channel].clip.reset();
    auto free = std::find_if(voices_.begin() + 1, voices_.end(),
                             [](const Voice& v) { return !v.active(); });
    tracked.channel = free == voices_.end() ? -1 : static_cast<int>(free - voices_.begin());
    if (tracked.channel > kMusic) voices_[tracked.channel] = Voice{clip};
    tracked.volume = -1;
  }
  if (!ours()) return;
  Voice& voice = voices_[tracked.channel];
  if (!source.isPlaying()) {
    voice.clip.reset();
    tracked.channel = -1;
    return;
  }
  const float volume = source.volume * settings_.soundGain();
  if (volume != tracked.volume) voice.volume = MixerVolume(volume);
  tracked.volume = volume;
  if (!hidden_) voice.paused = false;
}

void AudioOutput::StartMusic(engine::AudioSource& source) {
  musicSource_ = &source;
  musicClip_ = source.clip;
  ++musicStarts_;
  sources_[&source].volume = -1;
  if (!device_) return;
  std::shared_ptr<const Clip> clip = Load(source.clip);
  VoicesLock lock(device_);
  voices_[kMusic] = Voice{clip, 0, MixerVolume(source.volume * settings_.musicGain()), true,
                          hidden_ || musicOff_};
}

void AudioOutput::StopMusic() {
  musicSource_ = nullptr;
  musicClip_.clear();
  VoicesLock lock(device_);
  voices_[kMusic].clip.reset();
}

std::shared_ptr<const Clip> AudioOutput::Load(const std::string& name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  std::string bytes;
  engine::Status read = assets_->Read(name, bytes);
  std::string why = read ? std::string() : read.error;
  std::shared_ptr<const Clip> clip = read ? Decode(bytes, why) : nullptr;
  if (!clip) Missing(name, why);
  clips_[name] = clip;
  return clip;
}

void AudioOutput::Missing(const std::string& clip, const std::string& why) {
  if (missing_.insert(clip).second)
    log_.Write("The sound \"" + clip + "\" cannot be played (" + why + "): it plays silent.");
}

}  // namespace frontend::sdl
