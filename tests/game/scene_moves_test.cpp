// The moves between scenes: fixed and scene-set targets, synchronous and asynchronous loads,
// the save-file steps before the shop and the menu, and the way through the loading scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/navigation/loading_scene.h"
#include "game/navigation/scene_moves.h"
#include "support/by_name.h"
#include "support/game_fixture.h"
#include "support/press_in_frame.h"

namespace {

using game::LoadingScene;
using testing_support::PressInFrame;

// Presses scene-changing components during a frame and compares the engine's scene name after each
// following step with the expected order. A round that moves the player starts with Origin(),
// which builds the player's scene and its save component; a control is then made by its registered
// type name and its operation is queued for the next step. The game state and the save file
// outlive a scene change, so the tests also check which values a move carries over, writes or
// reads back. A name that no scene has must add one log line and change nothing.
constexpr float kFrame = 1 / 30.0f;
constexpr const char* kOrigin = "Level 5";

// Call AddTargets() or AddLoadingScene() before a move needs their scenes, and Origin() before
// Control(), which adds to the scene root that is current at that moment.
class SceneMovesTest : public testing_support::GameFixture {
 protected:
  // The targets of the moves; the loading scene carries its component.
  void AddTargets() {
    // The builders are empty because the checks rest on the scene's name and not on its contents.
    for (const char* name : {"Start", "Select", "Shop", "Sword", "Level", "Level 2"})
      engine_.AddScene(name, [](engine::Object&) {});
    // Near misses of "Level 2": a name must reach the loader exactly.
    for (const char* name : {"level 2", "Level2", "Level 2 ", " Level 2"})
      engine_.AddScene(name, [](engine::Object&) {});
    AddLoadingScene();
  }

  // Kept apart from AddTargets() so that a test can have the loading scene while every target is
  // missing.
  void AddLoadingScene() {
    engine_.AddScene("Loading", [this](engine::Object& root) {
      auto& object = root.AddChild("Loader");
      auto& bar = object.AddChild("Bar").Add<engine::Image>();
      auto& loader = AddComponent<LoadingScene>(object);
      // A field's set returns an error text, so the empty string means that the bar was accepted.
      EXPECT_EQ(engine_.registry().Find("LoadingScene")->Field("progressBar")->set(loader, &bar),
                "");
    });
  }

  // The scene the player presses in: a started save component and the file already read.
  void Origin() {
    // The order matters: the step starts the save component before LoadData() reads the file, and
    // TakeLog() comes last so that a line from that read is not counted against the move under
    // test. If a save file exists, the read also overwrites the wallet, so tests set their own
    // values after this call.
    LoadScene(kOrigin, [](engine::Object&) {});
    saver_ = &AddComponent<game::SaveNLoad>(engine_.sceneRoot().AddChild("Save"));
    engine_.Step(kFrame);
    saver_->LoadData();
    TakeLog();
  }

  engine::Component& Control(const std::string& typeName) {
    return testing_support::AddControl(engine_.sceneRoot(), typeName, saver_);
  }

  // Presses the control's operation during the next frame step.
  void PressNextFrame(engine::Component& control, const std::string& op) {
    // The operation is looked up now but called during the step, so a wrong name fails here and
    // not in the frame. The queued action keeps a reference to the control, which therefore has to
    // live until that step.
    const auto* operation = control.type()->Operation(op);
    ASSERT_NE(operation, nullptr) << op;
    engine_.sceneRoot().AddChild("Press").Add<PressInFrame>().action = [operation, &control] {
      (*operation)(control);
    };
  }

  // For calls that are not a component's operation, such as LoadingScene::LoadScene(), and for
  // several calls within one frame.
  void PressNextFrame(std::function<void()> action) {
    engine_.sceneRoot().AddChild("Press").Add<PressInFrame>().action = std::move(action);
  }

  // The scene after each of `frames` steps.
  std::vector<std::string> Scenes(int frames) {
    // Each name is read after its step has ended, so a synchronous load requested in the first
    // step already shows in the first entry, and an asynchronous one in the second.
    std::vector<std::string> names;
    for (int i = 0; i < frames; ++i) {
      engine_.Step(kFrame);
      names.push_back(engine_.sceneName());
    }
    return names;
  }

  // Drops the lines that SaveData() and LoadData() log, so that one check fits moves with and
  // without save steps. It reads through TakeLog(), so the log is empty afterwards.
  std::vector<std::string> LogWithoutSaveFileLines() {
    auto log = TakeLog();
    std::erase_if(log, [](const std::string& line) { return line == "저장" || line == "로드"; });
    return log;
  }

