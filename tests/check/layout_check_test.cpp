// The layout and contrast check: small scenes with one fault each, caught at the faulty object's
// place in its file, and the bundled pack without any.
#include <gtest/gtest.h>

#include <filesystem>

#include "check/layout_check.h"
#include "content/game_content.h"
#include "engine/engine.h"
#include "frontend/canvas/look.h"
#include "game/components.h"
#include "game/navigation/page_routing.h"
#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;

// One object a line, so that a case can name the line of the object it expects a warning at.
std::string Scene(const std::vector<std::string>& objects) {
  std::string text = "{\"objects\": [\n";
  for (std::size_t i = 0; i < objects.size(); ++i)
    text += objects[i] + (i + 1 < objects.size() ? ",\n" : "\n");
  return text + "]}\n";
}

// Nothing is escaped here: rect goes in as raw JSON, and name and colour must not contain a quote
// or a backslash. The colour may have six digits, or eight when the panel is to be see-through, as
// in "#00000080".
std::string Panel(const char* name, const char* rect, const char* colour) {
  return std::string("{\"name\": \"") + name + "\", \"rect\": " + rect +
         ", \"components\": [{\"type\": \"Image\", \"color\": \"" + colour + "\"}]}";
}

// The text in `more` is pasted straight after the colour, inside the Label component, so it has to
// begin with a comma, as ", \"align\": \"left\"" does. Keys of the object itself, such as an
// anchor, cannot be added this way.
std::string Text(const char* name, const char* rect, const char* text, int size, const char* colour,
                 const char* more = "") {
  return std::string("{\"name\": \"") + name + "\", \"rect\": " + rect +
         ", \"components\": [{\"type\": \"Label\", \"text\": \"" + text +
         "\", \"fontSize\": " + std::to_string(size) + ", \"color\": \"" + colour + "\"" + more +
         "}]}";
}

// `object` with an anchor.
std::string Anchor(std::string object, const char* anchor) {
  // The last character must be the object's closing brace, since the new key is put just before
  // it. Text after the brace, even a line break, would make the result invalid JSON. The part
  // before the brace keeps its columns, so the places of earlier keys do not move.
  object.insert(object.size() - 1, std::string(", \"anchor\": ") + anchor);
  return object;
}

// A button that does something, on a teal face.
std::string Control(const char* name, const char* rect) {
  // The action hides the button itself. What matters to the cases is that the onClick list is not
  // empty, in contrast to kVeil, whose empty list makes it a layer rather than a control. White
  // captions on this teal reach 5.15:1, so the caption cases raise no contrast warning beside the
  // one they are about.
  return std::string("{\"name\": \"") + name + "\", \"rect\": " + rect +
         ", \"components\": [{\"type\": \"Image\", \"color\": \"#1f7a70\"}, {\"type\": "
         "\"Button\", \"onClick\": [{\"hide\": \"" +
         name + "\"}]}]}";
}

// `parent` with `child` inside it, on the same line.
std::string Holding(std::string parent, const std::string& child) {
  // The child starts after everything the parent had but its last brace. Control("Go", "[170, 400,
  // 200, 66]") is 147 characters long, so 146 stay in front, the children key adds 15, and the
  // child begins at column 162, the column expected for "Go/Text". A longer name or rect would
  // shift it. The child's rect counts from its parent's corner: [0, 0, 200, 66] fills that button.
  parent.insert(parent.size() - 1, ", \"children\": [" + child + "]");
  return parent;
}

// A layer over the whole canvas that takes the pointer and does nothing: what a popup's
// backdrop is.
const std::string kVeil =
    "{\"name\": \"Veil\", \"rect\": [0, 0, 540, 960], \"components\": [{\"type\": \"Image\", "
    "\"color\": \"#00000080\"}, {\"type\": \"Button\", \"onClick\": []}]}";

