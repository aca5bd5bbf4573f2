// Text is read into code points, mapped, and written back as UTF-8. A byte that spells no
// character is carried as the code U+DC00 plus the byte, a lone surrogate that no decoded text
// holds and that no table maps, and written back as that byte.
#include "engine/unicode.h"

#include <algorithm>
#include <cstdint>

#include "engine/unicode_tables.h"
#include "engine/utf8.h"

namespace engine {
namespace {

namespace tables = unicode_tables;

constexpr char32_t kCarriedByte = 0xDC00;

// Reserving one code per byte is enough, as each byte adds at most one code. The loop moves on by
// c.size alone, so it ends only if DecodeUtf8 reports at least one byte, for malformed input too.
std::u32string Decode(std::string_view text) {
  std::u32string codes;
  codes.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Char c = DecodeUtf8(text, i);
    if (c.form == Utf8Form::Valid) {
      codes += c.code;
    } else {
      for (std::size_t k = 0; k < c.size; ++k)
        codes += kCarriedByte + static_cast<unsigned char>(text[i + k]);
    }
    i += c.size;
  }
  return codes;
}

std::string Encode(std::u32string_view codes) {
  std::string text;
  text.reserve(codes.size());
  for (char32_t c : codes) {
    // ASCII bytes are valid UTF-8 on their own, so only 0x80 to 0xFF can have been carried. A
    // stray byte 0xE9 arrives here as U+DCE9 and leaves as 0xE9 again.
    if (c >= kCarriedByte + 0x80 && c <= kCarriedByte + 0xFF)
      text += static_cast<char>(c - kCarriedByte);
    else
      AppendUtf8(text, c);
  }
  return text;
}

std::uint16_t Properties(char32_t c) {
  // upper_bound finds the first run starting after c, so the run before it holds c. The table must
  // start at code 0: with a later start, a smaller c would give index -1.
  const auto after =
      std::upper_bound(tables::kPropertyStarts.begin(), tables::kPropertyStarts.end(), c);
  return tables::kPropertyValues[static_cast<std::size_t>(after - tables::kPropertyStarts.begin()) -
                                 1];
}

int CombiningClass(char32_t c) {
  return Properties(c) >> 8;
}

bool Has(char32_t c, tables::PropertyFlag flag) {
  return (Properties(c) & flag) != 0;
}

// Appends what `table` maps `c` to; false, appending nothing, when it does not map `c`.
bool Map(std::span<const tables::Run> table, char32_t c, std::u32string& out) {
  // The runs must be sorted by `first`, as the search picks the last run starting at or before c
  // and looks at no other.
  auto run = std::upper_bound(table.begin(), table.end(), c,
                              [](char32_t code, const tables::Run& r) { return code < r.first; });
  if (run == table.begin()) return false;
  --run;
  const char32_t offset = c - run->first;
  // With first 0x100, count 3 and stride 2, the run covers 0x100, 0x102 and 0x104: 0x101 fails on
  // the stride and 0x106 on the length. Stride and count must be at least 1.
  if (offset > static_cast<char32_t>(run->count - 1) * run->stride || offset % run->stride != 0)
    return false;
  if (run->size == 0) {
    // The value can be negative, so the sum is made in a signed 64-bit type before it is narrowed
    // to a code.
    out += static_cast<char32_t>(static_cast<std::int64_t>(c) + run->value);
  } else {
    const auto codes = tables::kPool.subspan(static_cast<std::size_t>(run->value), run->size);
    out.append(codes.begin(), codes.end());
  }
  return true;
}

void MapOrKeep(std::span<const tables::Run> table, char32_t c, std::u32string& out) {
  if (!Map(table, c, out)) out += c;
}

// The final sigma's context: a cased letter before it and none after it, case-ignorable
// characters between not counted.
bool IsFinalSigma(std::u32string_view codes, std::size_t at) {
  // Reads the source codes, not the output, so callers must pass the whole text. In "ΟΔΟΣ" the
  // last letter has a cased letter before it and nothing after, and becomes "ς"; a "Σ" standing
  // alone becomes "σ".
  std::size_t before = at;
  while (before > 0 && Has(codes[before - 1], tables::kCaseIgnorable)) --before;
  if (before == 0 || !Has(codes[before - 1], tables::kCased)) return false;
  std::size_t after = at + 1;
  while (after < codes.size() && Has(codes[after], tables::kCaseIgnorable)) ++after;
  return after == codes.size() || !Has(codes[after], tables::kCased);
}

constexpr char32_t kCapitalSigma = 0x3A3, kSigma = 0x3C3, kFinalSigma = 0x3C2;

void LowerInto(std::u32string_view codes, std::size_t at, std::u32string& out) {
  if (codes[at] == kCapitalSigma)
    out += IsFinalSigma(codes, at) ? kFinalSigma : kSigma;
  else
    MapOrKeep(tables::kLower, codes[at], out);
}

// Hangul syllables decompose and compose by arithmetic.
constexpr char32_t kSyllables = 0xAC00, kLeads = 0x1100, kVowels = 0x1161, kTrails = 0x11A7;
constexpr char32_t kLeadCount = 19, kVowelCount = 21, kTrailCount = 28;
constexpr char32_t kSyllableCount = kLeadCount * kVowelCount * kTrailCount;

void Decompose(char32_t c, bool compatibility, std::u32string& out) {
  if (c >= kSyllables && c < kSyllables + kSyllableCount) {
    // U+D55C has index 10588: lead 10588 / 588 = 18, vowel 4 / 28 = 0, trail 10588 % 28 = 4,
    // giving U+1112 U+1161 U+11AB. Trail 0 means the syllable has none, which is why kTrails lies
    // one below the first real trail.
    const char32_t index = c - kSyllables;
    out += kLeads + index / (kVowelCount * kTrailCount);
    out += kVowels + index % (kVowelCount * kTrailCount) / kTrailCount;
    if (index % kTrailCount != 0) out += kTrails + index % kTrailCount;
    return;
  }
  std::u32string step;
  // A failed Map leaves `step` empty, so the second lookup can reuse it. The tables hold single
  // steps, hence the recursion: "ǖ" gives "ü" and a macron, then "ü" gives "u" and a diaeresis.
  if (Map(tables::kCanonical, c, step) || (compatibility && Map(tables::kCompatibility, c, step))) {
    for (char32_t part : step) Decompose(part, compatibility, out);
    return;
  }
  out += c;
}

// Marks in the order of their combining classes, each run between two starters on its own.
void Reorder(std::u32string& codes) {
  for (std::size_t i = 0; i < codes.size();) {
    if (CombiningClass(codes[i]) == 0) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < codes.size() && CombiningClass(codes[end]) != 0) ++end;
    // The sort must be stable: marks of equal class keep their order, which is significant. An
    // acute (230) followed by a dot below (220) changes places.
    std::stable_sort(codes.begin() + static_cast<std::ptrdiff_t>(i),
                     codes.begin() + static_cast<std::ptrdiff_t>(end),
                     [](char32_t a, char32_t b) { return CombiningClass(a) < CombiningClass(b); });
    i = end;
  }
}

