// The window's start: fontconfig finds the font on a thread of its own while SDL starts its
// video, the window and the renderer, and the window takes the answer only once both are done.
// Each way the start can end (a window, no font, no video) hands the answer over or leaves the
// look-up to finish behind a window that never came; the tsan preset runs these cases.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "frontend/sdl/game_window.h"
#include "support/temp_dir.h"

namespace {

// An environment variable set for one case and put back as it was after it.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* was = std::getenv(name)) was_ = was;
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (was_)
      ::setenv(name_, was_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> was_;
};

// A fontconfig configuration that names no font directory: every match fails.
std::string NoFontsConfig(const testing_support::TempDir& dir) {
  std::string file = dir.path() + "/fonts.conf";
  std::ofstream(file) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                         "<fontconfig><cachedir>"
                      << dir.path() << "/cache</cachedir></fontconfig>\n";
  return file;
}

TEST(WindowStart, TheFontLookedUpBesideSdlsStartReachesTheWindow) {
  struct Case {
    const char* name;
    const char* videoDriver;
    bool fontsInstalled;
    bool window;     // the start gives a window
    bool noDisplay;  // or says that no display answers (the terminal may play instead)
  };
  const Case cases[] = {
      {"the font found while the window opens", "dummy", true, true, false},
      {"no font while the window opens", "dummy", false, false, false},
      {"no video while the font is looked for", "no-such-driver", true, false, true},
  };
  testing_support::TempDir dir;
  const std::string noFonts = NoFontsConfig(dir);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnv driver("SDL_VIDEODRIVER", c.videoDriver);
    ScopedEnv fonts("FONTCONFIG_FILE",
                    c.fontsInstalled ? std::nullopt : std::optional<std::string>(noFonts));
    frontend::sdl::WindowOptions options;
    options.softwareRenderer = true;
    options.hidden = true;
    frontend::sdl::GameWindow::Opened opened = frontend::sdl::GameWindow::Open(options);
    EXPECT_EQ(opened.window != nullptr, c.window) << opened.error;
    EXPECT_EQ(opened.noDisplay, c.noDisplay) << opened.error;
    if (opened.window) {
      // The font the thread found is the one that draws: NanumGothic has Hangul.
      EXPECT_TRUE(opened.window->text().Provides(0xAC00));
      EXPECT_GT(opened.window->text().Width("Tovi", 24, false), 0);
    } else if (!c.fontsInstalled) {
      EXPECT_NE(opened.error.find("fonts-nanum"), std::string::npos) << opened.error;
    }
  }
}

}  // namespace