// Gives each test its own engine and its own copy of the bundled pack in a temporary directory.
// GoogleTest builds a new fixture object per test, so a scene replaced by one test is not seen by
// the next, and the bundled files stay as they are.
class LayoutCheckTest : public ::testing::Test {
 protected:
  LayoutCheckTest() {
    // The components are registered before a test can load the pack, because Load is handed this
    // registry to read the scenes with.
    game::RegisterGameComponents(engine_.registry());
    fs::copy(TOVI_DEFAULT_PACK, pack_.path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }

  // The pack with the About scene replaced by `objects`.
  std::unique_ptr<content::GameContent> LoadWith(const std::vector<std::string>& objects,
                                                 content::Diagnostics& d) {
    // The other files of the copied pack stay in place, so the objects are loaded as part of a
    // full pack. A second call overwrites the scene of the first, which lets one test run through
    // many cases on one copy.
    testing_support::WriteFile(pack_.path() + "/scenes/Sword.json", Scene(objects));
    content::DirectoryPackSource source(pack_.path());
    auto loaded = content::GameContent::Load(source, engine_.registry(), d);
    // EXPECT rather than ASSERT, as ASSERT cannot be used in a function that returns a value. The
    // caller therefore gets a null pointer after a failed load and has to test for it.
    EXPECT_TRUE(loaded) << d.FirstError();
    return loaded;
  }

  // The warnings of the check over the pack, with the About scene replaced by `objects`.
  std::vector<std::string> Check(const std::vector<std::string>& objects, float textScale = 1) {
    // A new Diagnostics for each call keeps the warnings of one case out of the next. It also
    // receives what the load reports, and the whole of it is returned, so a case that expects one
    // warning also relies on the rest of the pack giving none.
    content::Diagnostics d;
    auto loaded = LoadWith(objects, d);
    // An empty list would look like a scene without faults, but the failed EXPECT in LoadWith has
    // already marked the test as failed.
    if (!loaded) return {};
    check::LayoutCheck(d, textScale).CheckFixedScenes(*loaded, engine_);
    std::vector<std::string> warnings;
    for (const auto& w : d.all()) warnings.push_back(w.ToString());
    return warnings;
  }

  engine::Engine engine_;
  testing_support::TempDir pack_;
};

// Each picture is noted with what is drawn under its middle, whether it is an icon (smaller than
// a control) and whether it has an outline, at its object's place: the media check judges it
// by its pixels (tests/e2e/check_test.cpp).
TEST_F(LayoutCheckTest, EachPictureIsNotedWithWhatIsBehindIt) {
  // The image's own colour is fully transparent, so the colour noted behind the picture has to
  // come from the panel under it.
  auto picture = [](const char* name, const char* rect, const char* sprite, const char* more) {
    return std::string("{\"name\": \"") + name + "\", \"rect\": " + rect +
           ", \"components\": [{\"type\": \"Image\", \"color\": \"#00000000\", \"sprite\": \"" +
           sprite + "\", \"alt\": \"a picture\"" + more + "}]}";
  };
  content::Diagnostics d;
  // Star's middle is at (111, 37), inside Tile, which spans 20 to 128 both ways, so amber is
  // expected behind it. Flag's middle is at (286, 386), outside Tile, which leaves the dark blue
  // of Back. At 22 units Star is smaller than a control of 66, while Flag at 172 is not.
  auto loaded = LoadWith(
      {Panel("Back", "[0, 0, 540, 960]", "#1e2a44"), Panel("Tile", "[20, 20, 108, 108]", "#ffb703"),
       picture("Star", "[100, 26, 22, 22]", "pictures/icon_star.svg", ""),
       picture("Flag", "[200, 300, 172, 172]", "pictures/animal_cat.svg",
               ", \"outline\": \"#a8b3c7\"")},
      d);
  ASSERT_TRUE(loaded);
  check::LayoutCheck layout(d, 1);
  layout.CheckFixedScenes(*loaded, engine_);
  struct Expected {
    const char* sprite;
    std::uint32_t behind;
    bool icon, outlined;
    int line;
  };
  const Expected expected[] = {{"pictures/icon_star.svg", 0xffb703ff, true, false, 4},
                               {"pictures/animal_cat.svg", 0x1e2a44ff, false, true, 5}};
  // The check goes over the pack's other fixed scenes as well, so their pictures are dropped here.
  // Without the filter the count below would depend on what the bundled pack contains.
  std::vector<check::PictureSeen> seen;
  for (check::PictureSeen& p : layout.TakePictures())
    if (p.where.file == "scenes/Sword.json") seen.push_back(std::move(p));
  // The sizes must agree before the loop, which uses one index for both lists.
  ASSERT_EQ(seen.size(), std::size(expected));
  for (std::size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(expected[i].sprite);
    EXPECT_EQ(seen[i].sprite, expected[i].sprite);
    EXPECT_EQ(seen[i].behind, expected[i].behind);
    EXPECT_EQ(seen[i].icon, expected[i].icon);
    EXPECT_EQ(seen[i].outlined, expected[i].outlined);
    EXPECT_EQ(seen[i].where.line, expected[i].line);
  }
}

// Runs a table of small scenes through Check, each with either no fault or just one. Many cases
// come in pairs on both sides of a limit. A control anchored at y 894 with a height of 66 ends at
// 960, flush with the foot, and is warned about; one at 870 ends at 936, keeps 24 units free and
// passes. Similarly, a button from 20 to 90 lies under the 100 unit notice band.
TEST_F(LayoutCheckTest, EachFaultIsWarnedAtItsObjectsPlace) {
  // Two backgrounds, because contrast depends on both colours: light text is readable on the dark
  // one and dark text on the paper. Each covers the 540 by 960 canvas but, without an anchor, does
  // not grow with a wider or taller screen.
  const std::string back = Panel("Back", "[0, 0, 540, 960]", "#1e2a44");
  const std::string paper = Panel("Back", "[0, 0, 540, 960]", "#f4f1e8");
  // Left-aligned and stretched on x, so on a 3:4 screen, which is wider in shape than 540 by 960,
  // the text starts to the left of a background that did not stretch. There it is measured against
  // black, which gives the expected 1.31:1. When the background stretches too, the same text has
  // no warning.
  const std::string wide =
      Anchor(Text("Wide", "[0, 400, 540, 60]", "Wide", 30, "#14213d", ", \"align\": \"left\""),
             R"({"x": "stretch"})");
  // The caption cases turn on the padding: a box of 200 by 66 with 8 units at the sides and 4
  // above and below leaves 184 by 58 for the text. The contrast cases turn on the font size: 20
  // units needs 4.5:1, while 24 units needs 3.0:1, which "Teal" misses with 2.94:1. A case that
  // sets textScale must give `expected` first, as the fields are filled in order.
  struct Case {
    const char* name;
    std::vector<std::string> objects;
    std::string expected;  // the start of the one warning, "" for none
    float textScale = 1;
  } cases[] = {
      {"a caption that comes closer to its button's edge than the padding",
       {back, Holding(Control("Go", "[170, 400, 200, 66]"),
                      Text("Text", "[0, 0, 200, 66]", "Start again now", 28, "#ffffff"))},
       "scenes/Sword.json:3:162: warning: \"Go/Text\": the text \"Start again now\" comes closer "
       "to the edge of its box \"Go\" than the padding of 8 units at the sides and 4 above and "
       "below (scene \"Sword\"); make the box larger, the font smaller or the text shorter"},
      {"a caption that keeps the padding inside its button",
       {back, Holding(Control("Go", "[170, 400, 200, 66]"),
                      Text("Text", "[0, 0, 200, 66]", "Start again", 28, "#ffffff"))},
       ""},
      {"a left-aligned caption wider than its button",
       {back, Holding(Control("Go", "[170, 400, 200, 66]"),
                      Text("Text", "[-20, 0, 240, 66]", "Start again", 28, "#ffffff",
                           ", \"align\": \"left\""))},
       "scenes/Sword.json:3:162: warning: \"Go/Text\": the text \"Start again\" comes closer to "
       "the edge of its box \"Go\""},
      {"a message that comes closer to its backing's edge than the padding",
       {back, Text("Toast", "[40, 500, 460, 30]", "Think about it again!", 24, "#ffb703",
                   ", \"background\": \"#14213d\"")},
       "scenes/Sword.json:3:1: warning: \"Toast\": the text \"Think about it again!\" comes "
       "closer to the edge of its backing"},
      {"a note placed under its button is not on the button",
       {back, Holding(Control("Go", "[170, 400, 200, 66]"),
                      Text("Why", "[-100, 70, 400, 30]", "Open the level again for another", 18,
                           "#ffffff"))},
       ""},
      {"a bare label may fill its rect",
       {back, Text("A", "[20, 400, 500, 35]", "Short", 30, "#ffffff")},
       ""},
      {"at 150 % a caption wraps within its button rather than overflowing it",
       {back, Holding(Control("Go", "[120, 400, 300, 120]"),
                      Text("Text", "[0, 0, 300, 120]", "Start the game again", 28, "#ffffff"))},
       "",
       1.5f},
      {"fits", {back, Text("A", "[20, 20, 500, 60]", "Short", 30, "#ffffff")}, ""},
      {"overflow: two lines in a rect of one",
       {back,
        Text("A", "[20, 400, 200, 40]", "A caption far too long for one line", 30, "#ffffff")},
       "scenes/Sword.json:3:1: warning: \"A\": the text \"A caption far too long for one "
       "line\" needs "},
      {"overlap of two shown texts",
       {back, Text("A", "[20, 20, 500, 60]", "First", 30, "#ffffff"),
        Text("B", "[20, 40, 500, 60]", "Second", 30, "#ffffff")},
       "scenes/Sword.json:4:1: warning: \"B\": the text \"Second\" is drawn over \"A\""},
      {"an opaque panel between them hides the first",
       {back, Text("A", "[20, 20, 500, 60]", "First", 30, "#ffffff"),
        Panel("Cover", "[0, 0, 540, 200]", "#14213d"),
        Text("B", "[20, 40, 500, 60]", "Second", 30, "#ffffff")},
       ""},
      {"a see-through panel between them does not",
       {back, Text("A", "[20, 20, 500, 60]", "First", 30, "#ffffff"),
        Panel("Veil", "[0, 0, 540, 200]", "#00000080"),
        Text("B", "[20, 40, 500, 60]", "Second", 30, "#ffffff")},
       "scenes/Sword.json:5:1: warning: \"B\": the text \"Second\" is drawn over \"A\""},
      {"low contrast, small text: 4.5:1 needed",
       {back, Text("A", "[20, 20, 500, 60]", "Grey", 20, "#5a626b")},
       "scenes/Sword.json:3:1: warning: \"A\": the text \"Grey\" has a contrast of 2.31:1 "
       "(#5a626b on #1e2a44), under 4.5:1"},
      {"large text passes at 3:1",
       {Panel("Back", "[0, 0, 540, 960]", "#f4f1e8"),
        Text("A", "[20, 20, 500, 60]", "Teal", 24, "#2a9d8f")},
       "scenes/Sword.json:3:1: warning: \"A\": the text \"Teal\" has a contrast of 2.94:1"},
      {"large text at 3:1 or more",
       {back, Text("A", "[20, 20, 500, 60]", "Grey", 24, "#7d8793")},
       ""},
      {"a label's own backing counts",
       {Panel("Back", "[0, 0, 540, 960]", "#f4f1e8"),
        Text("A", "[20, 20, 500, 60]", "Amber", 30, "#ffb703", ", \"background\": \"#14213d\"")},
       ""},
      {"amber on paper without it",
       {Panel("Back", "[0, 0, 540, 960]", "#f4f1e8"),
        Text("A", "[20, 20, 500, 60]", "Amber", 30, "#ffb703")},
       "scenes/Sword.json:3:1: warning: \"A\": the text \"Amber\" has a contrast of 1.55:1"},
      {"a control of 40 x 40 units",
       {back, Control("Small", "[250, 400, 40, 40]")},
       "scenes/Sword.json:3:1: warning: \"Small\": a control of 40 x 40 units, under 66 x 66 (44 "
       "CSS pixels on a 360-wide phone) (scene \"Sword\"); make it larger"},
      {"a control of 66 x 66 units", {back, Control("Enough", "[237, 400, 66, 66]")}, ""},
      {"a text of 13 units, 9 CSS pixels on a 360-wide phone",
       {back, Text("A", "[20, 400, 500, 60]", "Tiny", 13, "#ffffff")},
       "scenes/Sword.json:3:1: warning: \"A\": the text \"Tiny\" is 13 units high, under 18 (12 "
       "CSS pixels on a 360-wide phone) (scene \"Sword\"); make its font larger"},
      {"a text of 18 units", {back, Text("A", "[20, 400, 500, 60]", "Small", 18, "#ffffff")}, ""},
      {"a message on its backing over a control",
       {back, Control("Go", "[170, 400, 200, 80]"),
        Text("Toast", "[40, 420, 460, 36]", "Think about it again!", 24, "#ffb703",
             ", \"background\": \"#14213d\"")},
       "scenes/Sword.json:4:1: warning: \"Toast\": the notice \"Think about it again!\" covers the "
       "control \"Go\" (scene \"Sword\"); give it a place where no control is"},
      {"a message beside the controls",
       {back, Control("Go", "[170, 400, 200, 80]"),
        Text("Toast", "[40, 500, 460, 36]", "Think about it again!", 24, "#ffb703",
             ", \"background\": \"#14213d\"")},
       ""},
      {"a control under the game's notice band",
       {back, Control("Top", "[20, 20, 120, 70]")},
       "scenes/Sword.json:3:1: warning: \"Top\": the game's notices (\"+1,000 Tovi Coins\", "
       "\"Progress could not be saved\") show in a band across the top of the screen, 100 units "
       "high, which covers this control (scene \"Sword\"); move it lower"},
      {"a text stretched past a background that does not stretch, on a tablet",
       {paper, wide},
       "scenes/Sword.json:3:1: warning: \"Wide\": the text \"Wide\" has a contrast of 1.31:1 "
       "(#14213d on #000000), under 3.0:1 (scene \"Sword\" on a 3:4 screen)"},
      {"a text stretched with its background",
       {Anchor(paper, R"({"x": "stretch", "y": "stretch"})"), wide},
       ""},
      {"a control flush with the foot, under a tall phone's home indicator",
       {Anchor(back, R"({"x": "stretch", "y": "stretch"})"),
        Anchor(Control("Foot", "[170, 894, 200, 66]"), R"({"y": "end"})")},
       "scenes/Sword.json:3:1: warning: \"Foot\": a control outside the screen's safe area (scene "
       "\"Sword\" on a 9:19.5 screen); anchor it inside its parent's edges or leave it in the "
       "middle"},
      {"a layer that covers a control on the reference canvas only",
       {Anchor(back, R"({"x": "stretch", "y": "stretch"})"),
        Anchor(Control("Foot", "[170, 870, 200, 66]"), R"({"y": "end"})"), kVeil},
       "scenes/Sword.json:4:1: warning: \"Veil\" covers the control \"Foot\" on the reference "
       "canvas, which says what the player can reach, but not here (scene \"Sword\" on a 9:19.5 "
       "screen); anchor both alike, or stretch the layer as far as what it covers"},
      {"a layer stretched as far as what it covers",
       {Anchor(back, R"({"x": "stretch", "y": "stretch"})"),
        Anchor(Control("Foot", "[170, 870, 200, 66]"), R"({"y": "end"})"),
        Anchor(kVeil, R"({"x": "stretch", "y": "stretch"})")},
       ""},
      {"a control that keeps a margin from the foot",
       {Anchor(back, R"({"x": "stretch", "y": "stretch"})"),
        Anchor(Control("Foot", "[170, 870, 200, 66]"), R"({"y": "end"})")},
       ""},
  };
  // For the layer cases, take a 9:19.5 screen as 540 wide and so 1170 high. A layer of 960 left in
  // the middle spans 105 to 1065, while a control kept 24 units from the foot spans 1080 to 1146,
  // out from under it. On the reference canvas the same layer covers the control, and that
  // difference is what the warning reports.
  for (const auto& c : cases) {
    std::vector<std::string> warnings = Check(c.objects, c.textScale);
    if (c.expected.empty()) {
      // GoogleTest evaluates the streamed message only when the expectation fails, so front() is
      // not called on an empty list.
      EXPECT_TRUE(warnings.empty()) << c.name << ": " << warnings.front();
    } else {
      // The count is part of the case: a second warning fails it even if the first is right. The
      // ASSERT also protects the index below, and it ends the test, so the cases after a wrong
      // count are not run.
      ASSERT_EQ(warnings.size(), 1u) << c.name;
      // Only the start is compared, which lets a case leave out the advice at the end or a
      // measured number, as the overflow case stops at "needs ". If the warning is shorter than
      // `expected`, substr returns what there is and the comparison fails normally.
      EXPECT_EQ(warnings[0].substr(0, c.expected.size()), c.expected) << c.name;
    }
  }
}

// The check of a pack spread over threads: each thread keeps its findings scene by scene, and
// the report merges them in the order of the scenes, one warning per place and kind. A thread
// that saw a place in one scene still finds it in its next: the report, not the thread, decides
// which scene's finding comes first.
TEST_F(LayoutCheckTest, FindingsOfEachSceneStandAloneAndTheReportKeepsTheFirst) {
  content::Diagnostics d;
  auto loaded = LoadWith(
      {Panel("Back", "[0, 0, 540, 960]", "#1e2a44"),
       Text("A", "[20, 400, 200, 40]", "A caption far too long for one line", 30, "#ffffff")},
      d);
  ASSERT_TRUE(loaded);
  engine::Object root(engine_, "", nullptr);
  ASSERT_TRUE(loaded->BuildScene("Sword", root, d));
  // Gives the same position for whatever object is asked about. Both views below thus report the
  // same place and kind, which is the situation in which the report has to drop one of them.
  const check::PlaceOf place = [](const engine::Object&) {
    return content::Position{"scenes/Sword.json", 3, 1};
  };
  // Built without a Diagnostics: findings stay in the object until TakeFindings hands them over.
  // No thread is started here; the object stands for the one that a thread would own.
  check::LayoutCheck thread(1);
  thread.CheckView(root, place, "the first scene");
  std::vector<check::LayoutFinding> first = thread.TakeFindings();
  // The same objects are viewed again under another scene name. Were the check to remember places
  // across TakeFindings, `second` would be empty; were the findings not handed over, it would hold
  // two.
  thread.CheckView(root, place, "the second scene");
  std::vector<check::LayoutFinding> second = thread.TakeFindings();
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 1u);

