// The scene loader on small scenes of plain widgets: objects, fields, references, bindings,
// prefabs and slots, and the place and wording of every mistake.
#include <gtest/gtest.h>

#include "content/pack.h"
#include "content/scene_loader.h"
#include "engine/engine.h"
#include "engine/widgets.h"

namespace {

// Holds one engine, one scene root and a pack that starts without files. A test adds the prefabs
// it needs with AddFile, then builds a scene with Build, or with a loader of its own when it needs
// the full list of problems or a fresh root.
class SceneLoaderTest : public ::testing::Test {
 protected:
  // Parses `json` as the file `name` of the test pack.
  void AddFile(const std::string& name, const std::string& json) {
    content::Diagnostics d;
    auto parsed = content::ParseJson(json, name, d);
    // A failed ASSERT leaves only this helper, not the test that called it; the test then goes on
    // without the file.
    ASSERT_TRUE(parsed) << d.FirstError();
    // The key is the path within the pack. A scene's "prefab": "card" is looked up as
    // "prefabs/card.json", so the name given to AddFile has to have that form.
    pack_.files[name] = std::move(parsed);
  }

  // Builds the scene file `json`; returns the first error, or "" when it built.
  std::string Build(const std::string& json) {
    content::Diagnostics d;
    auto scene = content::ParseJson(json, "scene.json", d);
    // JSON that does not parse leaves nothing to build, and its error is already in the
    // diagnostics.
    if (!scene) return d.FirstError();
    content::SceneLoader loader(engine_.registry(), pack_, d);
    loader.BuildScene(*scene, root_, slots_);
    // The error is read after Finish, so that a mistake found in either step is returned, such as
    // a binding to an object that is not there.
    loader.Finish();
    return d.FirstError();
  }

  // Stands before root_, whose initialiser takes the engine: members are made in the order they
  // are declared.
  engine::Engine engine_;
  engine::Object root_{engine_, "", nullptr};
  content::Pack pack_;
  // The slots filled from outside the scene. It starts empty, and a test that wants one sets it
  // before building.
  content::SlotScope slots_;
};

TEST_F(SceneLoaderTest, BuildsObjectsComponentsAndBindings) {
  ASSERT_EQ(Build(R"({"objects": [
    {"name": "Popup", "active": false, "rect": [10, 20, 300, 200],
     "components": [{"type": "Label", "text": "Hi", "fontSize": 30, "color": "#ff8800", "align": "left"}]},
    {"name": "Open", "components": [{"type": "Button", "onClick": [{"show": "Popup"}, {"call": "Open:Button.Press"}]}]}
  ]})"),
            "");
  engine::Object* popup = root_.Find("Popup");
  ASSERT_TRUE(popup);
  EXPECT_FALSE(popup->activeSelf());
  // The first two numbers of the rect give the position and the last two the size. The root adds
  // no offset here, so the world position is the rect's own 10, 20.
  EXPECT_EQ(popup->WorldPosition(), (engine::Vec3{10, 20, 0}));
  EXPECT_EQ(popup->width, 300);
  auto* label = popup->Get<engine::Label>();
  EXPECT_EQ(label->text(), "Hi");
  EXPECT_EQ(label->fontSize, 30);
  // Six digits give an opaque colour: "#ff8800" is stored as red, green, blue and then alpha, with
  // ff filled in as the lowest byte.
  EXPECT_EQ(label->color, 0xff8800ffu);
  EXPECT_EQ(label->align, engine::Align::Left);
  auto* button = root_.Find("Open")->Get<engine::Button>();
  // Checked with ASSERT because the next line indexes the list. Only the first action is run; the
  // second one presses this very button.
  ASSERT_EQ(button->onClick.size(), 2u);
  button->onClick[0].action();
  EXPECT_TRUE(popup->activeSelf());
}