bool Composed(char32_t first, char32_t second, char32_t& composed) {
  if (first >= kLeads && first < kLeads + kLeadCount && second >= kVowels &&
      second < kVowels + kVowelCount) {
    composed = kSyllables + ((first - kLeads) * kVowelCount + (second - kVowels)) * kTrailCount;
    return true;
  }
  // Only a syllable without a trail can take one, and `second` must lie above kTrails because
  // trail 0 stands for none. U+D558 with U+11AB gives U+D55C.
  if (first >= kSyllables && first < kSyllables + kSyllableCount &&
      (first - kSyllables) % kTrailCount == 0 && second > kTrails &&
      second < kTrails + kTrailCount) {
    composed = first + (second - kTrails);
    return true;
  }
  const auto at =
      std::lower_bound(tables::kCompositions.begin(), tables::kCompositions.end(),
                       tables::Composition{first, second, 0},
                       [](const tables::Composition& a, const tables::Composition& b) {
                         return a.first != b.first ? a.first < b.first : a.second < b.second;
                       });
  // lower_bound returns the first pair not less than the one sought, which may be a different
  // pair.
  if (at == tables::kCompositions.end() || at->first != first || at->second != second) return false;
  composed = at->composed;
  return true;
}

// Canonical composition of a decomposed, reordered text: each code joins the last starter when
// they compose and no code between them blocks it.
void Compose(std::u32string& codes) {
  if (codes.empty()) return;
  std::size_t starter = 0;
  bool hasStarter = CombiningClass(codes[0]) == 0;
  // 256 is above any 8-bit class, so leading marks count as blocked until a starter comes.
  int lastClass = hasStarter ? 0 : 256;
  std::size_t kept = 1;
  for (std::size_t i = 1; i < codes.size(); ++i) {
    const char32_t c = codes[i];
    const int cls = CombiningClass(c);
    char32_t composed = 0;
    // A lastClass of 0 means the last kept code is the starter itself, so nothing lies between.
    // Otherwise c needs a higher class than the last kept mark; an equal one blocks it.
    if (hasStarter && (lastClass < cls || lastClass == 0) &&
        Composed(codes[starter], c, composed)) {
      // lastClass stays as it was, since c is absorbed and blocks nothing. "a", dot below,
      // circumflex thus becomes "ạ" and then "ậ".
      codes[starter] = composed;
      continue;
    }
    if (cls == 0) {
      starter = kept;
      hasStarter = true;
    }
    lastClass = cls;
    // Writing in place is sound because `kept` never passes i, so no unread code is overwritten.
    codes[kept++] = c;
  }
  codes.resize(kept);
}

