// The one reader of written colours (scene files' fields and label markup) and the one mixer of
// two colours (a control's pressed and hovered shades, text over what lies behind it).
#include <gtest/gtest.h>

#include <optional>

#include "engine/color.h"

namespace {

// Colours are written 0xRRGGBBAA: "#ff8800" becomes 0xff8800ff, the last byte being the opaque
// alpha that six digits imply.
struct ParseCase {
  const char* name;
  const char* text;
  std::optional<engine::Color> color;  // nothing: refused
};

TEST(ColorTest, ParseHexColorTakesSixOrEightDigitsAfterAHashAndNothingElse) {
  // The sign and prefix cases have six characters after the hash, so a length check alone would
  // let them through, and a general number reader such as strtoul would accept "+f8800" and
  // "0xff88".
  const ParseCase cases[] = {
      {"six digits are opaque", "#ff8800", 0xff8800ff},
      {"upper case", "#FF8800", 0xff8800ff},
      {"mixed case", "#AbCdEf", 0xabcdefff},
      {"black", "#000000", 0x000000ff},
      {"eight digits carry the alpha", "#ff880080", 0xff880080},
      {"fully transparent", "#00000000", 0x00000000},
      {"white, opaque", "#ffffffff", 0xffffffff},
      {"empty", "", std::nullopt},
      {"a hash alone", "#", std::nullopt},
      {"no hash", "ff8800", std::nullopt},
      {"the short form", "#f80", std::nullopt},
      {"five digits", "#ff880", std::nullopt},
      {"seven digits", "#ff88008", std::nullopt},
      {"nine digits", "#ff8800800", std::nullopt},
      {"a letter past f", "#ff880g", std::nullopt},
      {"a leading space", " #ff8800", std::nullopt},
      {"a trailing space", "#ff8800 ", std::nullopt},
      {"a space inside", "#ff 8800", std::nullopt},
      {"a sign", "#+f8800", std::nullopt},
      {"a minus", "#-f8800", std::nullopt},
      {"a hexadecimal prefix", "#0xff88", std::nullopt},
      {"a name", "red", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Compared as optionals, so a refused text is not confused with "#00000000", whose value is
    // zero.
    EXPECT_EQ(engine::ParseHexColor(c.text), c.color);
  }
}

struct MixCase {
  const char* name;
  engine::Color color, toward;
  float amount;
  engine::Color mixed;
};

// Each colour channel moves by amount times its distance and is then rounded. A quarter from 0x80
// toward black is 128 - 32 = 96, or 0x60; 0.18 from 0x2a toward white is 42 + 38.34, which rounds
// to 80, or 0x50.
TEST(ColorTest, MixMovesEachChannelTowardTheOtherAndKeepsTheAlpha) {
  // The alpha of the second colour plays no part: to lay half-transparent white over black, the
  // caller passes that alpha as the amount, 128/255, and each channel becomes 128, or 0x80.
  const MixCase cases[] = {
      {"not at all", 0x336699ff, 0xffffffff, 0, 0x336699ff},
      {"all the way", 0x336699ff, 0xffffffff, 1, 0xffffffff},
      {"the alpha stays the colour's", 0x33669980, 0x000000ff, 1, 0x00000080},
      {"a pressed shade: a quarter toward black", 0x8040c0ff, 0x000000ff, 0.25f, 0x603090ff},
      {"a hovered shade: 0.18 toward white", 0x2a9d8fff, 0xffffffff, 0.18f, 0x50afa3ff},
      // 230 + 25 x 0.18 is 234.5 but for the float's last bit, which rounds it up.
      {"a hovered shade at half a step", 0xe6e6e6ff, 0xffffffff, 0.18f, 0xebebebff},
      {"half a step rounds away from zero", 0x000000ff, 0x010101ff, 0.5f, 0x010101ff},
      {"half-transparent white over black", 0x000000ff, 0xffffff80, 128.0f / 255.0f, 0x808080ff},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(engine::Mix(c.color, c.toward, c.amount), c.mixed);
  }
}

}  // namespace