// The card takes its caption from the instance and its target from the scope around the scene.
// Both instances come from one file, so the test also shows that neither one's slots nor its "./"
// path reach the other.
TEST_F(SceneLoaderTest, PrefabsTakeSlotsAndRelativePaths) {
  AddFile("prefabs/card.json", R"({"prefab": {"name": "Card", "rect": [0, 0, 100, 50],
    "components": [{"type": "Button", "onClick": [{"hide": "./Text"}, {"show": {"slot": "target"}}]}],
    "children": [{"name": "Text", "components": [{"type": "Label", "text": {"slot": "caption"}}]}]}})");
  // Neither instance fills "target", so the prefab finds it in the outer slots_; "Goal" is then
  // the path its button shows.
  slots_.Set("target", std::string("Goal"));
  ASSERT_EQ(Build(R"({"objects": [
    {"name": "Goal", "active": false},
    {"name": "A", "prefab": "card", "rect": [5, 6, 7, 8], "slots": {"caption": "first"}},
    {"name": "B", "prefab": "card", "slots": {"caption": "second"}}
  ]})"),
            "");
  EXPECT_EQ(root_.Find("A/Text")->Get<engine::Label>()->text(), "first");
  EXPECT_EQ(root_.Find("B/Text")->Get<engine::Label>()->text(), "second");
  // A writes a rect of its own, which replaces the prefab's 100 by 50, while B writes none and
  // keeps the prefab's width.
  EXPECT_EQ(root_.Find("A")->width, 7) << "the instance's rect wins";
  EXPECT_EQ(root_.Find("B")->width, 100);
  auto* b = root_.Find("B")->Get<engine::Button>();
  engine_.Step(engine::kFixedFrameTime);  // input waits for the scene's start pass
  b->Press();
  EXPECT_FALSE(root_.Find("B/Text")->activeSelf()) << "./ starts at the instance";
  // Only B was pressed, so A's text has to stay visible although its binding is written the same
  // way.
  EXPECT_TRUE(root_.Find("A/Text")->activeSelf());
  // Goal began inactive, so this proves that the second action ran and that the slot gave it the
  // right path.
  EXPECT_TRUE(root_.Find("Goal")->activeSelf());
}

TEST_F(SceneLoaderTest, AnchorsSayWhereAnObjectSticksOnEachAxis) {
  AddFile("prefabs/bar.json", R"({"prefab": {"name": "Bar", "rect": [0, 0, 540, 100],
    "anchor": {"x": "stretch", "y": "start"}}})");
  ASSERT_EQ(Build(R"({"objects": [
    {"name": "Plain", "rect": [10, 10, 100, 100]},
    {"name": "Top", "prefab": "bar"},
    {"name": "Foot", "prefab": "bar", "rect": [0, 860, 540, 100], "anchor": {"y": "end"}},
    {"name": "Nav", "rect": [0, 0, 540, 960], "anchor": {"x": "stretch", "y": "stretch"},
     "children": [{"name": "Back", "rect": [170, 850, 200, 80], "anchor": {"y": "end"}}]}
  ]})"),
            "");
  using engine::Stick;
  // What an object's anchor should be after loading. An axis nobody sets is Center, so Plain,
  // which has no anchor at all, is Center on both.
  struct Case {
    const char* path;
    engine::Anchor anchor;
  } cases[] = {
      {"Plain", {Stick::Center, Stick::Center}}, {"Top", {Stick::Stretch, Stick::Start}},
      {"Foot", {Stick::Center, Stick::End}},  // the instance's anchor wins, whole
      {"Nav", {Stick::Stretch, Stick::Stretch}}, {"Nav/Back", {Stick::Center, Stick::End}},
  };
  for (const Case& c : cases) {
    engine::Object* object = root_.Find(c.path);
    // Stops at the first path that is missing, because the next line reads through the pointer.
    ASSERT_TRUE(object) << c.path;
    EXPECT_EQ(object->anchor, c.anchor) << c.path;
  }
}

