// `tovi play --text` with its input piped: a player answers the first level in the terminal,
// and the save file holds the clear.
#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "content/pack.h"
#include "support/child_process.h"
#include "support/game_fixture.h"

namespace {

// The number the screen gives the control whose caption starts with `caption`.
std::string NumberOf(const std::string& screen, const std::string& caption) {
  std::smatch m;
  std::regex line("\\[(\\d+)\\] " + caption);
  EXPECT_TRUE(std::regex_search(screen, m, line)) << "no " << caption << " in:\n" << screen;
  return m.size() > 1 ? m[1].str() : "0";
}

// Presses Play, the first category and its level 1; returns the level's screen.
std::string OpenFirstLevel(testing_support::ChildProcess& game, std::string screen,
                           const content::Pack& pack) {
  game.Send(NumberOf(screen, "Play") + "\n");
  screen = game.ReadUntil("> ");
  game.Send(NumberOf(screen, pack.CategoryByPrefix("Level")->title) + "\n");
  screen = game.ReadUntil("> ");
  game.Send(NumberOf(screen, "1 play") + "\n");
  return game.ReadUntil("> ");
}

TEST(TextPlay, AnswerTheFirstLevelInTheTerminal) {
  content::DirectoryPackSource source(TOVI_DEFAULT_PACK);
  content::Diagnostics d;
  auto pack = content::ReadPack(source, d);
  const auto& level = pack->CategoryByPrefix("Level")->levels.at(0);
  testing_support::TempDir data;

  testing_support::ChildProcess game({TOVI_BINARY, "play", "--text", "--data-dir", data.path()});
  std::string screen = game.ReadUntil("> ");
  EXPECT_NE(screen.find("Tovi Quiz"), std::string::npos);
  screen = OpenFirstLevel(game, screen, *pack);
  EXPECT_NE(screen.find(level.question), std::string::npos) << screen;
  EXPECT_NE(screen.find("     [picture: " + level.alt + "]\n"), std::string::npos) << screen;
  game.Send(NumberOf(screen, "____") + " " + level.answers[0] + "\n");
  screen = game.ReadUntil("> ");
  EXPECT_NE(screen.find("That's the answer!"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Tovi Coins 1050"), std::string::npos) << screen;
  game.Send("q\n");
  game.ReadAll();
  EXPECT_EQ(game.Wait(), 0);

  game::SaveRecord saved;
  ASSERT_EQ(game::DecodeSave(testing_support::ReadFile(data.path() + "/Saves/SaveFile.txt"), saved),
            "");
  EXPECT_EQ(saved["count"], 2);
  EXPECT_EQ(saved.meso, 1050);

  testing_support::ChildProcess show({TOVI_BINARY, "save", "show", "--data-dir", data.path()});
  std::string printed = show.ReadAll();
  EXPECT_NE(printed.find("count     2"), std::string::npos) << printed;
  EXPECT_EQ(show.Wait(), 0);
}

// Revealing a hint takes its button off the screen; the buttons after it keep their numbers, so
// the number the player read for Hint 2 is still Hint 2. A wrong answer and then the right one
// show the right one's message.
TEST(TextPlay, NumbersStayPutAndTheMessageIsTheLatest) {
  content::DirectoryPackSource source(TOVI_DEFAULT_PACK);
  content::Diagnostics d;
  auto pack = content::ReadPack(source, d);
  testing_support::TempDir data;

  testing_support::ChildProcess game({TOVI_BINARY, "play", "--text", "--data-dir", data.path()});
  std::string screen = OpenFirstLevel(game, game.ReadUntil("> "), *pack);
  const std::string hint2 = NumberOf(screen, "Hint 2");
  const std::string field = NumberOf(screen, "____");
  game.Send(NumberOf(screen, "Hint 1") + "\n");
  screen = game.ReadUntil("> ");
  game.Send(NumberOf(screen, "Show") + "\n");
  screen = game.ReadUntil("> ");
  EXPECT_EQ(screen.find("Hint 1: tap"), std::string::npos) << "revealed:\n" << screen;
  EXPECT_EQ(NumberOf(screen, "Hint 2"), hint2) << screen;
  EXPECT_EQ(NumberOf(screen, "____"), field) << screen;

  game.Send(field + " Atlantis\n");
  screen = game.ReadUntil("> ");
  EXPECT_NE(screen.find("Think about it again!"), std::string::npos) << screen;
  game.Send(field + " " + pack->CategoryByPrefix("Level")->levels.at(0).answers[0] + "\n");
  screen = game.ReadUntil("> ");
  EXPECT_NE(screen.find("That's the answer!"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("Think about it again!"), std::string::npos) << screen;
  game.Send("q\n");
  game.ReadAll();
  EXPECT_EQ(game.Wait(), 0);
}

// Every numbered control of the screen: number -> caption.
std::map<int, std::string> Numbers(const std::string& screen) {
  std::map<int, std::string> numbers;
  std::regex line("\\[(\\d+)\\] ([^\n]*)");
  for (auto it = std::sregex_iterator(screen.begin(), screen.end(), line);
       it != std::sregex_iterator(); ++it)
    numbers[std::stoi((*it)[1])] = (*it)[2];
  return numbers;
}

// The number of the control whose caption starts with `caption`, or 0.
int NumberIn(const std::map<int, std::string>& numbers, const std::string& caption) {
  for (const auto& [number, text] : numbers)
    if (text.starts_with(caption)) return number;
  return 0;
}

// A popup adds numbers and takes them away again; the level's own controls keep theirs through
// the popup, through a paid hint's lock going and through the clear, which leaves only Back of
// them and adds "Next level".
TEST(TextPlay, ALevelsNumbersStandThroughPopupsAndTheClear) {
  content::DirectoryPackSource source(TOVI_DEFAULT_PACK);
  content::Diagnostics d;
  auto pack = content::ReadPack(source, d);
  testing_support::TempDir data;

  testing_support::ChildProcess game({TOVI_BINARY, "play", "--text", "--data-dir", data.path()});
  const std::map<int, std::string> level =
      Numbers(OpenFirstLevel(game, game.ReadUntil("> "), *pack));
  ASSERT_GT(level.size(), 8u);
  auto send = [&](int number, const std::string& text = "") {
    game.Send(std::to_string(number) + (text.empty() ? "" : " " + text) + "\n");
    return Numbers(game.ReadUntil("> "));
  };

  // The unlock popup of hint 2: its two numbers are new ones; Cancel brings the level back.
  std::map<int, std::string> popup = send(NumberIn(level, "Hint 2"));
  ASSERT_EQ(popup.size(), 2u);
  for (const auto& [number, caption] : popup)
    EXPECT_FALSE(level.contains(number)) << number << " " << caption << " in the popup";
  EXPECT_EQ(send(NumberIn(popup, "Cancel")), level) << "the popup closed";

  // Paid, hint 2 shows at once: its lock's number goes with the lock, and every other control
  // keeps its own; a popup opened again has the numbers it had.
  EXPECT_EQ(send(NumberIn(level, "Hint 2")), popup);
  const int lock = NumberIn(level, "Hint 2");
  std::map<int, std::string> paid = send(NumberIn(popup, "Pay"));
  EXPECT_FALSE(paid.contains(lock)) << "the paid hint is no control";
  EXPECT_EQ(paid.size(), level.size() - 1);
  for (const auto& [number, caption] : level)
    if (number != lock) {
      ASSERT_TRUE(paid.contains(number)) << caption;
      EXPECT_EQ(paid.at(number), caption);
    }

  // A wrong answer and then the clear.
  const int field = NumberIn(level, "____");
  std::map<int, std::string> wrong = send(field, "Atlantis");
  EXPECT_EQ(wrong.size(), paid.size());
  for (const auto& [number, caption] : paid) EXPECT_TRUE(wrong.contains(number)) << caption;
  std::map<int, std::string> cleared =
      send(field, pack->CategoryByPrefix("Level")->levels.at(0).answers[0]);
  const int back = NumberIn(level, "Back");
  EXPECT_EQ(cleared[back], "Back");
  ASSERT_EQ(cleared.size(), 2u) << "Back and Next level";
  for (const auto& [number, caption] : cleared)
    if (number != back) {
      EXPECT_EQ(caption, "Next level");
      EXPECT_FALSE(level.contains(number) || popup.contains(number)) << "a new number";
    }
  game.Send("q\n");
  game.ReadAll();
  EXPECT_EQ(game.Wait(), 0);
}

}  // namespace
