// Two games on one data directory: the second refuses to start, and the first one's saves stay
// whole for anyone who reads the files meanwhile (a reader sees a save, never a torn one, and
// once there is a save file it never finds it missing).
#include <gtest/gtest.h>

#include <atomic>
#include <nlohmann/json.hpp>
#include <thread>

#include "support/child_process.h"
#include "support/game_fixture.h"

namespace {

using nlohmann::json;

TEST(SecondInstanceTest, ASecondGameOnTheDataDirectoryRefusesAndSavesStayWhole) {
  testing_support::TempDir data;
  testing_support::ChildProcess first({TOVI_BINARY, "drive", "--data-dir", data.path()});
  std::string line;
  ASSERT_TRUE(first.ReadLine(line)) << "the first game did not start";

  for (const char* mode : {"drive", "play"}) {
    SCOPED_TRACE(mode);
    const std::string err = data.path() + "/second.err";
    std::vector<std::string> argv = {TOVI_BINARY, mode, "--data-dir", data.path()};
    if (std::string(mode) == "play") argv.push_back("--text");
    testing_support::ChildProcess second(argv, {.input = testing_support::Stream::Null(),
                                                .errors = testing_support::Stream::File(err)});
    ASSERT_TRUE(second.started());
    const int status = second.Wait();
    ASSERT_EQ(second.killedBy(), 0) << "a signal ended it";
    EXPECT_NE(status, 0);
    EXPECT_NE(testing_support::ReadFile(err).find(
                  "tovi: another tovi is running on the data directory " + data.path()),
              std::string::npos)
        << testing_support::ReadFile(err);
  }

  // The reader polls both files while the first game saves two hundred times (the reset of the
  // settings popup saves each time it is pressed).
  const std::string saves = data.path() + "/Saves/";
  std::atomic<bool> saving{true};
  std::atomic<int> reads{0}, torn{0}, missing{0};
  std::string tornText;
  std::thread reader([&] {
    bool seen = false;
    while (saving) {
      for (const char* name : {"SaveFile.txt", "SaveFile.txt.bak"}) {
        const std::string text = testing_support::ReadFile(saves + name);
        const bool main = std::string(name) == "SaveFile.txt";
        if (text.empty()) {  // before the first save
          missing += main && seen;
          continue;
        }
        seen = seen || main;
        game::SaveRecord record;
        ++reads;
        if (!game::DecodeSave(text, record).empty() && torn++ == 0) tornText = text;
      }
    }
  });
  int saved = 0;
  auto send = [&](const json& command) {
    first.Send(command.dump() + "\n");
    ASSERT_TRUE(first.ReadLine(line));
    json reply = json::parse(line);
    ASSERT_TRUE(reply["ok"].get<bool>()) << command.dump() << " -> " << line;
    for (const auto& logged : reply["log"]) saved += logged == "저장";
  };
  send({{"cmd", "frames"}, {"n", 1}});  // the engine refuses input before the scene's start
  send({{"cmd", "press"}, {"path", "Settings"}});
  send({{"cmd", "frames"}, {"n", 1}});  // the popup shown by the press starts in the next frame
  for (int i = 0; i < 200 && !::testing::Test::HasFatalFailure(); ++i) {
    send({{"cmd", "press"}, {"path", "SettingsPopup/Box/Reset"}});
    send({{"cmd", "frames"}, {"n", 1}});  // the confirmation starts
    send({{"cmd", "press"}, {"path", "ResetPopup/Box/OK"}});
    send({{"cmd", "frames"}, {"n", 1}});
  }
  saving = false;
  reader.join();
  EXPECT_EQ(saved, 200);
  EXPECT_GT(reads, 0);
  EXPECT_EQ(torn, 0) << "a torn save: " << tornText;
  EXPECT_EQ(missing, 0) << "the save file went missing during a save";
  game::SaveRecord record;
  EXPECT_EQ(game::DecodeSave(testing_support::ReadFile(saves + "SaveFile.txt"), record), "");

  // Once the first has gone, the directory is free again.
  first.CloseInput();
  EXPECT_EQ(first.Wait(), 0);
  testing_support::ChildProcess third({TOVI_BINARY, "drive", "--data-dir", data.path()});
  ASSERT_TRUE(third.ReadLine(line)) << "a game after the first one did not start";
  EXPECT_TRUE(json::parse(line)["ok"].get<bool>()) << line;
}

}  // namespace
