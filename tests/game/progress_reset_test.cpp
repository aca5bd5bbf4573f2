// Starting the seven main categories over: counters, the save file, and what stays.
#include <gtest/gtest.h>

#include "support/by_name.h"
#include "support/game_fixture.h"

namespace {

class ProgressResetTest : public testing_support::GameFixture {
 protected:
  engine::Component& Scene() {
    LoadScene("Select", [](engine::Object& root) {
      auto& saver = root.AddChild("Save").Add<game::SaveNLoad>();
      testing_support::AddNamed(root.AddChild("Reset"), "Reset",
                                {{"theSaveNLoad", testing_support::Ref(&saver)}});
    });
    engine_.Step(1 / 30.0f);  // the save component fixes its directory
    return *engine_.sceneRoot().Find("Reset")->components().back();
  }
  game::SaveNLoad& Saver() { return *engine_.sceneRoot().Find("Save")->Get<game::SaveNLoad>(); }
  game::SaveRecord Saved() {
    game::SaveRecord record;
    EXPECT_EQ(game::DecodeSave(testing_support::ReadFile(SavePath()), record), "");
    return record;
  }
};

TEST_F(ProgressResetTest, ResetsTheSevenMainCountersSavesAndLoads) {
  auto& reset = Scene();
  Saver().LoadData();  // no file yet: the process may save from now on
  // Every counter different, so that one reset too many or too few shows.
  std::int32_t value = 10;
  for (const auto& c : game::kCategories) state_.Counter(c) = value++;
  state_.count = 40;
  state_.count34 = 12;
  state_.count0 = 9;
  state_.count2 = 5;
  state_.meso = 3000;
  state_.hint = 4;
  state_.yesanswer = 0.5f;
  state_.noanswer = 0.25f;
  state_.nomoney = 0.125f;
  const game::SaveRecord before = game::CaptureState(state_);
  TakeLog();

  testing_support::Call(reset, "Reset1");

  game::SaveRecord expected = before;
  for (const char* key : {"count", "count34", "count56", "count78", "count9", "count18", "count8"})
    expected[key] = 1;
  EXPECT_EQ(game::CaptureState(state_), expected);
  EXPECT_EQ(state_.count, 1);
  EXPECT_EQ(state_.count34, 1);
  EXPECT_EQ(state_.count0, 9);
  EXPECT_EQ(state_.count2, 5);
  EXPECT_EQ(state_.meso, 3000);
  EXPECT_EQ(state_.hint, 4);
  EXPECT_EQ(state_.yesanswer, 0.5f);
  EXPECT_EQ(state_.noanswer, 0.25f);
  EXPECT_EQ(state_.nomoney, 0.125f);
  EXPECT_EQ(Saved(), expected);
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"저장", "로드"}));
}

TEST_F(ProgressResetTest, BeforeTheFirstLoadTheStoredProgressWins) {
  // A process that has not read its save file may not save over it; the reset's own load then
  // brings the stored progress back instead of losing it.
  game::SaveRecord stored = game::CaptureState(state_);
  stored["count"] = 40;
  testing_support::WriteFile(SavePath(), game::EncodeSave(stored));
  auto& reset = Scene();
  testing_support::Call(reset, "Reset1");
  EXPECT_EQ(state_.count, 40);
  EXPECT_EQ(Saved(), stored);
}

}  // namespace