enum class Form { Canonical, Compatibility };

std::u32string Normalised(std::u32string_view codes, Form form, bool compose) {
  std::u32string out;
  out.reserve(codes.size());
  // The order matters: Reorder needs the marks split off, and Compose relies on their sorted
  // classes to tell what is blocked.
  for (char32_t c : codes) Decompose(c, form == Form::Compatibility, out);
  Reorder(out);
  if (compose) Compose(out);
  return out;
}

std::u32string WithoutMarks(std::u32string_view codes, Form form) {
  // Marks can be erased only once they are codes of their own. The second pass then rejoins what
  // remains, such as Hangul syllables that the first took apart.
  std::u32string decomposed = Normalised(codes, form, false);
  std::erase_if(decomposed, [](char32_t c) { return Has(c, tables::kMark); });
  return Normalised(decomposed, Form::Canonical, true);
}

std::u32string CaseFolded(std::u32string_view codes) {
  std::u32string out;
  out.reserve(codes.size());
  // Folding looks at no neighbours and can lengthen the text: "ß" becomes "ss".
  for (char32_t c : codes) MapOrKeep(tables::kFold, c, out);
  return out;
}

bool IsApostrophe(char32_t c) {
  return c == U'\'' || c == U'`' || c == 0x2018 || c == 0x2019 || c == 0x201B || c == 0x2032 ||
         c == 0x2BC;
}

constexpr char32_t kMinusSign = 0x2212;

}  // namespace

std::string ToLower(std::string_view text) {
  const std::u32string codes = Decode(text);
  std::u32string out;
  out.reserve(codes.size());
  for (std::size_t i = 0; i < codes.size(); ++i) LowerInto(codes, i, out);
  return Encode(out);
}

std::string ToUpper(std::string_view text) {
  std::u32string out;
  for (char32_t c : Decode(text)) MapOrKeep(tables::kUpper, c, out);
  return Encode(out);
}

std::string Capitalise(std::string_view text) {
  const std::u32string codes = Decode(text);
  std::u32string out;
  out.reserve(codes.size());
  for (std::size_t i = 0; i < codes.size(); ++i) {
    // LowerInto gets the full text and the index, so a final sigma still sees the first letter:
    // "ΟΣ" becomes "Ος".
    if (i == 0)
      MapOrKeep(tables::kTitle, codes[i], out);
    else
      LowerInto(codes, i, out);
  }
  return Encode(out);
}

std::string CaseFold(std::string_view text) {
  return Encode(CaseFolded(Decode(text)));
}

std::string WithoutDiacritics(std::string_view text) {
  return Encode(WithoutMarks(Decode(text), Form::Canonical));
}

std::string Nfc(std::string_view text) {
  return Encode(Normalised(Decode(text), Form::Canonical, true));
}

std::string Nfd(std::string_view text) {
  return Encode(Normalised(Decode(text), Form::Canonical, false));
}

std::string Nfkc(std::string_view text) {
  return Encode(Normalised(Decode(text), Form::Compatibility, true));
}

std::string Nfkd(std::string_view text) {
  return Encode(Normalised(Decode(text), Form::Compatibility, false));
}

std::string FoldForCompare(std::string_view text) {
  // Folding can itself produce marks: "İ" folds to "i" and a combining dot, which WithoutMarks
  // then removes.
  const std::u32string folded = CaseFolded(Normalised(Decode(text), Form::Compatibility, true));
  std::u32string out;
  bool gap = false;  // white space since the last character kept
  for (char32_t c : WithoutMarks(folded, Form::Compatibility)) {
    if (Has(c, tables::kSpace)) {
      gap = true;
      continue;
    }
    // A space is written only when another character follows and something precedes it. That trims
    // both ends and makes each inner run one space.
    if (gap && !out.empty()) out += U' ';
    gap = false;
    if (IsApostrophe(c))
      out += U'\'';
    else if (c == kMinusSign || Has(c, tables::kDash))
      out += U'-';
    else
      out += c;
  }
  return Encode(out);
}

std::string_view UnicodeVersion() {
  // The view points into the table's static array, so it stays valid while the program runs.
  return tables::kVersion;
}

}  // namespace engine
