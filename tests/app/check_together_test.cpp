// tovi check in the tests' own process, as the program runs it: two checks at once say what
// each says alone, and a check beside a game that plays leaves the game's state alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "app/check.h"
#include "app/session.h"
#include "frontend/sdl/picture_check.h"
#include "game/state/game_state.h"
#include "game/state/save_n_load.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// What one check reported.
struct Checked {
  int errors = -1;
  std::vector<std::string> lines;
};

// A check of `pack`, drawn with the window's picture decoder linked into this program.
Checked Check(const std::string& pack) {
  Checked checked;
  checked.errors = app::CheckPack(
      pack, [&](const std::string& line) { checked.lines.push_back(line); }, tovi_picture_check());
  return checked;
}

bool EndsGood(const Checked& checked) {
  return !checked.lines.empty() && checked.lines.back().find(": good: ") != std::string::npos &&
         checked.lines.back().ends_with("; 0 error(s), 0 warning(s)");
}

// The bundled pack with a picture that draws nothing and a sound that is not there: a check
// of it reports errors at several places.
class DamagedCopy {
 public:
  DamagedCopy() {
    fs::copy(TOVI_DEFAULT_PACK, dir_.path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    for (const auto& entry : fs::directory_iterator(dir_.path() + "/pictures")) {
      if (entry.path().extension() != ".svg") continue;
      testing_support::WriteFile(
          entry.path().string(),
          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"3\" height=\"2\"/>");
      break;
    }
    // A file the pack leaves out would come from the built-in pack: Start names one that is in
    // neither.
    const std::string start = dir_.path() + "/scenes/Start.json";
    std::string text = testing_support::ReadFile(start);
    text.replace(text.find("\"sounds/theme.wav\""), 18, "\"sounds/themes.wav\"");
    testing_support::WriteFile(start, text);
  }
  const std::string& path() const { return dir_.path(); }

 private:
  testing_support::TempDir dir_;
};

TEST(CheckTogether, TwoChecksAtOnceSayWhatEachSaysAlone) {
  const DamagedCopy damaged;
  const Checked good = Check(TOVI_DEFAULT_PACK);
  const Checked bad = Check(damaged.path());
  // The two packs' reports differ, so that a line of one in the other would show.
  EXPECT_TRUE(EndsGood(good)) << ::testing::PrintToString(good.lines);
  EXPECT_EQ(good.errors, 0);
  EXPECT_GE(bad.errors, 2) << ::testing::PrintToString(bad.lines);
  EXPECT_NE(bad.lines.back().find(": refused: "), std::string::npos) << bad.lines.back();
  struct Case {
    const char* name;
    std::string first;
    const Checked* firstAlone;
    std::string second;
    const Checked* secondAlone;
  };
  const Case cases[] = {
      {"the bundled pack and a damaged copy", TOVI_DEFAULT_PACK, &good, damaged.path(), &bad},
      {"the same pack twice", TOVI_DEFAULT_PACK, &good, TOVI_DEFAULT_PACK, &good},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto first = std::async(std::launch::async, [&] { return Check(c.first); });
    auto second = std::async(std::launch::async, [&] { return Check(c.second); });
    const Checked firstTogether = first.get();
    const Checked secondTogether = second.get();
    EXPECT_EQ(firstTogether.lines, c.firstAlone->lines);
    EXPECT_EQ(firstTogether.errors, c.firstAlone->errors);
    EXPECT_EQ(secondTogether.lines, c.secondAlone->lines);
    EXPECT_EQ(secondTogether.errors, c.secondAlone->errors);
  }
}

// What a game's state holds that the player sees or its save file keeps.
struct Seen {
  game::SaveRecord record;
  float yesanswer, noanswer, nomoney;
  std::string nextscene;
  const game::BGM* background;
  friend bool operator==(const Seen&, const Seen&) = default;
};
Seen SeenIn(const game::GameState& state) {
  return {game::CaptureState(state), state.yesanswer, state.noanswer, state.nomoney,
          state.nextscene,           state.background};
}

TEST(CheckTogether, ACheckBesideAPlayingGameLeavesItsWalletAndCountersAlone) {
  const Checked alone = Check(TOVI_DEFAULT_PACK);
  testing_support::TempDir data;
  auto session = app::Session::Start({"", data.path(), false});
  ASSERT_TRUE(session);
  game::GameState& state = session->state();
  state.meso = 4321;
  state.hint = 3;
  state.count34 = 7;
  state.count018 = 12;
  state.noanswer = 0.5f;
  const Seen before = SeenIn(state);

  auto checking = std::async(std::launch::async, [] { return Check(TOVI_DEFAULT_PACK); });
  // The game plays on this thread meanwhile. Its first scene has no feedback label, so nothing
  // of the game itself moves the state.
  for (int frame = 0; frame < 90; ++frame) session->engine().Step(engine::kFixedFrameTime);
  const Checked beside = checking.get();

  EXPECT_EQ(SeenIn(state), before);
  EXPECT_EQ(session->engine().sceneName(), "Start");
  EXPECT_EQ(beside.lines, alone.lines);
  EXPECT_EQ(beside.errors, 0);
  EXPECT_TRUE(EndsGood(beside)) << ::testing::PrintToString(beside.lines);
}

}  // namespace