  content::Diagnostics reported;
  check::LayoutCheck report(reported, 1);
  // Reported in the opposite order to that of finding, so that the two possible rules give
  // different results. The message must name the second scene, since its finding reached the
  // report first.
  report.Report(second);  // the scene the report puts first, found second by the thread
  report.Report(first);
  ASSERT_EQ(reported.warnings(), 1);
  EXPECT_NE(reported.all()[0].message.find("(the second scene)"), std::string::npos)
      << reported.all()[0].message;
}

// An anchor is refused where the pack is read: no layout follows from one that sticks an object
// to the edges of a parent it lies outside.
TEST_F(LayoutCheckTest, AnAnchorOutsideItsParentIsRefusedAtItsPlace) {
  // Written directly instead of through LoadWith, which expects the load to succeed.
  testing_support::WriteFile(
      pack_.path() + "/scenes/Sword.json",
      Scene({Panel("Back", "[0, 0, 540, 960]", "#1e2a44"),
             Anchor(Control("Next", "[400, 850, 200, 80]"), R"({"x": "end", "y": "end"})")}));
  content::DirectoryPackSource source(pack_.path());
  content::Diagnostics d;
  EXPECT_FALSE(content::GameContent::Load(source, engine_.registry(), d));
  // Column 169 is the value "end" of the anchor's x, not the start of the object. On x the rect
  // ends at 400 + 200 = 600, past 540, while on y it ends at 850 + 80 = 930, within 960, so the
  // error speaks of x.
  EXPECT_EQ(
      d.FirstError(),
      "scenes/Sword.json:3:169: \"Next\" sticks to its parent's edges on x, but its rect (x "
      "400 to 600) lies outside its parent's width of 540; move the rect inside its parent or "
      "leave x at \"center\"");
}