// A prefab is read once for all its instances: each instance still reports every mistake of the
// prefab, in file order and under its own name, whether the loader keeps its plans or shares
// them with other loaders of the pack.
TEST_F(SceneLoaderTest, EveryInstanceReportsThePrefabsMistakes) {
  // The places expected below lie in this text. On its second line "big" begins at column 35 and
  // the slot's object at column 50, so a slot filled with the wrong kind is reported where the
  // prefab uses it, not where the scene fills it.
  AddFile("prefabs/note.json", R"({"prefab": {"name": "Note", "components": [
    {"type": "Label", "fontSize": "big", "text": {"slot": "caption"}}]}})");
  const std::string scene = R"({"objects": [
    {"name": "A", "prefab": "note", "slots": {"caption": 1}},
    {"name": "B", "prefab": "note", "slots": {"caption": "fine"}}]})";
  // A has both mistakes, as its caption is the number 1. B's caption is a string, so only the font
  // size is left, and it is reported again although the same prefab was already read for A.
  const std::vector<std::string> expected = {
      "prefabs/note.json:2:35: in A: field \"fontSize\" of Label takes a number, not a string",
      "prefabs/note.json:2:50: in A: field \"text\" of Label takes a string, not an integer",
      "prefabs/note.json:2:35: in B: field \"fontSize\" of Label takes a number, not a string",
  };
  // Plans point into the files they were made from: the scene outlives them, as a pack's do.
  content::Diagnostics parseProblems;
  const auto parsed = content::ParseJson(scene, "scene.json", parseProblems);
  ASSERT_TRUE(parsed);
  // Declared outside the loop so that it lasts from the second round to the third.
  content::ScenePlans shared;
  // Three rounds have to give the same list: one without shared plans, one that starts with them
  // empty, and one that finds them filled by the round before. The cast gives the list a single
  // element type, which a bare nullptr beside &shared would not.
  for (content::ScenePlans* plans :
       {static_cast<content::ScenePlans*>(nullptr), &shared, &shared}) {
    SCOPED_TRACE(plans ? "shared plans" : "the loader's own plans");
    content::Diagnostics d;
    // A new root for each round, as building A and B twice under one parent would add errors about
    // duplicate names.
    engine::Object fresh(engine_, "", nullptr);
    content::SceneLoader loader(engine_.registry(), pack_, d, plans);
    loader.BuildScene(*parsed, fresh, slots_);
    EXPECT_FALSE(loader.Finish());
    std::vector<std::string> got;
    // The full list is compared, not just the first error, so a mistake that is lost, repeated or
    // out of order fails the test.
    for (const auto& problem : d.all()) got.push_back(problem.ToString());
    EXPECT_EQ(got, expected);
  }
}

// One scene with one mistake. The name is only for the trace of a failing case.
struct BrokenScene {
  const char* name;
  const char* json;
  const char* error;  // the whole first message, place included
};

