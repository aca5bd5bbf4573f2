// Which shared libraries the tovi program loads, as the dynamic loader reports them
// (LD_DEBUG=files): only the window loads SDL, and its sound and picture libraries come after
// its first frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/temp_dir.h"
#include "x_session.h"

namespace {

using testing_support::TempDir;
using window_testing::XSession;

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// What the loader wrote, from every process of the run (LD_DEBUG_OUTPUT adds the pid).
std::string LoaderLog(const std::string& directory) {
  std::string all;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    if (entry.path().filename().string().starts_with("ld.")) all += ReadFile(entry.path());
  return all;
}

struct Command {
  const char* name;
  std::vector<std::string> args;
  std::vector<std::string> env;
  std::vector<const char*> unloaded;  // what the loader must not map
};

const std::vector<const char*> kWindowLibraries{"libSDL2", "tovi-window", "libfontconfig", "libX11",
                                                "libasound"};

// `tovi check` draws the pack's pictures (its levels' and its scenes' icons) with the window's
// own decoder, the media module: SDL and SDL2_image come along, the window does not.
TEST(WindowLibraries, NoneOutsideTheWindow) {
  const std::vector<std::string> noDisplay{"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="};
  const Command commands[] = {
      {"drive", {"drive"}, {}, kWindowLibraries},
      {"check", {"check"}, {}, {"tovi-window.so", "libSDL2_ttf", "libfontconfig"}},
      {"save show", {"save", "show"}, {}, kWindowLibraries},
      {"terminal play", {"play", "--text"}, {"DISPLAY=:0"}, kWindowLibraries},
      {"play without a display", {"play"}, noDisplay, kWindowLibraries},
  };
  for (const Command& c : commands) {
    SCOPED_TRACE(c.name);
    TempDir data, ld;
    std::vector<std::string> args{TOVI_BINARY, "--data-dir", data.path()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::vector<std::string> env{"LD_DEBUG=files", "LD_DEBUG_OUTPUT=" + ld.path() + "/ld"};
    env.insert(env.end(), c.env.begin(), c.env.end());
    testing_support::ChildProcess tovi(args, window_testing::Quiet(env));
    ASSERT_TRUE(tovi.started());
    ASSERT_TRUE(tovi.WaitFor(60)) << "it did not end with its input empty";
    EXPECT_EQ(tovi.exitCode(), 0);
    std::string log = LoaderLog(ld.path());
    // The loader's report is there at all.
    EXPECT_NE(log.find("file=libstdc++"), std::string::npos) << log;
    for (const char* library : c.unloaded)
      EXPECT_EQ(log.find(library), std::string::npos) << library << " was loaded";
  }
}

TEST(WindowLibraries, TheWindowLoadsSoundAndPicturesAfterItsFirstFrame) {
  std::string missing;
  auto x = XSession::Start(missing);
  if (!x) GTEST_SKIP() << "no real window without " << missing;
  TempDir data, out;
  std::string outPath = out.path() + "/stderr";
  // The loader's report and the program's own line on one stream, in the order they happened.
  testing_support::ChildProcess tovi(
      {"/bin/sh", "-c", "exec \"$0\" --data-dir \"$1\" play 2>&1", TOVI_BINARY, data.path()},
      {.env = {"DISPLAY=" + x->display(), "WAYLAND_DISPLAY=", "SDL_AUDIODRIVER=dummy",
               "LD_DEBUG=files", "TOVI_REPORT_FIRST_FRAME=1", "ASAN_OPTIONS=detect_leaks=0"},
       .input = testing_support::Stream::Null(),
       .output = testing_support::Stream::File(outPath),
       .stopSignal = SIGTERM});
  ASSERT_TRUE(tovi.started());
  std::string log;
  for (int i = 0; i < 600 && log.find("file=libSDL2_image") == std::string::npos; ++i) {
    if (tovi.Exited()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    log = ReadFile(outPath);
  }
  std::size_t frame = log.find("first frame presented");
  ASSERT_NE(frame, std::string::npos) << log;
  for (const char* before : {"file=libSDL2-2.0", "file=libSDL2_ttf"})
    EXPECT_LT(log.find(before), frame) << before;
  for (const char* after : {"tovi-window-media.so", "file=libSDL2_image"}) {
    std::size_t at = log.find(after);
    EXPECT_NE(at, std::string::npos) << after << " was never loaded";
    EXPECT_GT(at, frame) << after << " was loaded before the first frame";
  }
  // The sounds play on SDL's own audio device: no mixer library and none of its codecs.
  EXPECT_EQ(log.find("file=libSDL2_mixer"), std::string::npos) << log;
}

}  // namespace