TEST_F(LayoutCheckTest, ThePopupsOfAFixedSceneAreLaidOutOpen) {
  const std::string back = Panel("Back", "[0, 0, 540, 960]", "#1e2a44");
  const std::string popup =
      "{\"name\": \"Popup\", \"active\": false, \"rect\": [0, 0, 540, 960], \"components\": "
      "[{\"type\": \"Image\", \"color\": \"#000000b0\"}, {\"type\": \"Button\", \"onClick\": "
      "[]}], \"children\": [\n" +
      Text("Low", "[20, 20, 500, 60]", "Dim", 20, "#333333") + "]}";
  std::vector<std::string> warnings = Check({back, popup});
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("scenes/Sword.json:4:1: warning: \"Popup/Low\""), std::string::npos)
      << warnings[0];
  // The view in which the fault was seen is part of the message, as Low is not visible while the
  // popup is closed.
  EXPECT_NE(warnings[0].find("with \"Popup\" open"), std::string::npos) << warnings[0];
}

// The bundled pack's scenes, loaded with the game's components.
struct BundledPack {
  // A constructor cannot use ASSERT, so a failed load leaves `loaded` null and its reason in `d`.
  // Each test that uses this struct asserts on `loaded` before it reads from it.
  BundledPack() {
    game::RegisterGameComponents(engine.registry());
    content::DirectoryPackSource source(TOVI_DEFAULT_PACK);
    loaded = content::GameContent::Load(source, engine.registry(), d);
  }
  engine::Engine engine;
  content::Diagnostics d;
  // Declared last and so destroyed first, while the engine and the diagnostics it was loaded with
  // still exist.
  std::unique_ptr<content::GameContent> loaded;
};

