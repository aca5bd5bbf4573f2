// Base64 as RFC 4648 defines it, strict on decoding, and the UTF-8 check of the save file.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/codec.h"

namespace {

// Runs tables of byte strings through Base64Encode, Base64Decode and IsValidUtf8. Encoding and
// decoding are checked against the same pairs, while separate tables cover text that decodes
// despite white space and text that must be refused. The decoder answers with an optional, so a
// refusal (no value) stays distinct from an empty result. Rows that contain a NUL byte give their
// length, because a std::string built from a bare literal stops at the first NUL.
struct Base64Case {
  std::string bytes, text;
};

TEST(CodecTest, Base64MatchesTheRfc4648VectorsBothWays) {
  // For "f", byte 0x66 splits into 011001 and 10, padded to 100000; these are 25 and 32, so Z and
  // g, and two padding characters fill the group. The bytes 00 ff fe give 0, 15, 63 and 62, which
  // reaches the alphabet's two symbols, / and +.
  const Base64Case cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string("\x00\xff\xfe", 3), "AP/+"},
      {"저장", "7KCA7J6l"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(engine::Base64Encode(c.bytes), c.text);
    EXPECT_EQ(engine::Base64Decode(c.text), std::optional<std::string>(c.bytes));
  }
}

// A hand-edited or copied save file may carry a trailing line break or wrapped lines; the text
// is the same without its white space.
TEST(CodecTest, Base64DecodeSkipsWhiteSpaceAnywhere) {
  const Base64Case cases[] = {
      {"foob", "Zm9vYg==\n"}, {"foob", "Zm9vYg==\r\n"},         {"foob", "Zm9v Yg=="},
      {"foob", "Zm9v\nYg=="}, {"foob", "\tZm 9v\r\nY g=\n=\n"}, {"", "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(engine::Base64Decode(c.text), std::optional<std::string>(c.bytes));
  }
}

struct RefusedCase {
  const char* name;
  std::string text;
};

TEST(CodecTest, Base64DecodeRefusesWhatIsNotStrictBase64) {
  // Length is judged after white space is dropped: "Zm9\n" has four characters but leaves three,
  // so it is refused.
  const RefusedCase cases[] = {
      {"one character", "Z"},
      {"two characters", "Zg"},
      {"three characters", "Zm9"},
      {"five characters", "Zm9vY"},
      {"padding missing", "Zm9vYg"},
      {"a form feed, which is not skipped", "Zm9v\fYg=="},
      {"white space leaves three characters", "Zm9\n"},
      {"URL-safe minus", "-_8="},
      {"a character past the alphabet", "Zm9*"},
      {"a non-ASCII byte", "Zm9\xc3"},
      {"a NUL byte", std::string("Zm9\0", 4)},
      {"padding in the middle", "Zg==Zm9v"},
      {"padding inside a group", "Z=9v"},
      {"padding before data", "=Zm9"},
      {"three padding characters", "Z==="},
      {"padding only", "===="},
      {"padding after a full group", "Zm9v===="},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(engine::Base64Decode(c.text), std::nullopt);
  }
}

struct Utf8Case {
  const char* name;
  std::string bytes;
  bool valid;
};

TEST(CodecTest, IsValidUtf8AcceptsWellFormedUtf8Only) {
  // Some rows differ only from the second byte on: ed 9f is accepted but ed a0 begins a surrogate,
  // and f4 8f is accepted but f4 90 passes U+10FFFF. The literal around "a" is split because a is
  // a hex digit and would otherwise join the \xec escape.
  const Utf8Case cases[] = {
      {"empty", "", true},
      {"ASCII", "{\"meso\":1000}", true},
      {"a NUL byte", std::string("a\0b", 3), true},
      {"Hangul", "저장", true},
      {"U+07FF, the last two-byte", "\xdf\xbf", true},
      {"U+D7FF, below the surrogates", "\xed\x9f\xbf", true},
      {"U+E000, above the surrogates", "\xee\x80\x80", true},
      {"U+FFFF", "\xef\xbf\xbf", true},
      {"an emoji", "\xf0\x9f\x98\x80", true},
      {"U+10FFFF, the last", "\xf4\x8f\xbf\xbf", true},
      {"overlong NUL", "\xc0\x80", false},
      {"overlong slash in two bytes", "\xc1\xaf", false},
      {"overlong in three bytes", "\xe0\x80\xaf", false},
      {"overlong in four bytes", "\xf0\x80\x80\xaf", false},
      {"surrogate U+D800", "\xed\xa0\x80", false},
      {"surrogate U+DFFF", "\xed\xbf\xbf", false},
      {"truncated two-byte", "a\xc3", false},
      {"truncated three-byte", "\xec\xa0", false},
      {"truncated four-byte", "\xf0\x9f\x98", false},
      {"a lead byte followed by ASCII",
       "\xec"
       "a"
       "\x80",
       false},
      {"a lone continuation byte", "\x80", false},
      {"U+110000, past the last", "\xf4\x90\x80\x80", false},
      {"lead byte F5", "\xf5\x80\x80\x80", false},
      {"lead byte F8", "\xf8\x88\x80\x80\x80", false},
      {"byte FF", "\xff", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(engine::IsValidUtf8(c.bytes), c.valid);
  }
}

}  // namespace