  // Reads the file itself and not state_, which shows what a move really wrote. DecodeSave()
  // returns an empty text on success.
  game::SaveRecord Saved() {
    game::SaveRecord record;
    EXPECT_EQ(game::DecodeSave(testing_support::ReadFile(SavePath()), record), "");
    return record;
  }

  game::SaveNLoad* saver_ = nullptr;
};

enum class Load { Sync, Async };

struct MoveCase {
  const char* type;
  const char* op;
  const char* field;  // the scene-set name, or nullptr for a fixed target
  const char* target;
  Load load;
};

// Field and operation names are looked up as text, so their spelling counts, down to Scenename in
// one row and scenename in another. SceneLoadTest is left out because it passes through the
// loading scene and needs more frames than these moves.
const MoveCase kMoves[] = {
    {"StartSceneMove", "Startscenemove", nullptr, "Start", Load::Async},
    {"SelectSceneMove", "Startscenemove", nullptr, "Select", Load::Async},
    {"SelectScene1", "LevelSceneMove", nullptr, "Select", Load::Sync},
    {"ShopMove", "Shopmove", nullptr, "Shop", Load::Async},
    {"ShopSceneMove", "Shopscenemove", nullptr, "Shop", Load::Sync},
    {"MainToLevelMove", "MainAsLevelMove", nullptr, "Level", Load::Sync},
    {"SwordMain", "Sword", nullptr, "Sword", Load::Sync},
    {"SceneMove", "Startscenemove", "sname", "Level 2", Load::Async},
    {"NextLevel", "NextScene", "Scenename", "Level 2", Load::Async},
    {"PageMove", "NextPage", "Page", "Level 2", Load::Async},
    {"Level1ToMainMove", "LvMove", "scenename", "Level 2", Load::Async},
};

TEST_F(SceneMovesTest, EveryMoveReachesItsTargetWithItsKindOfLoad) {
  AddTargets();
  for (const auto& c : kMoves) {
    SCOPED_TRACE(c.type);
    // The case before ended in its target scene, so each case has to go back to the origin, where
    // it also gets a new save component.
    Origin();
    auto& control = Control(c.type);
    if (c.field) {
      ASSERT_EQ(control.type()->Field(c.field)->set(control, std::string(c.target)), "");
    }
    PressNextFrame(control, c.op);
    // A synchronous load replaces the scene at the end of the frame of the press; an
    // asynchronous one at the next frame boundary.
    const std::string afterPress = c.load == Load::Sync ? c.target : kOrigin;
    // ShopSceneMove gives Shop, Shop, Shop, while ShopMove gives Level 5, Shop, Shop. The third
    // step shows that the target is not left again.
    EXPECT_EQ(Scenes(3), (std::vector<std::string>{afterPress, c.target, c.target}));
    EXPECT_TRUE(LogWithoutSaveFileLines().empty());
  }
}

TEST_F(SceneMovesTest, ScenesSeeTheFieldsAndOperationsByName) {
  const testing_support::RegisteredAs cases[] = {
      {"StartSceneMove", {}, {"Startscenemove"}},
      {"SelectSceneMove", {}, {"Startscenemove"}},
      {"SelectScene1", {"theSaveNLoad"}, {"LevelSceneMove"}},
      {"ShopMove", {"theSaveNLoad"}, {"Shopmove"}},
      {"ShopSceneMove", {"theSaveNLoad"}, {"Shopscenemove"}},
      {"MainToLevelMove", {}, {"MainAsLevelMove"}},
      {"SwordMain", {}, {"Sword"}},
      {"SceneMove", {"sname"}, {"Startscenemove"}},
      {"NextLevel", {"Scenename"}, {"NextScene"}},
      {"PageMove", {"Page"}, {"NextPage"}},
      {"Level1ToMainMove", {"scenename"}, {"LvMove"}},
      {"SceneLoadTest", {"scenename"}, {"LvMove"}},
  };
  for (const auto& c : cases) {
    const engine::TypeInfo* info = testing_support::ExpectRegistered(engine_.registry(), c);
    if (!info) continue;
    SCOPED_TRACE(c.type);
    for (const auto& f : info->fields) {
      // This field refers to a component, so the check for text fields does not apply to it.
      if (f.name == "theSaveNLoad") continue;
      EXPECT_EQ(f.kind, engine::FieldKind::Text) << f.name;
    }
  }
}

TEST_F(SceneMovesTest, MovesWithoutSaveStepsCarryTheStateOver) {
  AddTargets();
  for (const auto& c : kMoves) {
    // The field marks the moves that work with the save file: SelectScene1, ShopMove and
    // ShopSceneMove. The other eight are tested here.
    if (engine_.registry().Find(c.type)->Field("theSaveNLoad")) continue;
    SCOPED_TRACE(c.type);
    Origin();
    // Both values differ from a new game's 1000 and 1, so a move that reset the state would show.
    state_.meso = 4321;
    state_.count56 = 77;
    auto& control = Control(c.type);
    if (c.field) control.type()->Field(c.field)->set(control, std::string(c.target));
    PressNextFrame(control, c.op);
    Scenes(2);
    EXPECT_EQ(engine_.sceneName(), c.target);
    EXPECT_EQ(state_.meso, 4321);
    EXPECT_EQ(state_.count56, 77);
    EXPECT_TRUE(TakeLog().empty()) << "nothing saved or loaded";
    state_ = game::GameState();
  }
}

TEST_F(SceneMovesTest, EveryMoveToAMissingSceneLogsOneLineAndThePlayerStays) {
  // Only the loading scene is in this build, so that the way through it has somewhere to go.
  AddLoadingScene();
  struct Case {
    const char* type;
    const char* op;
    const char* field;
    const char* missing;
  };
  // The rows with an empty name test that it is refused like an unknown one. The SceneLoadTest
  // rows do have a loading scene to go to, so they show that the final target is checked before
  // the loading scene opens.
  const Case cases[] = {
      {"StartSceneMove", "Startscenemove", nullptr, "Start"},
      {"SelectSceneMove", "Startscenemove", nullptr, "Select"},
      {"SelectScene1", "LevelSceneMove", nullptr, "Select"},
      {"ShopMove", "Shopmove", nullptr, "Shop"},
      {"ShopSceneMove", "Shopscenemove", nullptr, "Shop"},
      {"MainToLevelMove", "MainAsLevelMove", nullptr, "Level"},
      {"SwordMain", "Sword", nullptr, "Sword"},
      {"SceneMove", "Startscenemove", "sname", "Nowhere"},
      {"NextLevel", "NextScene", "Scenename", "Nowhere"},
      {"PageMove", "NextPage", "Page", "Nowhere"},
      {"Level1ToMainMove", "LvMove", "scenename", "Nowhere"},
      {"SceneLoadTest", "LvMove", "scenename", "Nowhere"},
      {"SceneMove", "Startscenemove", "sname", ""},
      {"SceneLoadTest", "LvMove", "scenename", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " to \"" + c.missing + "\"");
    Origin();
    auto& control = Control(c.type);
    if (c.field) control.type()->Field(c.field)->set(control, std::string(c.missing));
    PressNextFrame(control, c.op);
    // Four steps leave time for a late load to show, since a successful pass through the loading
    // scene reaches its target at the third.
    EXPECT_EQ(Scenes(4), std::vector<std::string>(4, kOrigin));
    auto log = LogWithoutSaveFileLines();
    ASSERT_EQ(log.size(), 1u);
    // The name is searched for with its quotes, so the empty name still has something to match:
    // two quotes side by side.
    EXPECT_NE(log[0].find("\"" + std::string(c.missing) + "\""), std::string::npos) << log[0];
    EXPECT_NE(engine_.sceneRoot().Find("Save"), nullptr) << "the scene the player is in stays";
    EXPECT_FALSE(engine_.loading());
    EXPECT_EQ(state_.nextscene, "") << "a missing name is not kept";
  }
}

TEST_F(SceneMovesTest, MissingLoadingSceneLogsOneLineAndThePlayerStays) {
  // The target exists and only the loading scene is absent, so the logged name has to be Loading
  // and not Shop.
  engine_.AddScene("Shop", [](engine::Object&) {});
  Origin();
  auto& control = Control("SceneLoadTest");
  control.type()->Field("scenename")->set(control, std::string("Shop"));
  PressNextFrame(control, "LvMove");
  EXPECT_EQ(Scenes(4), std::vector<std::string>(4, kOrigin));
  auto log = TakeLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("\"Loading\""), std::string::npos) << log[0];
}

