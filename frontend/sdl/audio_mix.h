// The game's sounds mixed into one stereo stream: the music and up to sixteen clips at once, each
// at its own volume. The clips are the pack's WAV files, decoded once at the output's rate; the
// audio device's thread calls Mix for every buffer it plays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace frontend::sdl {

inline constexpr int kFullVolume = 128;

// A decoded clip: 16-bit samples at the output's rate, one or two channels interleaved.
struct Clip {
  std::vector<std::int16_t> samples;
  int channels = 1;
  std::size_t frames() const { return samples.size() / static_cast<std::size_t>(channels); }
};

// One clip playing: where it is, how loud, whether it loops or waits paused.
struct Voice {
  std::shared_ptr<const Clip> clip;  // nullptr: the voice is free
  std::size_t frame = 0;
  int volume = kFullVolume;  // 0..kFullVolume
  bool loop = false;
  bool paused = false;
  bool active() const { return clip != nullptr; }
};

// Writes `frames` stereo frames into `out`: every active voice that is not paused, scaled by its
// volume, summed and clamped to 16 bits. Voices move on; one that reaches its clip's end starts
// again when it loops and is freed when it does not.
void Mix(std::span<Voice> voices, std::int16_t* out, std::size_t frames);

}  // namespace frontend::sdl
