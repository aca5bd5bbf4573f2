// The game's start on a thread of its own while the window opens (app::SessionStartAside): the
// game that Join hands over is the one Session::Start makes, and its main thread is the one
// that asked for it. A start may also go on from the built-in pack read before it.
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

// The page reads the built-in pack before it knows the data directory: the game that starts
// from it is the one a start from nothing makes, and a pack of one's own is read anew.
TEST(SessionReadAhead, StartsTheGameAStartFromNothingStarts) {
  TempDir fromNothing, fromAhead;
  app::SessionOptions options;
  options.logToStderr = false;
  options.dataDirectory = fromNothing.path();
  std::unique_ptr<app::Session> plain = app::Session::Start(options);
  options.dataDirectory = fromAhead.path();
  std::unique_ptr<app::Session> ahead = app::Session::ReadBuiltInPack();
  ASSERT_TRUE(ahead);
  const content::GameContent* readAhead = &ahead->content();
  std::unique_ptr<app::Session> started = app::Session::Start(options, nullptr, std::move(ahead));
  ASSERT_TRUE(plain);
  ASSERT_TRUE(started);
  EXPECT_EQ(&started->content(), readAhead) << "the pack read ahead plays";
  EXPECT_EQ(started->engine().sceneName(), plain->engine().sceneName());
  EXPECT_EQ(started->engine().app().dataDirectory, fromAhead.path());
  EXPECT_EQ(&game::State(started->engine()), &started->state());
  EXPECT_TRUE(std::filesystem::is_regular_file(fromAhead.path() + "/tovi.log"));
  EXPECT_EQ(started->content().SceneNames(), plain->content().SceneNames());
}

TEST(SessionReadAhead, APackOfOnesOwnIsReadAnew) {
  TempDir data, pack;
  std::filesystem::copy(
      TOVI_DEFAULT_PACK, pack.path(),
      std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  app::SessionOptions options;
  options.logToStderr = false;
  options.dataDirectory = data.path();
  options.packDirectory = pack.path();
  std::unique_ptr<app::Session> ahead = app::Session::ReadBuiltInPack();
  ASSERT_TRUE(ahead);
  const content::GameContent* readAhead = &ahead->content();
  std::unique_ptr<app::Session> started = app::Session::Start(options, nullptr, std::move(ahead));
  ASSERT_TRUE(started);
  EXPECT_NE(&started->content(), readAhead);
  EXPECT_EQ(started->engine().sceneName(), "Start");
}

}  // namespace