TEST_F(SceneLoaderTest, MistakesAreReportedWhereTheyAre) {
  // Used by the case "error inside a prefab", whose message has to name this file and the instance
  // P. The other cases do not refer to it.
  AddFile("prefabs/bad.json",
          R"({"prefab": {"name": "X", "components": [{"type": "Label", "text": 5}]}})");
  // The anchor cases add position and size: 250 + 100 = 350 passes the parent's width of 300, and
  // 900 + 100 = 1000 passes the canvas's height of 960, which stands in as the parent of a top
  // object. Messages that list the allowed names change whenever a field, a key or an operation is
  // added, so the expected text has to change with them.
  const BrokenScene cases[] = {
      {"syntax", "{\"objects\": [\n  {\"name\": \"A\",}\n]}",
       "scene.json:2:16: not valid JSON: syntax error while parsing object key - unexpected '}'; "
       "expected string literal"},
      {"unknown type",
       "{\"objects\": [\n  {\"name\": \"A\", \"components\": [{\"type\": \"Lable\"}]}\n]}",
       "scene.json:2:41: unknown component type \"Lable\""},
      {"unknown field",
       "{\"objects\": [{\"name\": \"A\",\n \"components\": [{\"type\": \"Label\", \"txt\": "
       "\"x\"}]}]}",
       "scene.json:2:35: component Label has no field \"txt\"; expected one of text, fontSize, "
       "color, align, background, spoken"},
      {"wrong kind",
       "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Label\", \"fontSize\": "
       "\"big\"}]}]}",
       "scene.json:1:73: field \"fontSize\" of Label takes a number, not a string"},
      {"bad colour",
       "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Image\", \"color\": "
       "\"red\"}]}]}",
       "scene.json:1:70: field \"color\" of Image takes a colour \"#rrggbb\" or \"#rrggbbaa\", not "
       "\"red\""},
      {"bad align",
       "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Label\", \"align\": "
       "\"up\"}]}]}",
       "scene.json:1:70: field \"align\": expected \"left\", \"center\" or \"right\""},
      {"duplicate name", "{\"objects\": [{\"name\": \"A\"},\n {\"name\": \"A\"}]}",
       "scene.json:2:11: two objects named \"A\" under the scene root; names must be unique within "
       "their parent"},
      {"missing name", "{\"objects\": [{\"rect\": [0, 0, 1, 1]}]}",
       "scene.json:1:14: every object needs a \"name\" string"},
      {"show nowhere",
       "{\"objects\": [{\"name\": \"B\", \"components\": [{\"type\": \"Button\", \"onClick\": "
       "[{\"show\": \"Nope\"}]}]}]}",
       "scene.json:1:83: show: no object at \"Nope\""},
      {"call no component",
       "{\"objects\": [{\"name\": \"B\", \"components\": [{\"type\": \"Button\", \"onClick\": "
       "[{\"call\": \"B:Label.Go\"}]}]}]}",
       "scene.json:1:83: call: \"B\" has no Label component"},
      {"call no operation",
       "{\"objects\": [{\"name\": \"B\", \"components\": [{\"type\": \"Button\", \"onClick\": "
       "[{\"call\": \"B:Button.Go\"}]}]}]}",
       "scene.json:1:83: call: Button has no operation \"Go\"; expected one of Press"},
      {"unknown binding",
       "{\"objects\": [{\"name\": \"B\", \"components\": [{\"type\": \"Button\", \"onClick\": "
       "[{\"toggle\": \"B\"}]}]}]}",
       "scene.json:1:75: unknown binding \"toggle\"; expected call, show or hide"},
      {"missing slot",
       "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Label\", \"text\": "
       "{\"slot\": \"who\"}}]}]}",
       "scene.json:1:78: no slot \"who\" is filled here"},
      {"unknown prefab", "{\"objects\": [{\"name\": \"A\", \"prefab\": \"nothing\"}]}",
       "scene.json:1:38: no prefab \"nothing\"; expected a file prefabs/nothing.json"},
      {"error inside a prefab", "{\"objects\": [{\"name\": \"P\", \"prefab\": \"bad\"}]}",
       "prefabs/bad.json:1:67: in P: field \"text\" of Label takes a string, not an integer"},
      {"unknown object key", "{\"objects\": [{\"name\": \"A\", \"colour\": 1}]}",
       "scene.json:1:28: unknown key \"colour\" in an object; expected name, active, rect, "
       "anchor, components, children, prefab or slots"},
      {"anchor not an object", "{\"objects\": [{\"name\": \"A\", \"anchor\": \"top\"}]}",
       "scene.json:1:38: \"anchor\" is {\"x\": ..., \"y\": ...}, each \"start\", \"center\", "
       "\"end\" or \"stretch\"; an axis left out stays \"center\""},
      {"anchor of an unknown axis",
       "{\"objects\": [{\"name\": \"A\", \"anchor\": {\"z\": \"end\"}}]}",
       "scene.json:1:39: unknown key \"z\" in an anchor; expected x or y"},
      {"anchor that sticks nowhere",
       "{\"objects\": [{\"name\": \"A\", \"anchor\": {\"x\": \"middle\"}}]}",
       "scene.json:1:44: anchor \"x\" is \"middle\"; expected \"start\", \"center\", \"end\" or "
       "\"stretch\""},
      {"anchor outside its parent",
       "{\"objects\": [{\"name\": \"P\", \"rect\": [0, 0, 300, 200], \"children\": [\n"
       "{\"name\": \"Back\", \"rect\": [250, 150, 100, 40], \"anchor\": {\"x\": \"end\"}}]}]}",
       "scene.json:2:63: \"Back\" sticks to its parent's edges on x, but its rect (x 250 to 350) "
       "lies "
       "outside its parent's width of 300; move the rect inside its parent or leave x at "
       "\"center\""},
      {"anchor outside the canvas",
       "{\"objects\": [{\"name\": \"Bar\", \"rect\": [0, 900, 540, 100], \"anchor\": {\"y\": "
       "\"end\"}}]}",
       "scene.json:1:74: \"Bar\" sticks to its parent's edges on y, but its rect (y 900 to 1000) "
       "lies "
       "outside its parent's height of 960; move the rect inside its parent or leave y at "
       "\"center\""},
      {"bad rect", "{\"objects\": [{\"name\": \"A\", \"rect\": [1, 2]}]}",
       "scene.json:1:36: \"rect\" is [x, y, width, height] in numbers"},
      {"int out of range",
       "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"AudioSource\", \"loop\": "
       "1}]}]}",
       "scene.json:1:75: field \"loop\" of AudioSource takes true or false, not an integer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Many cases name their object "A" or "B"; under a shared root the second of them would fail
    // as a duplicate instead of for its own mistake.
    engine::Object fresh(engine_, "", nullptr);
    content::Diagnostics d;
    auto scene = content::ParseJson(c.json, "scene.json", d);
    // The case "syntax" stops at parsing: its error is in d already, and there is no scene to give
    // the loader.
    if (scene) {
      content::SceneLoader loader(engine_.registry(), pack_, d);
      // No slot is set in this test, so "who" has nothing to find.
      loader.BuildScene(*scene, fresh, slots_);
      EXPECT_FALSE(loader.Finish());
    }
    EXPECT_EQ(d.FirstError(), c.error);
  }
}

// The limit counts every object of every instance of a prefab, its plain children too: a prefab of
// 2,000 children used 11 times is refused at the first object past the limit, where the prefab
// writes it, in the instance that holds it.
TEST_F(SceneLoaderTest, AScenePastTheObjectLimitIsRefusedAtTheFirstObjectTooMany) {
  // The sizes are chosen so that the limit falls in the middle of an instance, among its children,
  // rather than between two instances.
  constexpr std::size_t kChildren = 2000;
  constexpr std::size_t kUses = 11;
  // Child k (from 0) on a line of its own: line k + 2, column 3.
  std::string prefab = "{\"prefab\": {\"name\": \"Wide\", \"children\": [\n";
  for (std::size_t k = 0; k < kChildren; ++k)
    prefab += std::string(k ? ",\n" : "") + "  {\"name\": \"c" + std::to_string(k) + "\"}";
  AddFile("prefabs/wide.json", prefab + "\n]}}\n");
  std::string scene = "{\"objects\": [";
  // Counts from 1, so the instance after the whole ones is W followed by wholeUses + 1, as the
  // expected message says.
  for (std::size_t use = 1; use <= kUses; ++use)
    scene += std::string(use > 1 ? ", " : "") + "{\"prefab\": \"wide\", \"name\": \"W" +
             std::to_string(use) + "\"}";
  scene += "]}";

  // Each use is one object and its children. The uses that fit whole come first; of the next,
  // its own object and the children up to the limit are built, and the child after them is not.
  const std::size_t perUse = kChildren + 1;
  // Whole-number division drops the instance that does not fit. With a limit of 20,000, for
  // example, 20,000 / 2,001 gives 9 whole uses, which make 18,009 objects.
  const std::size_t wholeUses = content::kMaxObjectsPerScene / perUse;
  const std::size_t refusedChild = content::kMaxObjectsPerScene - wholeUses * perUse - 1;
  // Guards the test itself: if the limit were raised until all the uses fit, nothing would be
  // refused and the expected text would mean nothing.
  ASSERT_LT(wholeUses, kUses);
  const std::string expected = "prefabs/wide.json:" + std::to_string(refusedChild + 2) +
                               ":3: in W" + std::to_string(wholeUses + 1) + ": more than " +
                               std::to_string(content::kMaxObjectsPerScene) +
                               " objects in one scene, counting every object of every prefab; "
                               "does a prefab contain itself?";

  content::Diagnostics d;
  auto parsed = content::ParseJson(scene, "scene.json", d);
  ASSERT_TRUE(parsed);
  content::SceneLoader loader(engine_.registry(), pack_, d);
  loader.BuildScene(*parsed, root_, slots_);
  EXPECT_FALSE(loader.Finish());
  // The loader has to stop at the first object too many; going on would give a line for each child
  // and instance that follows.
  ASSERT_EQ(d.all().size(), 1u) << "one line says which limit, and the scene stops there";
  EXPECT_EQ(d.all().front().ToString(), expected);
  // Exactly the limit is built, so the limit itself is allowed. The root passed in is not counted.
  EXPECT_EQ(loader.objectsBuilt(), content::kMaxObjectsPerScene);
  // The instance that was cut short stays under the root with the children it got, and the ones
  // after it are not begun.
  EXPECT_EQ(root_.children().size(), wholeUses + 1);
}

}  // namespace
