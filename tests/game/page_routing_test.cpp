// Which page a progress counter opens, the page scene names, and the entry and back operations
// that route to them.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "game/navigation/page_routing.h"
#include "game/state/direct_script.h"
#include "support/by_name.h"
#include "support/game_fixture.h"
#include "support/press_in_frame.h"

namespace {

using testing_support::PressInFrame;

// Checks first the pure rules, from counter to page number and from prefix and page to scene name,
// then the components that change scenes by them. A component test registers page scenes, puts
// counters into state_, loads a menu scene with a save component, creates a control by type name,
// runs its operation and compares the scene name. Menu has to come before Control or Back, because
// they hand the control the save component of the scene now loaded. Entries take the saved counter
// when there is a file, while the back operations go by memory alone.
constexpr float kFrame = 1 / 30.0f;

struct PageCase {
  std::int32_t counter;
  std::int32_t pages;
  std::int32_t page;
};

TEST(PageRule, CounterBands) {
  // Page 1 takes 21 counters, 1 to 21, and each later page p takes twenty, from 20p - 18 to 20p +
  // 1. Page 13 thus ends at 261 and page 58 at 1161. Counters below 1 or past the last page lead
  // to page 1.
  const PageCase cases[] = {
      {1, 13, 1},         {21, 13, 1},        {22, 13, 2},        {41, 13, 2},    {42, 13, 3},
      {241, 13, 12},      {242, 13, 13},      {261, 13, 13},      {262, 13, 1},   {0, 13, 1},
      {-1, 13, 1},        {INT32_MIN, 13, 1}, {INT32_MAX, 13, 1}, {262, 58, 14},  {281, 58, 14},
      {282, 58, 15},      {981, 58, 49},      {982, 58, 50},      {1161, 58, 58}, {1162, 58, 1},
      {INT32_MIN, 58, 1}, {INT32_MAX, 58, 1}, {0, 58, 1},         {21, 58, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(game::PageFor(c.counter, c.pages), c.page)
        << "counter " << c.counter << " with " << c.pages << " pages";
}

TEST(PageRule, EveryLaterPageHoldsTwentyCounters) {
  for (std::int32_t pages : {13, 58}) {
    std::vector<int> counters(pages + 1, 0);
    // Starts behind page 1's 21 counters and ends at the last page's upper bound, 261 or 1161. A
    // counter sent to a wrong page leaves some page short of twenty.
    for (std::int32_t c = 22; c <= 20 * pages + 1; ++c) ++counters[game::PageFor(c, pages)];
    for (std::int32_t page = 2; page <= pages; ++page)
      EXPECT_EQ(counters[page], 20) << "page " << page << " of " << pages;
  }
}

struct NameCase {
  const char* prefix;
  std::int32_t page;
  const char* name;
};

TEST(PageSceneNames, PrefixAloneForPageOneThenSpaceAndNumber) {
  const NameCase cases[] = {
      {"Tevel", 1, "Tevel"},       {"Tevel", 2, "Tevel 2"}, {"Tevel", 13, "Tevel 13"},
      {"0Gevel", 13, "0Gevel 13"}, {"evel", 1, "evel"},     {"Aevel", 58, "Aevel 58"},
      {"0Level", 10, "0Level 10"},
  };
  for (const auto& c : cases) EXPECT_EQ(game::PageSceneName(c.prefix, c.page), c.name);
}

TEST(PageSceneNames, AllTwoHundredFortyAreUnique) {
  auto names = game::AllPageSceneNames();
  std::set<std::string> unique(names.begin(), names.end());
  // Fifteen prefixes with 13 pages each make 195; pages 14 to 58, which Aevel alone has, add 45.
  EXPECT_EQ(names.size(), 240u);
  EXPECT_EQ(unique.size(), 240u);
  for (const char* present : {"Level", "Tevel 13", "0Gevel 13", "Aevel 14", "Aevel 58", "evel",
                              "0Level", "0Level 13", "Gevel 2"})
    EXPECT_TRUE(unique.count(present)) << present;
  for (const char* absent : {"Aevel 59", "0Aevel 14", "Level 14", "Level 1", "evel 14", "Aevel 1"})
    EXPECT_FALSE(unique.count(absent)) << absent;
}

TEST(PageSceneNames, EveryRoutedNameExists) {
  auto names = game::AllPageSceneNames();
  std::set<std::string> unique(names.begin(), names.end());
  for (const auto& category : game::kCategories) {
    if (category.prefix.empty()) continue;
    // Code 18 is entered with 58 pages but gone back to with 13, so both limits have to give
    // existing names.
    const bool longEntry = category.code == 18;
    // Runs past both ends, below 1 and beyond 1161, to take in the fallback to page 1.
    for (std::int32_t c = -3; c <= 1200; ++c) {
      EXPECT_TRUE(unique.count(game::PageSceneName(category.prefix, game::PageFor(c, 13))));
      if (longEntry) {
        EXPECT_TRUE(unique.count(game::PageSceneName(category.prefix, game::PageFor(c, 58))));
      }
    }
  }
}

// A menu scene with a started save component, and every page scene in the build.
class PageRoutingTest : public testing_support::GameFixture {
 protected:
  void AddPageScenes() {
    for (const auto& name : game::AllPageSceneNames())
      engine_.AddScene(name, [](engine::Object&) {});
  }

  void Menu() {
    LoadScene("Select", [](engine::Object&) {});
    // Points into the scene just loaded; a later Menu call replaces it. The step below starts the
    // component and TakeLog drops what that logged, so a test sees the lines of its own operation.
    saver_ = &AddComponent<game::SaveNLoad>(engine_.sceneRoot().AddChild("Save"));
    engine_.Step(kFrame);
    TakeLog();
  }

  // A component made by the registry, as a scene file makes it; its save reference is set.
  engine::Component& Control(const std::string& typeName) {
    return testing_support::AddControl(engine_.sceneRoot(), typeName, saver_);
  }

  game::DirectScript& Back(std::int32_t mycode) {
    auto& back = Control("DirectScript");
    EXPECT_EQ(back.type()->Field("mycode")->set(back, mycode), "");
    return static_cast<game::DirectScript&>(back);
  }

  // Where the player is after the operation and two more frames.
  std::string Destination(engine::Component& control, const std::string& op) {
    testing_support::Call(control, op);
    // Two steps are enough for both kinds of control: pressed inside a frame, an entry replaces
    // the scene at that frame's end and a back operation one frame later.
    engine_.Step(kFrame);
    engine_.Step(kFrame);
    return engine_.sceneName();
  }

  game::SaveNLoad* saver_ = nullptr;
};

struct EntryCase {
  const char* type;
  const char* firstPage;
};

const EntryCase kEntries[] = {
    {"StartScene", "Level"},   {"Start2Scene", "evel"},   {"StartScene8", "Oevel"},
    {"StartScene9", "Nevel"},  {"StartScene18", "Aevel"}, {"StartScene34", "Tevel"},
    {"StartScene56", "Fevel"}, {"StartScene78", "Gevel"},
};

TEST_F(PageRoutingTest, EveryEntryWithoutSaveFileOpensItsFirstPage) {
  AddPageScenes();
  for (const auto& c : kEntries) {
    SCOPED_TRACE(c.type);
    Menu();
    EXPECT_EQ(Destination(Control(c.type), "LevelSceneMove"), c.firstPage);
    EXPECT_TRUE(TakeLog().empty()) << "no file, nothing loaded";
    EXPECT_EQ(state_.meso, 1000);
  }
}

struct CounterCase {
  const char* type;
  std::int32_t game::GameState::*counter;
  std::int32_t value;
  const char* page;
};

TEST_F(PageRoutingTest, EntryReadsOnlyItsOwnCounter) {
  using S = game::GameState;
  const CounterCase cases[] = {
      {"StartScene", &S::count, 22, "Level 2"},
      {"Start2Scene", &S::count2, 261, "evel 13"},
      {"StartScene8", &S::count8, 42, "Oevel 3"},
      {"StartScene9", &S::count9, 262, "Nevel"},
      {"StartScene34", &S::count34, 241, "Tevel 12"},
      {"StartScene56", &S::count56, 0, "Fevel"},
      {"StartScene78", &S::count78, INT32_MAX, "Gevel"},
      {"StartScene18", &S::count18, 262, "Aevel 14"},
      {"StartScene18", &S::count18, 981, "Aevel 49"},
      {"StartScene18", &S::count18, 982, "Aevel 50"},
      {"StartScene18", &S::count18, 1161, "Aevel 58"},
      {"StartScene18", &S::count18, 1162, "Aevel"},
      {"StartScene18", &S::count18, INT32_MIN, "Aevel"},
  };
  AddPageScenes();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " at " + std::to_string(c.value));
    // Every other counter points at page 5, which no case expects.
    for (const auto& row : game::kCategories) state_.Counter(row) = 85;
    // Has to follow the fill above, which would overwrite it. The value 262 shows the two limits:
    // past 13 pages it falls back to "Nevel", with 58 pages it gives "Aevel 14".
    state_.*c.counter = c.value;
    Menu();
    EXPECT_EQ(Destination(Control(c.type), "LevelSceneMove"), c.page);
  }
}

TEST_F(PageRoutingTest, EntryRoutesByTheSavedCounter) {
  AddPageScenes();
  const CounterCase cases[] = {
      {"StartScene34", &game::GameState::count34, 50, "Tevel 3"},
      {"StartScene18", &game::GameState::count18, 300, "Aevel 15"},
      {"StartScene", &game::GameState::count, 1, "Level"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    state_ = game::GameState();
    state_.*c.counter = c.value;
    // The file keeps the row's value, and memory is changed only after it is written. A saved 50
    // leads to page 3, which holds 42 to 61, where memory's 130 would lead to page 7.
    testing_support::WriteFile(SavePath(), game::EncodeSave(game::CaptureState(state_)));
    state_.*c.counter = 130;  // page 7 in memory, never saved
    Menu();
    EXPECT_EQ(Destination(Control(c.type), "LevelSceneMove"), c.page);
    EXPECT_EQ(state_.*c.counter, c.value);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"로드"});
  }
}

