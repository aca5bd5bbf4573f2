// Widgets as data: labels and inputs mark the scene changed only when their text changes,
// audio sources restart on every play, and the canvas scaler fits by width or by height.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/engine.h"
#include "engine/widgets.h"

namespace {

class WidgetsTest : public ::testing::Test {
 protected:
  // The scene root of a fresh engine can take children before a scene is added or loaded.
  engine::Object& Object(const char* name) { return engine_.sceneRoot().AddChild(name); }
  engine::Engine engine_;
};

struct TextCase {
  const char* name;
  std::string before, after;
  bool changes;
};

const TextCase kTextCases[] = {
    {"new text", "x 3", "x 4", true},        {"same text", "x 3", "x 3", false},
    {"to empty", "x 3", "", true},           {"empty to empty", "", "", false},
    {"Korean, same", "저장", "저장", false}, {"letter case only", "Paris", "paris", true},
};

TEST_F(WidgetsTest, SetTextMarksTheSceneChangedOnlyWhenTheTextChanges) {
  auto& label = Object("Label").Add<engine::Label>();
  auto& input = Object("Input").Add<engine::TextInput>();
  for (const auto& c : kTextCases) {
    SCOPED_TRACE(c.name);
    label.SetText(c.before);
    input.SetText(c.before);
    // Read once both texts are set, so that the setup does not count. The check asks whether the
    // revision has grown, not by how much.
    std::uint64_t before = engine_.revision();
    label.SetText(c.after);
    EXPECT_EQ(engine_.revision() > before, c.changes) << "label";
    // Read again, because the label may just have raised the same counter.
    before = engine_.revision();
    input.SetText(c.after);
    EXPECT_EQ(engine_.revision() > before, c.changes) << "input";
    EXPECT_EQ(label.text(), c.after);
    EXPECT_EQ(input.text(), c.after);
  }
}

TEST_F(WidgetsTest, PlayRestartsTheSourceAlsoWhileItPlays) {
  auto& source = Object("Sound").Add<engine::AudioSource>();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.playCount(), 0u);

  source.Play();
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(source.playCount(), 1u);
  std::uint64_t before = engine_.revision();
  // The source is playing before and after this call, so only the play count and the revision can
  // tell that it was restarted.
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(source.playCount(), 2u);
  EXPECT_GT(engine_.revision(), before);

  source.Play();
  EXPECT_EQ(source.playCount(), 3u);

  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  // Stopping leaves the count alone, so comparing counts does not take a stop for a new play.
  EXPECT_EQ(source.playCount(), 3u);
}

struct ScaleCase {
  const char* name;
  int width, height;
  float match;
  float expected;
};

// For 1536 x 2048 the width gives 1536 / 540 = 2.844 and the height 2048 / 960 = 2.133. Match 0
// takes the first and match 1 the second; 0.5 gives sqrt(2.844 * 2.133) = 2.463, where the
// arithmetic mean would be 2.489.
TEST_F(WidgetsTest, TheCanvasScalerFitsByWidthAtMatchZeroAndByHeightAtMatchOne) {
  // The canvas is 540 x 960.
  const ScaleCase cases[] = {
      {"9:16 by width", 1080, 1920, 0, 2},
      {"9:16 by height", 1080, 1920, 1, 2},
      {"3:4 by width", 1536, 2048, 0, 1536 / 540.0f},
      {"3:4 by height", 1536, 2048, 1, 2048 / 960.0f},
      {"9:19.5 by width", 1080, 2340, 0, 2},
      {"9:19.5 by height", 1080, 2340, 1, 2340 / 960.0f},
      {"halfway is the geometric mean", 1536, 2048, 0.5f,
       std::sqrt(1536 / 540.0f * (2048 / 960.0f))},
      {"below 0 counts as 0", 1536, 2048, -1, 1536 / 540.0f},
      {"above 1 counts as 1", 1536, 2048, 2, 2048 / 960.0f},
  };
  auto& scaler = Object("Canvas").Add<engine::CanvasScaler>();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The field can be set outside 0 to 1, and one scaler serves all the rows, so ScaleFor has to
    // follow the value of the moment.
    scaler.matchWidthOrHeight = c.match;
    EXPECT_FLOAT_EQ(scaler.ScaleFor(c.width, c.height), c.expected);
  }
}

}  // namespace