struct SaveStepCase {
  const char* type;
  const char* op;
  const char* target;
  bool keepsTheChange;  // in memory and in the file
  std::vector<std::string> log;
};

// At the press the file has 1000 coins and memory has 1234. ShopMove saves before it loads, so
// 1234 ends up in both; the other two only load, so the file's 1000 replaces 1234.
TEST_F(SceneMovesTest, UnsavedWalletChangeIsWrittenByShopMoveAndDroppedByTheLoadingMoves) {
  AddTargets();
  const SaveStepCase cases[] = {
      {"ShopMove", "Shopmove", "Shop", true, {"저장", "로드"}},
      {"ShopSceneMove", "Shopscenemove", "Shop", false, {"로드"}},
      {"SelectScene1", "LevelSceneMove", "Select", false, {"로드"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    state_ = game::GameState();
    // If the file from the ShopMove case stayed, Origin() would load its 1234 coins and SaveData()
    // below would store those instead of 1000.
    std::filesystem::remove(SavePath());
    Origin();
    saver_->SaveData();  // the stored wallet: 1000 coins
    TakeLog();
    state_.meso = 1234;
    state_.hint = 3;
    auto& control = Control(c.type);
    PressNextFrame(control, c.op);
    Scenes(2);
    EXPECT_EQ(engine_.sceneName(), c.target);
    EXPECT_EQ(state_.meso, c.keepsTheChange ? 1234 : 1000);
    EXPECT_EQ(state_.hint, c.keepsTheChange ? 3 : 0);
    EXPECT_EQ(Saved().meso, c.keepsTheChange ? 1234 : 1000);
    EXPECT_EQ(Saved().hint, c.keepsTheChange ? 3 : 0);
    EXPECT_EQ(TakeLog(), c.log);
  }
}

// With no file to read, the load step must change nothing and log nothing: 1234 coins and a
// count34 of 40 come through the move, and no file is created.
TEST_F(SceneMovesTest, LoadingMovesWithoutSaveFileKeepTheStateInMemory) {
  AddTargets();
  const MoveCase cases[] = {
      {"SelectScene1", "LevelSceneMove", nullptr, "Select", Load::Sync},
      {"ShopSceneMove", "Shopscenemove", nullptr, "Shop", Load::Sync},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    Origin();
    state_.meso = 1234;
    state_.count34 = 40;
    PressNextFrame(Control(c.type), c.op);
    // One step is enough because both moves load synchronously.
    EXPECT_EQ(Scenes(1), std::vector<std::string>{c.target});
    EXPECT_EQ(state_.meso, 1234);
    EXPECT_EQ(state_.count34, 40);
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    EXPECT_TRUE(TakeLog().empty());
    state_ = game::GameState();
  }
}

TEST_F(SceneMovesTest, LoadingSceneOpensAtOnceAndGivesWayToTheTargetByItself) {
  AddTargets();
  Origin();
  PressNextFrame([this] { LoadingScene::LoadScene(engine_, "Shop"); });
  EXPECT_EQ(Scenes(1), std::vector<std::string>{"Loading"}) << "at the end of the press's frame";
  EXPECT_EQ(state_.nextscene, "Shop");
  // The loader starts in the next frame and asks for the target, which replaces it at the
  // frame boundary after that.
  EXPECT_EQ(Scenes(3), (std::vector<std::string>{"Loading", "Shop", "Shop"}));
  EXPECT_EQ(state_.nextscene, "Shop") << "kept for the game";
  EXPECT_TRUE(TakeLog().empty());
  EXPECT_FALSE(engine_.loading());
}

// Both calls fall in one frame, before the loading scene's component starts and asks for the
// target. By then the second name has replaced the first, so Sword never appears.
TEST_F(SceneMovesTest, TwoCallsGoOnToTheLastName) {
  AddTargets();
  Origin();
  PressNextFrame([this] {
    LoadingScene::LoadScene(engine_, "Sword");
    LoadingScene::LoadScene(engine_, "Shop");
  });
  EXPECT_EQ(Scenes(4), (std::vector<std::string>{"Loading", "Loading", "Shop", "Shop"}));
  EXPECT_EQ(state_.nextscene, "Shop");
}

// The second name is checked before nextscene is written, so the refused call costs one log line
// and leaves Shop as the target.
TEST_F(SceneMovesTest, MissingSecondNameLeavesTheFirstOnItsWay) {
  AddTargets();
  Origin();
  PressNextFrame([this] {
    LoadingScene::LoadScene(engine_, "Shop");
    LoadingScene::LoadScene(engine_, "Nowhere");
  });
  EXPECT_EQ(Scenes(3), (std::vector<std::string>{"Loading", "Loading", "Shop"}));
  EXPECT_EQ(state_.nextscene, "Shop");
  EXPECT_EQ(TakeLog().size(), 1u);
}

// AddTargets() also registers names that differ from this one only in case or spaces, so a name
// trimmed or altered on the way would not end in the expected scene.
TEST_F(SceneMovesTest, SceneSetNameReachesTheLoaderExactly) {
  AddTargets();
  Origin();
  auto& control = Control("SceneLoadTest");
  ASSERT_EQ(control.type()->Field("scenename")->set(control, std::string("Level 2")), "");
  PressNextFrame(control, "LvMove");
  EXPECT_EQ(Scenes(3), (std::vector<std::string>{"Loading", "Loading", "Level 2"}));
  EXPECT_EQ(state_.nextscene, "Level 2");
}

}  // namespace