TEST_F(PageRoutingTest, CategoryEighteenEntersFiftyEightPagesButGoesBackToThirteen) {
  AddPageScenes();
  state_.count18 = 262;
  Menu();
  // 262 is the first counter of page 14 among 58 pages but lies past 261, where 13 pages end, so
  // going back lands on page 1. At 250 both limits agree on page 13.
  EXPECT_EQ(Destination(Control("StartScene18"), "LevelSceneMove"), "Aevel 14");
  Menu();
  EXPECT_EQ(Destination(Back(18), "BackMain"), "Aevel");
  state_.count18 = 250;
  Menu();
  EXPECT_EQ(Destination(Back(18), "BackMain"), "Aevel 13");
}

struct BackCode {
  std::int32_t mycode;
  std::int32_t game::GameState::*counter;
  std::string prefix;
};

TEST_F(PageRoutingTest, BackMainRoutesByTheCodesCounterInMemory) {
  using S = game::GameState;
  // Codes without a counter of their own, such as 0, 2, 777 and -1, go by count.
  const BackCode codes[] = {
      {0, &S::count, "Level"},        {2, &S::count, "Level"},
      {777, &S::count, "Level"},      {-1, &S::count, "Level"},
      {1, &S::count, "Level"},        {8, &S::count8, "Oevel"},
      {108, &S::count08, "0Oevel"},   {56, &S::count56, "Fevel"},
      {9, &S::count9, "Nevel"},       {34, &S::count34, "Tevel"},
      {78, &S::count78, "Gevel"},     {101, &S::count0, "0Level"},
      {109, &S::count09, "0Nevel"},   {1018, &S::count018, "0Aevel"},
      {1034, &S::count034, "0Tevel"}, {1056, &S::count056, "0Fevel"},
      {1078, &S::count078, "0Gevel"},
  };
  struct At {
    std::int32_t value;
    std::string suffix;
  };
  // 0 and 300 lie on either side of the range and both give page 1; 30 lies in page 2 and 261
  // closes page 13.
  const At values[] = {{0, ""}, {300, ""}, {30, " 2"}, {261, " 13"}};
  AddPageScenes();
  // A saved counter that the back operation must not read.
  for (const auto& row : game::kCategories) state_.Counter(row) = 105;
  // The saved 105 is page 6 and the other counters' 85 is page 5. Neither is expected below, so
  // reading a wrong source shows in the scene name.
  testing_support::WriteFile(SavePath(), game::EncodeSave(game::CaptureState(state_)));
  for (const auto& code : codes) {
    for (const auto& at : values) {
      SCOPED_TRACE("mycode " + std::to_string(code.mycode) + " at " + std::to_string(at.value));
      for (const auto& row : game::kCategories) state_.Counter(row) = 85;  // page 5
      state_.*code.counter = at.value;
      Menu();
      EXPECT_EQ(Destination(Back(code.mycode), "BackMain"), code.prefix + at.suffix);
      EXPECT_EQ(state_.*code.counter, at.value);
      EXPECT_TRUE(TakeLog().empty()) << "nothing loaded";
    }
  }
}

