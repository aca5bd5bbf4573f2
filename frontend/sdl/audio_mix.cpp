/*
 * Sums the playing voices block by block in 32 bits, then clamps each block into the 16-bit
 * output. Positions stay in the voices between calls, so nothing else may change them during a
 * mix.
 */
#include "frontend/sdl/audio_mix.h"

#include <algorithm>
#include <array>

namespace frontend::sdl {

void Mix(std::span<Voice> voices, std::int16_t* out, std::size_t frames) {
  // In blocks, summed at 32 bits so that loud clips together clamp instead of wrapping round.
  constexpr std::size_t kBlock = 512;
  std::array<std::int32_t, kBlock * 2> sum;
  for (std::size_t done = 0; done < frames;) {
    const std::size_t block = std::min(kBlock, frames - done);
    std::fill_n(sum.begin(), block * 2, 0);
    for (Voice& voice : voices) {
      if (!voice.active() || voice.paused) continue;
      const Clip& clip = *voice.clip;
      const std::size_t length = clip.frames();
      for (std::size_t i = 0; i < block && voice.active(); ++i) {
        if (voice.frame >= length) {
          // An empty clip is freed even when it loops, since rewinding would still leave no sample
          // to read.
          if (!voice.loop || length == 0) {
            // This may destroy what `clip` refers to, so the loop must leave at once.
            voice.clip.reset();
            break;
          }
          voice.frame = 0;
        }
        const std::int16_t* at = clip.samples.data() + voice.frame * clip.channels;
        const std::int32_t left = at[0], right = clip.channels > 1 ? at[1] : at[0];
        // At volume 64 of 128, a sample of 1000 adds 500.
        sum[i * 2] += left * voice.volume / kFullVolume;
        sum[i * 2 + 1] += right * voice.volume / kFullVolume;
        ++voice.frame;
      }
    }
    for (std::size_t i = 0; i < block * 2; ++i)
      out[done * 2 + i] = static_cast<std::int16_t>(std::clamp(sum[i], -32768, 32767));
    done += block;
  }
}

}  // namespace frontend::sdl
