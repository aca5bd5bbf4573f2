// The three preference keys: written only on request, never taken into the state.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/by_name.h"
#include "support/game_fixture.h"

namespace {

// Covers a component that logs two values when it wakes and writes three preference keys when its
// Save operation is called. Scene loads a scene holding the component and so wakes it, which is
// why a test about waking sets the state and the stored keys first. What is logged and saved comes
// from state_; stored keys are not read back into it.
class PreferenceKeysTest : public testing_support::GameFixture {
 protected:
  // A scene holding a SaveLoad; loading it wakes the component.
  engine::Component& Scene() {
    LoadScene("Start", [](engine::Object& root) {
      testing_support::AddNamed(root.AddChild("Prefs"), "SaveLoad");
    });
    return *engine_.sceneRoot().Find("Prefs")->components().back();
  }
  std::string PrefsPath() const { return data_.path() + "/prefs.json"; }
};

TEST_F(PreferenceKeysTest, WakingWithAnEmptyStoreLogsCountAndHint) {
  const game::SaveRecord before = game::CaptureState(state_);
  Scene();
  // Count, then hint, of a fresh state.
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"1", "0"}));
  EXPECT_EQ(game::CaptureState(state_), before);
  EXPECT_FALSE(engine_.prefs().HasKey("Meso"));
  EXPECT_FALSE(std::filesystem::exists(PrefsPath())) << "reading writes nothing";
}

TEST_F(PreferenceKeysTest, WakingWithFilledKeysLeavesTheStateAlone) {
  engine_.prefs().SetInt("Meso", 5000);
  engine_.prefs().SetInt("Count", 40);
  engine_.prefs().SetInt("Hint", 3);
  state_.meso = 1200;
  state_.count = 7;
  state_.hint = 2;
  const game::SaveRecord before = game::CaptureState(state_);
  Scene();
  // The state's 7 and 2, not the stored 40 and 3.
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"7", "2"}));
  EXPECT_EQ(game::CaptureState(state_), before);
  EXPECT_EQ(engine_.prefs().GetInt("Count"), 40);
}

TEST_F(PreferenceKeysTest, LoadWithoutMesoStillTakesNothing) {
  engine_.prefs().SetInt("Count", 40);
  engine_.prefs().SetInt("Hint", 3);
  Scene();
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"1", "0"}));
  EXPECT_EQ(state_.count, 1);
  EXPECT_EQ(state_.hint, 0);
}

TEST_F(PreferenceKeysTest, SaveWritesTheThreeKeysAndLeavesTheSaveFile) {
  testing_support::WriteFile(SavePath(), "untouched");
  auto& prefs = Scene();
  state_.meso = 1200;
  state_.count = 7;
  state_.hint = 2;
  // A counter outside the three keys, set to check that Save leaves it out.
  state_.count34 = 99;
  testing_support::Call(prefs, "Save");
  // The default of -1 tells a missing key from a stored value.
  EXPECT_EQ(engine_.prefs().GetInt("Meso", -1), 1200);
  EXPECT_EQ(engine_.prefs().GetInt("Count", -1), 7);
  EXPECT_EQ(engine_.prefs().GetInt("Hint", -1), 2);
  EXPECT_EQ(testing_support::ReadFile(SavePath()), "untouched");
  // The store keeps them for the next run, and nothing but the three keys.
  engine::PreferenceStore reopened(engine_.files(), engine_.log(),
                                   engine::Engine::kPreferenceFileName);
  // A second store object reads the file, not the memory of the first, so these checks fail if
  // Save does not write through to disk.
  EXPECT_EQ(reopened.GetInt("Meso", -1), 1200);
  EXPECT_EQ(reopened.GetInt("Count", -1), 7);
  EXPECT_EQ(reopened.GetInt("Hint", -1), 2);
  EXPECT_FALSE(reopened.HasKey("count34"));
}

}  // namespace
