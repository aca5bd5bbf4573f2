// Writes the default pack's sound clips as 16-bit mono WAV files: chime.wav, the short sound of a
// cleared level, burst.wav, the sparkle over it, fanfare.wav, the larger one of a category's last
// level, wrong.wav, the shorter one of a wrong answer, and theme.wav, a tune that loops without a
// click. The pack carries what it writes (packs/default/sounds/); a test keeps the two
// the same. After changing a sound:
//   build/dev/tools/tovi_make_clips packs/default/sounds
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;

struct Note {
  double start;     // seconds
  double length;    // seconds
  double pitch;     // semitones from A4 (440 Hz)
  double loudness;  // 0..1
};

double Frequency(double pitch) {
  return 440.0 * std::pow(2.0, pitch / 12.0);
}

// A soft bell: a few harmonics, a quick attack and an exponential fade that reaches silence
// at the note's end, so that notes never click.
void Mix(std::vector<double>& samples, const Note& note, double decay) {
  auto first = static_cast<std::size_t>(note.start * kRate);
  auto count = static_cast<std::size_t>(note.length * kRate);
  double f = Frequency(note.pitch);
  for (std::size_t i = 0; i < count && first + i < samples.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double attack = std::min(1.0, t / 0.008);
    double release = std::min(1.0, (note.length - t) / 0.03);
    double envelope = attack * release * std::exp(-decay * t);
    double w = 2 * std::numbers::pi * f * t;
    double tone = std::sin(w) + 0.3 * std::sin(2 * w) + 0.1 * std::sin(3 * w);
    samples[first + i] += note.loudness * envelope * tone / 1.4;
  }
}

bool WriteWav(const std::string& path, const std::vector<double>& samples) {
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  for (double s : samples) {
    double clipped = std::max(-1.0, std::min(1.0, s));
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clipped * 32000))));
  }
  return static_cast<bool>(out);
}

std::vector<double> Chime() {
  std::vector<double> samples(static_cast<std::size_t>(0.8 * kRate));
  Mix(samples, {0.0, 0.8, 19, 0.55}, 5);   // E6
  Mix(samples, {0.09, 0.71, 26, 0.5}, 5);  // B6
  return samples;
}

// A quick run up a major chord, high and soft, each note ringing under the next: the sparkle of
// coins flying off the clear panel, under half a second.
std::vector<double> Burst() {
  const double run[] = {24, 28, 31, 36, 40, 43};  // A5 major, up two octaves
  std::vector<double> samples(static_cast<std::size_t>(0.45 * kRate));
  for (int i = 0; i < 6; ++i) Mix(samples, {i * 0.04, 0.45 - i * 0.04, run[i], 0.28}, 9);
  return samples;
}

// The last level of a category: three rising notes, then the chord they make, held and fading.
std::vector<double> Fanfare() {
  std::vector<double> samples(static_cast<std::size_t>(1.3 * kRate));
  Mix(samples, {0.0, 0.14, 3, 0.4}, 4);    // C5
  Mix(samples, {0.12, 0.14, 7, 0.4}, 4);   // E5
  Mix(samples, {0.24, 0.14, 10, 0.4}, 4);  // G5
  for (double pitch : {3.0, 7.0, 10.0, 15.0}) Mix(samples, {0.36, 0.94, pitch, 0.28}, 3);
  return samples;
}

// Two low notes falling a semitone: the short, soft "not quite" of a wrong answer.
std::vector<double> Wrong() {
  std::vector<double> samples(static_cast<std::size_t>(0.34 * kRate));
  Mix(samples, {0.0, 0.16, -9, 0.5}, 8);   // C4
  Mix(samples, {0.14, 0.2, -10, 0.5}, 8);  // B3
  return samples;
}

// Sixteen eighth notes at 120 beats a minute over two bass notes: four seconds, a loop.
std::vector<double> Theme() {
  constexpr double kEighth = 0.25;
  const double melody[16] = {3, 7, 10, 7, 12, 10, 7, 5, 3, 5, 7, 10, 8, 7, 5, 3};
  std::vector<double> samples(static_cast<std::size_t>(16 * kEighth * kRate));
  for (int i = 0; i < 16; ++i) Mix(samples, {i * kEighth, kEighth, melody[i], 0.35}, 6);
  Mix(samples, {0, 2, -21, 0.4}, 1.5);  // C2
  Mix(samples, {2, 2, -16, 0.4}, 1.5);  // F2
  return samples;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_clips OUTPUT_DIRECTORY\n");
    return 2;
  }
  std::string dir = argv[1];
  if (!WriteWav(dir + "/chime.wav", Chime()) || !WriteWav(dir + "/burst.wav", Burst()) ||
      !WriteWav(dir + "/fanfare.wav", Fanfare()) || !WriteWav(dir + "/theme.wav", Theme()) ||
      !WriteWav(dir + "/wrong.wav", Wrong())) {
    std::fprintf(stderr, "make_clips: cannot write into %s\n", dir.c_str());
    return 1;
  }
  return 0;
}
