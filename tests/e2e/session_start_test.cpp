// The game's start on a thread of its own while the window opens (app::SessionStartAside): the
// game that Join hands over is the one Session::Start makes, and its main thread is the one
// that asked for it.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/session.h"
#include "game/state/game_state.h"
#include "support/temp_dir.h"

namespace {

using testing_support::TempDir;

TEST(SessionStartAside, HandsOverTheStartedGameToTheThreadThatAsked) {
  TempDir data;
  app::SessionOptions options;
  options.dataDirectory = data.path();
  options.logToStderr = false;
  app::SessionStartAside starting(options);
  std::unique_ptr<app::Session> session = starting.Join();
  ASSERT_TRUE(session);
  EXPECT_EQ(session->engine().sceneName(), "Start");
  EXPECT_TRUE(session->engine().mainThread().OnMainThread());
  EXPECT_EQ(&game::State(session->engine()), &session->state()) << "the session's state plays";
  EXPECT_EQ(session->engine().app().dataDirectory, data.path());
  EXPECT_TRUE(std::filesystem::is_regular_file(data.path() + "/tovi.log"));
  EXPECT_FALSE(starting.Join()) << "the game is handed over once";
}

TEST(SessionStartAside, AGameThatCannotStartIsNone) {
  TempDir data;
  struct Case {
    const char* name;
    app::SessionOptions options;
  };
  const Case cases[] = {
      {"no such pack directory", {data.path() + "/no-pack", data.path(), false}},
      {"the data directory is a file", {"", data.path() + "/file", false}},
  };
  {
    std::FILE* file = std::fopen((data.path() + "/file").c_str(), "w");
    std::fclose(file);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app::SessionStartAside starting(c.options);
    EXPECT_FALSE(starting.Join());
  }
}

}  // namespace