TEST(LayoutCheck, TheBundledPackHasNoWarnings) {
  BundledPack bundled;
  ASSERT_TRUE(bundled.loaded) << bundled.d.FirstError();
  engine::Engine& engine = bundled.engine;
  content::Diagnostics& d = bundled.d;
  auto& loaded = bundled.loaded;
  // At each of the player's text sizes: 150 % too has no overflow.
  for (float textScale : frontend::canvas::kTextScales)
    check::LayoutCheck(d, textScale).CheckPack(*loaded, engine);
  // One Diagnostics gathers the load and the checks at each text size, so the count of zero covers
  // them together. The first entry is shown on failure, and the test for an empty list keeps
  // front() valid.
  EXPECT_EQ(d.warnings(), 0) << (d.all().empty() ? "" : d.all().front().ToString());
}

TEST(Contrast, RatiosOfTheWebsGuidelines) {
  struct Case {
    engine::Color a, b;
    double ratio;
  } cases[] = {
      {0x000000ff, 0xffffffff, 21.0}, {0xffffffff, 0xffffffff, 1.0},
      {0xffb703ff, 0xf4f1e8ff, 1.55}, {0xffffffff, 0x2a9d8fff, 3.32},
      {0xffffffff, 0x1f7a70ff, 5.15},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(frontend::canvas::ContrastRatio(c.a, c.b), c.ratio, 0.01)
        << std::hex << c.a << " on " << c.b;
  // An alpha of 0x80 is 128 / 255, so white over black gives 255 * 128 / 255 = 128, or 0x80, in
  // each channel, and the result is opaque. The two lines after it fix the limit for large text:
  // 24 itself already counts as large.
  EXPECT_EQ(frontend::canvas::Blend(0x000000ff, 0xffffff80), 0x808080ffu);
  EXPECT_FLOAT_EQ(frontend::canvas::ContrastNeeded(23.9f), 4.5f);
  EXPECT_FLOAT_EQ(frontend::canvas::ContrastNeeded(24), 3.0f);
}

// Pages count, offer and tile only the written levels; the routing's other pages still exist
// and say the category is done.
TEST(HonestPages, PagesFollowTheWrittenLevels) {
  BundledPack bundled;
  ASSERT_TRUE(bundled.loaded) << bundled.d.FirstError();
  engine::Engine& engine = bundled.engine;
  content::Diagnostics& d = bundled.d;
  auto& loaded = bundled.loaded;
  for (const auto& category : loaded->pack().categories) {
    const int written = static_cast<int>(category.levels.size());
    const int pages = content::WrittenPageCount(category);
    // Twenty levels a page, rounded up: 20 levels make one page, 21 make two, and a category
    // without levels has none.
    ASSERT_EQ(pages, (written + 19) / 20) << category.title;
    for (int page = 1; page <= content::PageCountOf(category); ++page) {
      const std::string name = game::PageSceneName(category.prefix, page);
      SCOPED_TRACE(name);
      // A new root for each page, so that Find meets the objects of this page and not those of the
      // one before.
      engine::Object root(engine, "", nullptr);
      ASSERT_TRUE(loaded->BuildScene(name, root, d)) << d.FirstError();
      auto* subtitle = root.Find("Header/Subtitle")->Get<engine::Label>();
      // True for a page that the routing has but no written level fills. Such a page still has to
      // be built, and shows the notice instead of tiles.
      const bool past = page > pages;
      EXPECT_EQ(subtitle->text(),
                past ? std::to_string(written) + " levels, all cleared"
                     : "Page " + std::to_string(page) + " of " + std::to_string(pages));
      EXPECT_EQ(root.Find("Nav/Next")->activeSelf(), page < pages) << "next only to written";
      EXPECT_EQ(root.Find("EmptyNotice")->activeSelf(), past);
      // With 45 levels, page 3 has min(20, 45 - 40) = 5 tiles. Page 4 would come to 45 - 60 = -15,
      // which is why pages past the written ones are set to 0 first.
      const int tiles = past ? 0 : std::min(20, written - (page - 1) * 20);
      EXPECT_EQ(root.Find("Tiles")->children().size(), static_cast<std::size_t>(tiles));
      // Placed after the expectations, so the first two pages past the written ones are still
      // checked before the loop ends.
      if (page > pages + 1) break;  // the rest are alike
    }
  }
}

TEST(HonestPages, TheLastLevelsClearPanelSaysTheCategoryIsComplete) {
  BundledPack bundled;
  ASSERT_TRUE(bundled.loaded) << bundled.d.FirstError();
  engine::Engine& engine = bundled.engine;
  content::Diagnostics& d = bundled.d;
  auto& loaded = bundled.loaded;
  const auto& category = loaded->pack().categories.front();
  const int written = static_cast<int>(category.levels.size());
  // Taking 1 off first keeps a full page from spilling over: 40 levels end on page 2 and 41 on
  // page 3. `last` is the position on that page by the same reasoning, 20 for 40 levels and 1 for
  // 41.
  const int page = (written - 1) / 20 + 1;
  engine::Object root(engine, "", nullptr);
  ASSERT_TRUE(loaded->BuildScene(game::PageSceneName(category.prefix, page), root, d));
  const int last = (written - 1) % 20 + 1;
  for (int i = 1; i <= last; ++i) {
    engine::Object* complete = root.Find("Levels/L" + std::to_string(i) + "/Clear/Complete");
    ASSERT_TRUE(complete);
    // Checked on each level of the page, so the test also fails if the line shows on a level
    // before the last.
    EXPECT_EQ(complete->activeSelf(), i == last) << "level " << i;
    if (i == last) {
      EXPECT_NE(complete->Get<engine::Label>()->text().find("the category is complete"),
                std::string::npos);
    }
  }
}

}  // namespace