TEST_F(PageRoutingTest, FixedBackOperationsIgnoreMycode) {
  AddPageScenes();
  state_.count2 = 30;
  state_.count34 = 45;
  state_.count = 200;
  Menu();
  // Code 34 would lead BackMain to "Tevel 3", since 45 lies in page 3; BackMain2 goes by count2
  // instead. In the second half, code 1 would lead to "Level 10" by count's 200.
  EXPECT_EQ(Destination(Back(34), "BackMain2"), "evel 2");
  Menu();
  EXPECT_EQ(Destination(Back(1), "BackMain34"), "Tevel 3");
}

TEST_F(PageRoutingTest, BackMain34MatchesBackMainWithCode34) {
  AddPageScenes();
  for (std::int32_t value : {1, 21, 22, 241, 242, 261, 262, 0, -1, INT32_MIN, INT32_MAX}) {
    SCOPED_TRACE(value);
    state_.count34 = value;
    Menu();
    std::string byCode = Destination(Back(34), "BackMain");
    Menu();
    EXPECT_EQ(Destination(Back(7), "BackMain34"), byCode);
  }
}

TEST_F(PageRoutingTest, EntryReplacesTheSceneAtTheEndOfTheFrameOfThePress) {
  AddPageScenes();
  state_.count9 = 30;
  Menu();
  auto& entry = Control("StartScene9");
  // The action runs inside a frame, so the test can tell which frame changes the scene. The entry
  // is captured by reference and belongs to the scene that Menu loaded.
  engine_.sceneRoot().AddChild("Press").Add<PressInFrame>().action = [&] {
    testing_support::Call(entry, "LevelSceneMove");
  };
  engine_.Step(kFrame);  // the press
  EXPECT_EQ(engine_.sceneName(), "Nevel 2");
}

