// The one UTF-8 decoder: what the bytes at a place spell, of which form and how many of them, and
// the steps over text that editing, wrapping and measuring take by it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/utf8.h"

namespace {

using Form = engine::Utf8Form;

// Each row fixes what DecodeUtf8 must report for the bytes at offset 0. Overlong, Surrogate and
// PastLast still carry the number their bits spell, so C0 AF gives 0x2f with size 2; Broken alone
// gives the replacement character.
struct DecodeCase {
  const char* name;
  // A std::string rather than a C string, so that a row can hold a NUL byte by giving its length.
  std::string bytes;  // the sequence at the start, perhaps with what follows it
  char32_t code;
  // For a Broken sequence this counts the lead byte and the continuation bytes that did follow it:
  // EC A0 at the end gives 2, while C3 C3 A9 gives 1, because the second C3 starts a sequence of
  // its own.
  std::size_t size;
  Form form;
};

TEST(Utf8Test, DecodeSaysWhatEachSequenceSpellsAndOfWhichForm) {
  constexpr char32_t kReplacement = 0xfffd;
  const DecodeCase cases[] = {
      {"ASCII", "Ab", 'A', 1, Form::Valid},
      {"a NUL byte", std::string("\0b", 2), 0, 1, Form::Valid},
      {"U+00E9 in two bytes", "\xc3\xa9", 0xe9, 2, Form::Valid},
      {"U+07FF, the last of two bytes", "\xdf\xbf", 0x7ff, 2, Form::Valid},
      {"U+0800, the first of three", "\xe0\xa0\x80", 0x800, 3, Form::Valid},
      {"a Hangul syllable", "\xed\x95\x9c", 0xd55c, 3, Form::Valid},
      {"U+D7FF, below the surrogates", "\xed\x9f\xbf", 0xd7ff, 3, Form::Valid},
      {"U+E000, above the surrogates", "\xee\x80\x80", 0xe000, 3, Form::Valid},
      {"an emoji in four bytes", "\xf0\x9f\x98\x80", 0x1f600, 4, Form::Valid},
      {"U+10FFFF, the last", "\xf4\x8f\xbf\xbf", 0x10ffff, 4, Form::Valid},
      {"overlong NUL", "\xc0\x80", 0, 2, Form::Overlong},
      {"overlong slash in two bytes", "\xc0\xaf", 0x2f, 2, Form::Overlong},
      {"overlong DEL in two bytes", "\xc1\xbf", 0x7f, 2, Form::Overlong},
      {"overlong in three bytes", "\xe0\x80\xaf", 0x2f, 3, Form::Overlong},
      {"overlong in four bytes", "\xf0\x80\x80\xaf", 0x2f, 4, Form::Overlong},
      {"surrogate U+D800", "\xed\xa0\x80", 0xd800, 3, Form::Surrogate},
      {"surrogate U+DFFF", "\xed\xbf\xbf", 0xdfff, 3, Form::Surrogate},
      {"U+110000, past the last", "\xf4\x90\x80\x80", 0x110000, 4, Form::PastLast},
      {"lead byte F5", "\xf5\x80\x80\x80", 0x140000, 4, Form::PastLast},
      {"two-byte truncated at the end", "\xc3", kReplacement, 1, Form::Broken},
      {"three-byte truncated at the end", "\xec\xa0", kReplacement, 2, Form::Broken},
      {"four-byte truncated at the end", "\xf0\x9f\x98", kReplacement, 3, Form::Broken},
      {"three-byte cut short by ASCII",
       "\xe9\x80"
       "a",
       kReplacement, 2, Form::Broken},
      {"two-byte cut short by a lead byte", "\xc3\xc3\xa9", kReplacement, 1, Form::Broken},
      {"a lone continuation byte", "\x80\x80", kReplacement, 1, Form::Broken},
      {"lead byte F8", "\xf8\x88\x80\x80\x80", kReplacement, 1, Form::Broken},
      {"byte FF", "\xff", kReplacement, 1, Form::Broken},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const engine::Utf8Char got = engine::DecodeUtf8(c.bytes, 0);
    EXPECT_EQ(got.code, c.code);
    EXPECT_EQ(got.size, c.size);
    EXPECT_EQ(got.form, c.form);
    // Only valid forms can make the round trip: the overlong C0 AF spells 0x2f, which encodes as
    // one byte and not as the two that were read. The substr drops what follows the sequence.
    if (c.form == Form::Valid) {
      std::string encoded;
      engine::AppendUtf8(encoded, got.code);
      EXPECT_EQ(encoded, c.bytes.substr(0, c.size)) << "a character encodes as it was read";
    }
  }
}

// The boundaries run in rising order from 0 to the text's size; for an empty text the two are the
// same single entry.
struct StepCase {
  const char* name;
  std::string text;
  std::vector<std::size_t> boundaries;  // every place a step starts or ends, the text's end too
};

TEST(Utf8Test, StepsGoOverWholeCharactersAndOverEachStrayByteAlone) {
  const StepCase cases[] = {
      {"empty", "", {0}},
      {"ASCII", "ab", {0, 1, 2}},
      {"a Hangul word", "\xed\x95\x9c\xea\xb8\x80", {0, 3, 6}},
      {"an emoji between letters",
       "a\xf0\x9f\x98\x80"
       "b",
       {0, 1, 5, 6}},
      {"a character with a stray byte after it", "\xc3\xa9\x80", {0, 2, 3}},
      {"a stray byte after a letter",
       "a\x80"
       "b",
       {0, 1, 2, 3}},
      {"two stray bytes", "\x80\x80", {0, 1, 2}},
      {"a sequence cut short, then a letter",
       "\xe9\x80"
       "b",
       {0, 2, 3}},
      {"an overlong form is one step",
       "\xc0\x80"
       "a",
       {0, 2, 3}},
      {"a lead byte that starts nothing", "\xf8\x88\x80", {0, 1, 2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::size_t> forward = {0};
    // The place is pushed after each step, so the last entry is the text's end: C3 A9 80 gives 0,
    // 2, 3. The loop ends only if every step moves forward.
    for (std::size_t i = 0; i < c.text.size(); forward.push_back(i))
      i = engine::NextCodePoint(c.text, i);
    EXPECT_EQ(forward, c.boundaries);
    std::vector<std::size_t> backward = {c.text.size()};
    // The same walk from the end. Inserting at the front keeps rising order, so both directions
    // are held to one list: E9 80 followed by b goes 3, 2, 0.
    for (std::size_t i = c.text.size(); i > 0; backward.insert(backward.begin(), i))
      i = engine::PreviousCodePoint(c.text, i);
    EXPECT_EQ(backward, c.boundaries);
    // Every byte belongs to the step that starts at the last boundary at or before it.
    for (std::size_t at = 0, step = 0; at < c.text.size(); ++at) {
      // One increment is enough, since boundaries differ and the byte index rises by one. The
      // index step + 1 stays in range because the last boundary is the text's size, which the byte
      // index never reaches.
      if (at == c.boundaries[step + 1]) ++step;
      EXPECT_EQ(engine::CodePointStart(c.text, at), c.boundaries[step]) << "byte " << at;
    }
  }
}

}  // namespace