TEST_F(PageRoutingTest, BackActivatesAtTheNextFrameBoundary) {
  AddPageScenes();
  state_.count9 = 30;
  Menu();
  auto& back = Back(9);
  engine_.sceneRoot().AddChild("Press").Add<PressInFrame>().action = [&] {
    testing_support::Call(back, "BackMain");
  };
  engine_.Step(kFrame);  // the press
  EXPECT_EQ(engine_.sceneName(), "Select");
  engine_.Step(kFrame);
  EXPECT_EQ(engine_.sceneName(), "Nevel 2");
}

TEST_F(PageRoutingTest, MissingPageSceneLogsOneLineAndThePlayerStays) {
  // Only the first pages are in this build.
  for (const auto& c : kEntries) engine_.AddScene(c.firstPage, [](engine::Object&) {});
  // 30 lies in page 2, which has no scene in this build, for the entry and the back operation
  // alike.
  state_.count = 30;
  state_.count34 = 30;
  for (const auto& [type, op] : std::vector<std::pair<std::string, std::string>>{
           {"StartScene", "LevelSceneMove"}, {"DirectScript", "BackMain34"}}) {
    SCOPED_TRACE(type);
    Menu();
    engine::Component& control = Control(type);
    EXPECT_EQ(Destination(control, op), "Select");
    auto log = TakeLog();
    ASSERT_EQ(log.size(), 1u);
    // The logged line has to name the page scene, whose name ends in 2 before a closing quote.
    EXPECT_NE(log[0].find(" 2\""), std::string::npos) << log[0];
    EXPECT_NE(engine_.sceneRoot().Find("Save"), nullptr) << "the scene is still there";
    EXPECT_FALSE(engine_.loading());
  }
}

}  // namespace
