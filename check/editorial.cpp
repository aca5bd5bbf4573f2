// The editorial warnings of `tovi check`. Texts are compared as folded words (FoldedWords), so
// "Halley’s Comet", "halley's comet" and "HALLEY'S COMET" are the same, and "Rome" is found
// in "the fall of Rome" but not in "Romeo".
#include "check/editorial.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <limits>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <span>
#include <unordered_map>
#include <utility>

#include "content/countries.h"
#include "engine/unicode.h"
#include "engine/utf8.h"
#include "game/quiz/answer_check.h"

namespace check {
namespace {

using content::AnswerForm;
using content::AnswerSlots;
using content::AuthoredCategory;
using content::AuthoredLevel;
using content::Derive;
using content::Diagnostics;
using content::FillAnswerSlots;
using content::FoldedWords;
using content::LeftOut;
using content::NameOf;
using content::Pack;
using content::Position;
using engine::ToLower;

constexpr std::size_t kThirdHint = 2;

std::string Quoted(std::string_view s) {
  return "\"" + std::string(s) + "\"";
}

bool IsDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string_view WithoutArticle(std::string_view answer) {
  std::string lower = ToLower(answer.substr(0, std::min<std::size_t>(answer.size(), 4)));
  for (std::string_view article : {"the ", "an ", "a "})
    if (lower.rfind(article, 0) == 0 && answer.size() > article.size())
      return answer.substr(article.size());
  return answer;
}

// Whether `words` stand in `text` one after another: folded words as texts, or the numbers of
// the pack's vocabulary.
template <class Text, class Part>
bool ContainsWords(const Text& text, const Part& words) {
  if (std::empty(words) || std::size(words) > std::size(text)) return false;
  return std::search(std::begin(text), std::end(text), std::begin(words), std::end(words)) !=
         std::end(text);
}

using WordViews = std::span<const std::string_view>;

std::vector<std::string_view> ViewsOf(const std::vector<std::string>& words) {
  return {words.begin(), words.end()};
}

// A count of at most nine digits (IsDigits), which fits any of the integers asked for.
template <class Integer>
Integer DigitsValue(std::string_view digits) {
  Integer value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return value;
}

// The numbers a text writes in words: "a dozen" 12, "twenty-four" 24, "three hundred" 300.
std::vector<long long> NumbersInWords(WordViews words) {
  static const std::map<std::string_view, long long> small = {
      {"zero", 0},     {"one", 1},      {"two", 2},        {"three", 3},     {"four", 4},
      {"five", 5},     {"six", 6},      {"seven", 7},      {"eight", 8},     {"nine", 9},
      {"ten", 10},     {"eleven", 11},  {"twelve", 12},    {"thirteen", 13}, {"fourteen", 14},
      {"fifteen", 15}, {"sixteen", 16}, {"seventeen", 17}, {"eighteen", 18}, {"nineteen", 19},
      {"twenty", 20},  {"thirty", 30},  {"forty", 40},     {"fifty", 50},    {"sixty", 60},
      {"seventy", 70}, {"eighty", 80},  {"ninety", 90}};
  static const std::map<std::string_view, long long> times = {
      {"dozen", 12},      {"score", 20},        {"hundred", 100},       {"gross", 144},
      {"thousand", 1000}, {"million", 1000000}, {"billion", 1000000000}};
  constexpr long long kLargest = 1000000000000;  // well within long long, times a billion
  std::vector<long long> found;
  long long total = 0, current = 0;
  bool inNumber = false, pendingOne = false;  // "a" or "an" before "dozen" or "hundred"
  auto flush = [&] {
    if (inNumber) found.push_back(total + current);
    total = current = 0;
    inNumber = pendingOne = false;
  };
  for (std::string_view w : words) {
    if (auto s = small.find(w); s != small.end()) {
      current += s->second;
      inNumber = true;
      pendingOne = false;
    } else if (auto t = times.find(w); t != times.end() && (inNumber || pendingOne)) {
      long long base = current == 0 ? 1 : current;
      if (base > kLargest / t->second) {  // no number a hint means, and it would overflow
        total = current = 0;
        inNumber = pendingOne = false;
        continue;
      }
      if (t->second >= 1000) {
        total += base * t->second;
        current = 0;
      } else {
        current = base * t->second;
      }
      inNumber = true;
      pendingOne = false;
      // "hundred hundred hundred ..." is no number a hint means; stop before it overflows.
      if (current > kLargest || total > kLargest) {
        total = current = 0;
        inNumber = false;
      }
    } else if ((w == "a" || w == "an") && !inNumber) {
      pendingOne = true;
    } else if (w == "and" && inNumber) {
      continue;
    } else if (w == "half" && !inNumber) {
      continue;
    } else {
      flush();
    }
  }
  flush();
  // "half a dozen"
  for (std::size_t i = 0; i + 2 < words.size(); ++i)
    if (words[i] == "half" && words[i + 1] == "a" && words[i + 2] == "dozen") found.push_back(6);
  return found;
}

// The number a word stands for on its own: "12", "twelve", "dozen"; nullopt for other words.
std::optional<long long> NumberWord(std::string_view w) {
  if (IsDigits(w) && w.size() < 10) return DigitsValue<long long>(w);
  if (w == "dozen") return 12;
  if (w == "hundred") return 100;
  auto numbers = NumbersInWords(WordViews(&w, 1));
  if (numbers.size() == 1) return numbers.front();
  return std::nullopt;
}

// Sums a hint does for the player: "twice nine", "six times sixty", "half of a hundred",
// "12 squared".
std::vector<long long> Reckoned(WordViews words) {
  std::vector<long long> out;
  auto at = [&](std::size_t i) -> std::optional<long long> {
    return i < words.size() ? NumberWord(words[i]) : std::nullopt;
  };
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::size_t next = i + 1;
    while (next < words.size() &&
           (words[next] == "of" || words[next] == "a" || words[next] == "an"))
      ++next;
    if (words[i] == "twice" || words[i] == "double") {
      if (auto n = at(next)) out.push_back(2 * *n);
    } else if (words[i] == "half") {
      if (auto n = at(next); n && *n % 2 == 0) out.push_back(*n / 2);
    } else if (auto n = at(i)) {
      if (i + 2 < words.size() && (words[i + 1] == "times" || words[i + 1] == "multiplied"))
        if (auto m = at(words[i + 2] == "by" ? i + 3 : i + 2)) out.push_back(*n * *m);
      if (i + 1 < words.size() && words[i + 1] == "squared") out.push_back(*n * *n);
    }
  }
  return out;
}

// The letters and digits of an answer as a pattern counts them, folded.
std::vector<std::string> CellsOf(std::string_view answer) {
  std::vector<std::string> cells;
  for (const std::string& word : FoldedWords(answer)) {
    for (std::size_t i = 0; i < word.size();) {
      const std::size_t start = i;
      i = engine::NextCodePoint(word, i);
      cells.push_back(word.substr(start, i - start));
    }
  }
  return cells;
}

struct Pattern {
  std::vector<std::string> cells;  // "_" or the shown character, folded
  std::vector<int> groups;         // cells per word
  std::vector<int> counts;         // the numbers in brackets
};

std::optional<Pattern> ParsePattern(std::string_view hint) {
  while (!hint.empty() && hint.back() == ' ') hint.remove_suffix(1);
  if (hint.empty() || hint.back() != ')') return std::nullopt;
  std::size_t open = hint.rfind('(');
  if (open == std::string_view::npos) return std::nullopt;
  std::string_view body = hint.substr(0, open), counts = hint.substr(open + 1);
  counts.remove_suffix(1);
  Pattern p;
  // "6 + 5 letters", "4 digits", "1 letter"
  std::vector<std::string> words;
  std::string word;
  for (char c : std::string(counts) + " ") {
    if (c == ' ') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (words.size() < 2) return std::nullopt;
  static const std::set<std::string> units = {"letter", "letters",   "digit",
                                              "digits", "character", "characters"};
  if (!units.count(words.back())) return std::nullopt;
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    if (i % 2 == 1) {
      if (words[i] != "+") return std::nullopt;
    } else if (IsDigits(words[i]) && words[i].size() < 4) {
      p.counts.push_back(std::stoi(words[i]));
    } else {
      return std::nullopt;
    }
  }
  if (words.size() % 2 != 0) return std::nullopt;  // a number, then " + number" pairs, the unit
  int inGroup = 0;
  std::string token;
  auto takeToken = [&]() -> bool {
    if (token.empty()) return true;
    if (token == "/") {
      p.groups.push_back(inGroup);
      inGroup = 0;
      token.clear();
      return true;
    }
    int cells = 0;
    if (token.find('_') != std::string::npos) {
      p.cells.push_back("_");
      ++cells;
    }
    // Most tokens are one ASCII letter or digit, with punctuation: fold those here.
    const bool ascii = std::all_of(token.begin(), token.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    for (const std::string& shown : ascii ? std::vector<std::string>() : CellsOf(token)) {
      p.cells.push_back(shown);
      ++cells;
    }
    if (ascii)
      for (char c : token)
        if (std::isalnum(static_cast<unsigned char>(c))) {
          p.cells.push_back(
              std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(c)))));
          ++cells;
        }
    token.clear();
    inGroup += cells;
    return cells <= 1;  // one character a token: "B", "_", "D."
  };
  for (char c : std::string(body) + " ") {
    if (c == ' ') {
      if (!takeToken()) return std::nullopt;
    } else {
      token += c;
    }
  }
  p.groups.push_back(inGroup);
  if (p.cells.empty() || std::find(p.cells.begin(), p.cells.end(), "_") == p.cells.end())
    return std::nullopt;
  return p;
}

int Shown(const Pattern& p) {
  return static_cast<int>(
      std::count_if(p.cells.begin(), p.cells.end(), [](const std::string& c) { return c != "_"; }));
}

bool Fits(const Pattern& p, std::string_view answer) {
  std::vector<std::string> cells = CellsOf(answer);
  if (cells.size() != p.cells.size()) return false;
  for (std::size_t i = 0; i < cells.size(); ++i)
    if (p.cells[i] != "_" && p.cells[i] != cells[i]) return false;
  return true;
}

// The brackets count what the pattern shows: "(6 + 5 letters)" for two words of 6 and 5.
bool CountsAgree(const Pattern& p) {
  int sum = 0;
  for (int c : p.counts) sum += c;
  if (sum != static_cast<int>(p.cells.size())) return false;
  return p.counts.size() == 1 || p.counts == p.groups;
}

// The pack's folded words, each stored once and numbered in alphabetical order: a text is a row
// of numbers, and a sorted row of numbers is a set of words that iterates as the words sort.
// A full pack says its few thousand words over a hundred thousand times.
using WordId = std::uint32_t;
using Words = std::span<const WordId>;

// Whether two texts are the same words (the browser build's C++ library has no ranges::equal).
bool SameWords(Words a, Words b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

class Vocabulary {
 public:
  // Numbers in the order the words come; Sort() renumbers them alphabetically.
  WordId Add(std::string word) {
    auto [at, fresh] = ids_.try_emplace(std::move(word), static_cast<WordId>(text_.size()));
    if (fresh) text_.push_back(at->first);  // a node's key stays where it is
    return at->second;
  }
  // The new number of each word by its old one.
  std::vector<WordId> Sort() {
    std::vector<WordId> byText(text_.size());
    std::iota(byText.begin(), byText.end(), WordId{0});
    std::sort(byText.begin(), byText.end(),
              [&](WordId a, WordId b) { return text_[a] < text_[b]; });
    std::vector<WordId> renumbered(text_.size());
    std::vector<std::string_view> sorted(text_.size());
    for (std::size_t rank = 0; rank < byText.size(); ++rank) {
      renumbered[byText[rank]] = static_cast<WordId>(rank);
      sorted[rank] = text_[byText[rank]];
    }
    text_ = std::move(sorted);
    for (auto& [word, id] : ids_) id = renumbered[id];
    return renumbered;
  }
  std::string_view Text(WordId id) const { return text_[id]; }
  std::size_t size() const { return text_.size(); }
  void ViewsOf(Words words, std::vector<std::string_view>& out) const {
    out.clear();
    for (WordId w : words) out.push_back(text_[w]);
  }

 private:
  std::unordered_map<std::string, WordId> ids_;
  std::vector<std::string_view> text_;
};

struct Unit {
  int hint;  // 0 for the question, else the hint's number from 1
  const Position* where;
  Words words;
  std::string Name() const { return hint == 0 ? "question" : "hint " + std::to_string(hint); }
};

struct Level {
  const AuthoredCategory* category;
  std::size_t number;  // from 1
  const AuthoredLevel* spec;
  std::span<const Unit> units;  // the question and the hints in words (not the pattern)
  Words answerWords;
  const Unit& question() const { return units.front(); }
  std::string Name() const {
    return "level " + std::to_string(number) + " of " + Quoted(category->title);
  }
};

// Every level's texts in words, in one vocabulary and three arrays; the levels point into the
// pack's own levels and places. Not copied: the spans point into its arrays.
struct Corpus {
  Corpus() = default;
  Corpus(Corpus&&) = default;
  Corpus(const Corpus&) = delete;
  Vocabulary vocabulary;
  std::vector<WordId> words;
  std::vector<Unit> units;
  std::vector<Level> levels;
};

Corpus CorpusOf(const Pack& pack) {
  Corpus c;
  std::size_t levels = 0, units = 0;
  for (const AuthoredCategory& category : pack.categories)
    for (const AuthoredLevel& spec : category.levels) {
      ++levels;
      units += 1 + spec.hints.size();
    }
  c.levels.reserve(levels);
  c.units.reserve(units);
  // The words array grows while the texts are read, so the spans are set once it stands.
  struct Range {
    std::size_t first, count;
  };
  std::vector<Range> unitWords, answerWords;
  std::vector<Range> levelUnits;
  auto add = [&](std::string_view text) {
    Range range{c.words.size(), 0};
    for (std::string& w : FoldedWords(text)) c.words.push_back(c.vocabulary.Add(std::move(w)));
    range.count = c.words.size() - range.first;
    return range;
  };
  for (const AuthoredCategory& category : pack.categories) {
    for (std::size_t i = 0; i < category.levels.size(); ++i) {
      const AuthoredLevel& spec = category.levels[i];
      if (spec.answers.empty()) continue;
      c.levels.push_back({&category, i + 1, &spec, {}, {}});
      answerWords.push_back(add(WithoutArticle(spec.answers.front())));
      levelUnits.push_back({c.units.size(), 0});
      c.units.push_back({0, &spec.questionAt, {}});
      unitWords.push_back(add(spec.question));
      for (std::size_t k = 0; k < spec.hints.size() && k < spec.hintsAt.size(); ++k)
        if (!ParsePattern(spec.hints[k])) {
          c.units.push_back({static_cast<int>(k + 1), &spec.hintsAt[k], {}});
          unitWords.push_back(add(spec.hints[k]));
        }
      levelUnits.back().count = c.units.size() - levelUnits.back().first;
    }
  }
  const std::vector<WordId> renumbered = c.vocabulary.Sort();
  for (WordId& w : c.words) w = renumbered[w];
  c.words.shrink_to_fit();
  const Words all(c.words);
  for (std::size_t u = 0; u < c.units.size(); ++u)
    c.units[u].words = all.subspan(unitWords[u].first, unitWords[u].count);
  const std::span<const Unit> allUnits(c.units);
  for (std::size_t l = 0; l < c.levels.size(); ++l) {
    c.levels[l].units = allUnits.subspan(levelUnits[l].first, levelUnits[l].count);
    c.levels[l].answerWords = all.subspan(answerWords[l].first, answerWords[l].count);
  }
  return c;
}

std::string Place(const Position& p) {
  return p.file + ":" + std::to_string(p.line);
}

// Words that say what kind of question it is rather than what it is about.
bool IsCommonWord(std::string_view w) {
  static const std::set<std::string_view> common = {
      "the",   "and",    "for",     "what",    "which",   "who",       "whom",    "whose",  "where",
      "when",  "how",    "many",    "much",    "was",     "were",      "are",     "is",     "its",
      "this",  "that",   "these",   "those",   "with",    "from",      "into",    "onto",   "than",
      "then",  "name",   "named",   "called",  "call",    "known",     "famous",  "also",   "most",
      "more",  "first",  "one",     "has",     "have",    "had",       "did",     "does",   "can",
      "could", "would",  "there",   "their",   "they",    "them",      "his",     "her",    "him",
      "she",   "our",    "you",     "your",    "not",     "but",       "all",     "any",    "each",
      "every", "other",  "about",   "after",   "before",  "over",      "under",   "made",   "make",
      "used",  "use",    "often",   "only",    "same",    "word",      "words",   "type",   "kind",
      "part",  "letter", "letters", "number",  "give",    "gives",     "got",     "get",    "out",
      "off",   "way",    "long",    "new",     "old",     "own",       "like",    "big",    "best",
      "wrote", "write",  "play",    "plays",   "played",  "world",     "country", "city",   "year",
      "years", "people", "person",  "thing",   "things",  "something", "someone", "say",    "says",
      "take",  "takes",  "took",    "through", "between", "built",     "build",   "served", "serve",
      "win",   "won",    "wins",    "typical", "usually", "found",     "live",    "lives",  "come",
      "comes", "goes",   "see",     "seen",    "large",   "small",     "time",    "times",  "day"};
  return w.size() < 3 || common.count(w) > 0;
}

// The distinct words of `words`, in the vocabulary's (alphabetical) order, into `out`.
void BagOf(Words words, std::vector<WordId>& out) {
  out.assign(words.begin(), words.end());
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

// For each word of the vocabulary, the items (levels or texts) that use it, in increasing order,
// all in one array. `bagOf(item, out)` puts the distinct words of an item into `out`; it is
// asked twice, once to count and once to fill.
class WordIndex {
 public:
  template <class BagOfItem>
  WordIndex(std::size_t words, std::size_t items, BagOfItem bagOf) : start_(words + 1, 0) {
    std::vector<WordId> bag;
    for (std::size_t i = 0; i < items; ++i) {
      bagOf(i, bag);
      for (WordId w : bag) ++start_[w + 1];
    }
    for (std::size_t w = 0; w < words; ++w) start_[w + 1] += start_[w];
    items_.resize(start_[words]);
    std::vector<std::uint32_t> next(start_.begin(), start_.end() - 1);
    for (std::size_t i = 0; i < items; ++i) {
      bagOf(i, bag);
      for (WordId w : bag) items_[next[w]++] = static_cast<std::uint32_t>(i);
    }
  }
  std::span<const std::uint32_t> operator[](WordId w) const {
    return std::span<const std::uint32_t>(items_).subspan(start_[w], start_[w + 1] - start_[w]);
  }

 private:
  std::vector<std::uint32_t> start_;  // where each word's items begin, and the end
  std::vector<std::uint32_t> items_;
};

// A question is its words and its picture: "Which country flies this flag?" beside two flags is
// two questions.
void RepeatedQuestions(const std::vector<Level>& levels, Diagnostics& d) {
  // The levels in the order of their questions' words; among levels that ask the same, the
  // first in the pack comes first and is the one the others are told against.
  std::vector<std::uint32_t> byQuestion;
  for (std::size_t i = 0; i < levels.size(); ++i)
    if (!levels[i].question().words.empty()) byQuestion.push_back(static_cast<std::uint32_t>(i));
  auto words = [&](std::uint32_t i) { return levels[i].question().words; };
  auto picture = [&](std::uint32_t i) -> const std::string& { return levels[i].spec->picture; };
  std::stable_sort(byQuestion.begin(), byQuestion.end(), [&](std::uint32_t a, std::uint32_t b) {
    const auto x = words(a), y = words(b);
    if (SameWords(x, y)) return picture(a) < picture(b);
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end());
  });
  constexpr std::uint32_t kFirst = std::numeric_limits<std::uint32_t>::max();
  std::vector<std::uint32_t> askedBefore(levels.size(), kFirst);
  for (std::size_t i = 1; i < byQuestion.size(); ++i)
    if (SameWords(words(byQuestion[i]), words(byQuestion[i - 1])) &&
        picture(byQuestion[i]) == picture(byQuestion[i - 1]))
      askedBefore[byQuestion[i]] = askedBefore[byQuestion[i - 1]] == kFirst
                                       ? byQuestion[i - 1]
                                       : askedBefore[byQuestion[i - 1]];
  for (std::size_t i = 0; i < levels.size(); ++i) {
    if (askedBefore[i] == kFirst) continue;
    const Level& level = levels[i];
    const Level& first = levels[askedBefore[i]];
    d.Warning(level.spec->questionAt,
              "the question of " + level.Name() + " is the question of " + first.Name() + " (" +
                  Place(first.spec->questionAt) +
                  "); a pack asks each question once, so write a new level here");
  }
}

// A word of the text made from a one-word answer: "cellist" for "Cello", "Italian" for "Italy",
// "pianist" for "Piano": longer than the answer and the same but for its last letter at most.
// Empty when there is none.
std::string_view Kin(const Vocabulary& vocabulary, Words text, Words answer) {
  if (answer.size() != 1) return {};
  const std::string_view a = vocabulary.Text(answer[0]);
  if (a.size() < 5 || IsDigits(a)) return {};
  for (WordId id : text) {
    std::string_view w = vocabulary.Text(id);
    if (w.size() > a.size() && w.substr(0, a.size() - 1) == a.substr(0, a.size() - 1)) return w;
  }
  return {};
}

// How many characters of an answer a hint of `words` gives (HintGives), with `answerWords` the
// answer's words without its article and `cells` its letters and digits (CellsOf).
int WordsGive(WordViews words, WordViews answerWords, const std::vector<std::string>& cells) {
  const int all = static_cast<int>(cells.size());
  if (ContainsWords(words, answerWords)) return all;
  const std::string_view plain = answerWords.size() == 1 ? answerWords[0] : std::string_view();
  if (IsDigits(plain) && plain.size() < 10) {
    auto numbers = NumbersInWords(words);
    auto sums = Reckoned(words);
    numbers.insert(numbers.end(), sums.begin(), sums.end());
    if (std::find(numbers.begin(), numbers.end(), DigitsValue<long long>(plain)) != numbers.end())
      return all;
  }
  int gives = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string_view w = words[i];
    if (IsDigits(plain)) {
      // "the 1960s": 196 of a year 1969
      if (w.size() >= 3 && w.back() == 's' && IsDigits(w.substr(0, w.size() - 1))) {
        std::string_view decade = w.substr(0, w.size() - 1);
        if (decade.size() == plain.size() && decade.back() == '0') {
          decade.remove_suffix(1);
          if (plain.starts_with(decade)) gives = std::max(gives, static_cast<int>(decade.size()));
        }
      }
      // "the 15th century": 14 of a year 1492
      if (i + 1 < words.size() && words[i + 1] == "century" && w.size() >= 3) {
        std::string_view digits = w.substr(0, w.size() - 2), suffix = w.substr(w.size() - 2);
        if (IsDigits(digits) && digits.size() <= 3 &&
            (suffix == "st" || suffix == "nd" || suffix == "rd" || suffix == "th")) {
          std::string lead = std::to_string(DigitsValue<int>(digits) - 1);
          if (lead != "0" && plain.size() == lead.size() + 2 && plain.starts_with(lead))
            gives = std::max(gives, static_cast<int>(lead.size()));
        }
      }
    }
    // "It starts with T", "begins with the letters Ka"
    if ((w == "starts" || w == "begins" || w == "start" || w == "begin") && i + 2 < words.size() &&
        words[i + 1] == "with") {
      std::size_t k = i + 2;
      while (k + 1 < words.size() && (words[k] == "the" || words[k] == "letter" ||
                                      words[k] == "letters" || words[k] == "a"))
        ++k;
      std::vector<std::string> start = CellsOf(words[k]);
      if (start.size() < cells.size() && std::equal(start.begin(), start.end(), cells.begin()))
        gives = std::max(gives, static_cast<int>(start.size()));
    }
  }
  return gives;
}

// What the level's own texts give of its main answer: `gives[u]` for its unit u (0 for the
// question, which is told by its words), with `cells` the answer's letters and digits.
struct OwnTexts {
  std::vector<std::string> cells;
  std::vector<int> gives;
  int HintGives(const Level& level, std::size_t hint) const {  // 0 for a pattern
    for (std::size_t u = 0; u < level.units.size(); ++u)
      if (level.units[u].hint == static_cast<int>(hint + 1)) return gives[u];
    return 0;
  }
};

void OwnAnswer(const Vocabulary& vocabulary, const Level& level, const OwnTexts& own,
               Diagnostics& d) {
  const std::string& main = level.spec->answers.front();
  for (std::size_t u = 0; u < level.units.size(); ++u) {
    const Unit& unit = level.units[u];
    bool gives = unit.hint == 0 ? ContainsWords(unit.words, level.answerWords)
                                : own.gives[u] >= static_cast<int>(own.cells.size());
    if (unit.hint == 0 && !gives && IsDigits(main) && main.size() < 10) {
      std::vector<std::string_view> words;
      vocabulary.ViewsOf(unit.words, words);
      auto numbers = NumbersInWords(words);
      gives =
          std::find(numbers.begin(), numbers.end(), DigitsValue<long long>(main)) != numbers.end();
    }
    if (gives) {
      d.Warning(*unit.where, "the " + unit.Name() + " of " + level.Name() + " says its answer " +
                                 Quoted(main) + "; reword it so the player still has to know it");
      continue;
    }
    // Every other written answer clears the level as well: "Pharos" beside "the Lighthouse of
    // Alexandria".
    std::vector<std::string_view> words;
    vocabulary.ViewsOf(unit.words, words);
    const auto says = std::find_if(
        level.spec->answers.begin() + 1, level.spec->answers.end(), [&](const std::string& other) {
          return ContainsWords(words, FoldedWords(WithoutArticle(other)));
        });
    if (says != level.spec->answers.end()) {
      d.Warning(*unit.where, "the " + unit.Name() + " of " + level.Name() + " says " +
                                 Quoted(*says) + ", an answer the level accepts; reword it so " +
                                 "the player still has to know it");
      continue;
    }
    if (std::string_view word = Kin(vocabulary, unit.words, level.answerWords); !word.empty())
      d.Warning(*unit.where, "the " + unit.Name() + " of " + level.Name() + " says " +
                                 Quoted(word) + ", a word made from its answer " + Quoted(main) +
                                 "; reword it so the player still has to know it");
  }
}

// A level gives another away when one of its texts names the other's answer, or it has the
// same answer, and it is about what the other asks: it shares a word of the other's question
// that few questions of the pack use (so "Asia" in "It is in South-East Asia" does not give
// away "the largest continent", but "Its capital is Lima" gives away "the capital of Peru").
void GivesAway(const Corpus& corpus, Diagnostics& d) {
  const std::vector<Level>& levels = corpus.levels;
  const Vocabulary& vocabulary = corpus.vocabulary;
  // A word of at most this many questions tells what one is about.
  constexpr std::uint32_t kRareWord = 6;
  std::vector<WordId> bag;
  std::vector<std::uint32_t> questionsWith(vocabulary.size(), 0);
  for (const Level& level : levels) {
    BagOf(level.question().words, bag);
    for (WordId w : bag) ++questionsWith[w];
  }
  std::vector<bool> common(vocabulary.size());
  for (WordId w = 0; w < vocabulary.size(); ++w) common[w] = IsCommonWord(vocabulary.Text(w));
  // What each question is about: its rare words, in alphabetical order, one array for all.
  std::vector<std::uint32_t> aboutStart{0};
  aboutStart.reserve(levels.size() + 1);
  std::vector<WordId> aboutWords;
  for (const Level& level : levels) {
    BagOf(level.question().words, bag);
    for (WordId w : bag)
      if (!common[w] && questionsWith[w] <= kRareWord) aboutWords.push_back(w);
    aboutStart.push_back(static_cast<std::uint32_t>(aboutWords.size()));
  }
  questionsWith = {};
  auto about = [&](std::size_t i) {
    return Words(aboutWords).subspan(aboutStart[i], aboutStart[i + 1] - aboutStart[i]);
  };
  // Which levels use, anywhere, a word that some question is about: the pairs worth comparing.
  std::vector<bool> aboutSome(vocabulary.size());
  for (WordId w : aboutWords) aboutSome[w] = true;
  auto aboutWordsOf = [&](std::size_t i, std::vector<WordId>& out) {
    out.clear();
    auto take = [&](Words words) {
      for (WordId w : words)
        if (aboutSome[w]) out.push_back(w);
    };
    for (const Unit& unit : levels[i].units) take(unit.words);
    take(levels[i].answerWords);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
  };
  const WordIndex levelsWith(vocabulary.size(), levels.size(), aboutWordsOf);
  // Which texts hold the first word of some level's answer.
  std::vector<bool> startsAnswer(vocabulary.size());
  for (const Level& level : levels)
    if (!level.answerWords.empty()) startsAnswer[level.answerWords.front()] = true;
  auto answerStartsOf = [&](std::size_t u, std::vector<WordId>& out) {
    BagOf(corpus.units[u].words, out);
    std::erase_if(out, [&](WordId w) { return !startsAnswer[w]; });
  };
  const WordIndex unitsWith(vocabulary.size(), corpus.units.size(), answerStartsOf);
  // An answer that the pack's texts name all the time ("the Sun" of "the third planet from the
  // Sun") is part of the pack's vocabulary: naming it gives nothing away.
  constexpr int kEverywhere = 8;
  auto named = [&](const Level& level) {
    int n = 0;
    for (std::uint32_t u : unitsWith[level.answerWords.front()])
      if (ContainsWords(corpus.units[u].words, level.answerWords)) ++n;
    for (const Unit& own : level.units)
      if (ContainsWords(own.words, level.answerWords)) --n;
    return n;
  };
  // For each level that shares a word of the asked level's question (not of its answer), the
  // last such word alphabetically: the one the messages name.
  constexpr WordId kNone = std::numeric_limits<WordId>::max();
  std::vector<WordId> sharedWith(levels.size(), kNone);
  std::vector<std::uint32_t> candidates;
  for (std::size_t a = 0; a < levels.size(); ++a) {
    const Level& asked = levels[a];
    if (asked.answerWords.empty() || about(a).empty()) continue;
    const bool vocabularyWord = named(asked) > kEverywhere;
    const std::string& answer = asked.spec->answers.front();
    candidates.clear();
    for (WordId w : about(a)) {
      if (std::find(asked.answerWords.begin(), asked.answerWords.end(), w) !=
          asked.answerWords.end())
        continue;
      for (std::uint32_t b : levelsWith[w]) {
        if (sharedWith[b] == kNone) candidates.push_back(b);
        sharedWith[b] = w;
      }
    }
    std::sort(candidates.begin(), candidates.end());
    for (std::uint32_t b : candidates) {
      const WordId sharedId = std::exchange(sharedWith[b], kNone);
      if (a == b) continue;
      const Level& other = levels[b];
      if (SameWords(other.question().words, asked.question().words)) continue;  // asked twice
      const bool sameAnswer = SameWords(other.answerWords, asked.answerWords);
      const std::string_view shared = vocabulary.Text(sharedId);
      for (const Unit& unit : other.units) {
        bool names = !vocabularyWord && ContainsWords(unit.words, asked.answerWords);
        bool about_ = sameAnswer &&
                      std::find(unit.words.begin(), unit.words.end(), sharedId) != unit.words.end();
        if (!(names || about_)) continue;
        if (sameAnswer && unit.hint == 0)
          d.Warning(*unit.where, "the question of " + other.Name() + " asks what " + asked.Name() +
                                     " asks (" + Place(asked.spec->questionAt) +
                                     "): both are about " + Quoted(shared) + " and answer " +
                                     Quoted(answer) + "; write a new level here");
        else if (names)
          d.Warning(*unit.where, "the " + unit.Name() + " of " + other.Name() + " names " +
                                     Quoted(answer) + ", the answer of " + asked.Name() + " (" +
                                     Place(asked.spec->questionAt) + "), which asks about " +
                                     Quoted(shared) + "; reword one of them");
        else
          d.Warning(*unit.where, "the " + unit.Name() + " of " + other.Name() + " tells " +
                                     Quoted(shared) + ", which " + asked.Name() + " asks about (" +
                                     Place(asked.spec->questionAt) + "), and both answer " +
                                     Quoted(answer) + "; reword one of them");
      }
    }
  }
}

// A hint in words that gives letters or digits of the answer ("It starts with Ka") comes after
// the hints that give fewer; the third hint's own rule tells a pattern weaker than them.
void WeakerAfterStronger(const Level& level, const OwnTexts& own, Diagnostics& d) {
  const AuthoredLevel& spec = *level.spec;
  const std::size_t hints = std::min(spec.hints.size(), spec.hintsAt.size());
  for (std::size_t k = 0; k + 1 < hints; ++k) {
    if (ParsePattern(spec.hints[k + 1])) continue;
    const int gives = own.HintGives(level, k), next = own.HintGives(level, k + 1);
    // A hint that gives the whole answer is told by the rule for the level's own texts.
    if (gives > next && gives < static_cast<int>(own.cells.size()))
      d.Warning(spec.hintsAt[k + 1],
                "hint " + std::to_string(k + 2) + " of " + level.Name() + " gives " +
                    std::to_string(next) + " character(s) of the answer, but hint " +
                    std::to_string(k + 1) + " before it already gives " + std::to_string(gives) +
                    "; each hint must be stronger than the one before, so swap them");
  }
}

// The alt text stands in for the picture for a player who cannot see it, so it must not say
// what the level asks for: no accepted answer, and no word made from a one-word answer.
void AltSaysTheAnswer(const Level& level, Diagnostics& d) {
  const AuthoredLevel& spec = *level.spec;
  if (spec.alt.empty()) return;
  const std::vector<std::string> alt = FoldedWords(spec.alt);
  for (const std::string& answer : spec.answers) {
    const std::vector<std::string> words = FoldedWords(WithoutArticle(answer));
    bool says = ContainsWords(alt, words);
    std::string word = words.size() == 1 ? words.front() : std::string();
    if (!says && word.size() >= 5 && !IsDigits(word)) {
      auto kin = std::find_if(alt.begin(), alt.end(), [&](const std::string& w) {
        return w.size() > word.size() &&
               w.compare(0, word.size() - 1, word, 0, word.size() - 1) == 0;
      });
      if (kin != alt.end()) {
        d.Warning(spec.altAt, "the alt text of " + level.Name() + " says " + Quoted(*kin) +
                                  ", a word made from its answer " + Quoted(answer) +
                                  "; describe what the picture shows without naming it");
        return;
      }
    }
    if (says) {
      d.Warning(spec.altAt, "the alt text of " + level.Name() + " says " + Quoted(answer) +
                                ", which the level accepts; describe what the picture shows "
                                "without naming it");
      return;
    }
  }
}

// What a question names: each title it quotes ("Moby-Dick", unless `titles` is false), and each
// run of two or more capitalised words after its first word, with "of", "on", "the"... between them
// ("the Labyrinth on Crete", "the Battle of Waterloo"), as folded words.
std::vector<std::vector<std::string>> NamesIn(std::string_view question, bool titles = true) {
  std::vector<std::vector<std::string>> names;
  for (std::string_view open : {"\"", "\u201c"}) {
    if (!titles) break;
    const std::string_view close = open == "\"" ? "\"" : "\u201d";
    for (std::size_t at = question.find(open); at != std::string_view::npos;) {
      const std::size_t end = question.find(close, at + open.size());
      if (end == std::string_view::npos) break;
      auto title = FoldedWords(question.substr(at + open.size(), end - at - open.size()));
      if (!title.empty()) names.push_back(std::move(title));
      at = question.find(open, end + close.size());
    }
  }
  static const std::set<std::string_view> joiners = {"of",  "on",  "the", "de",  "la",
                                                     "del", "and", "da",  "von", "van"};
  std::vector<std::string_view> run;
  int capitals = 0;
  auto finish = [&] {
    while (!run.empty() && joiners.count(run.back())) run.pop_back();
    if (capitals >= 2) {
      std::string text;
      for (std::string_view w : run) text += std::string(w) + " ";
      names.push_back(FoldedWords(text));
    }
    run.clear();
    capitals = 0;
  };
  std::size_t index = 0;
  for (std::size_t at = 0; at < question.size(); ++index) {
    std::size_t end = question.find(' ', at);
    if (end == std::string_view::npos) end = question.size();
    std::string_view token = question.substr(at, end - at);
    at = end + 1;
    const std::string_view marks = "\"'()\u201c\u201d,.?!;:";
    while (!token.empty() && marks.find(token.front()) != std::string_view::npos)
      token.remove_prefix(1);
    bool boundary = false;
    while (!token.empty() && marks.find(token.back()) != std::string_view::npos) {
      token.remove_suffix(1);
      boundary = true;
    }
    const bool capital = !token.empty() && token.front() >= 'A' && token.front() <= 'Z';
    if (capital && index > 0) {
      run.push_back(token);
      // "Moby-Dick" is two capitalised words in one
      for (std::size_t part = 0; part != std::string_view::npos;) {
        if (part < token.size() && token[part] >= 'A' && token[part] <= 'Z') ++capitals;
        part = token.find('-', part);
        if (part != std::string_view::npos) ++part;
      }
    } else if (!run.empty() && joiners.count(token)) {
      run.push_back(token);
    } else {
      finish();
    }
    if (boundary) finish();
  }
  finish();
  return names;
}

// Two levels about the same work, person or place: both questions name it, or one answers with
// what the other names ("Who wrote Moby-Dick?" and "In Moby-Dick, who is the captain?"). A
// country is the subject of many levels (its flag, its capital), so a country's name is not one,
// nor is a name that three or more questions use unquoted: it is where they are set ("the Solar
// System", "South America").
void RepeatedSubjects(const std::vector<Level>& levels, Diagnostics& d) {
  constexpr int kSetting = 3;
  std::set<std::vector<std::string>> notSubjects;
  for (const content::Country& country : content::Countries())
    for (std::string_view name : {country.name, country.commonName, country.officialName})
      if (!name.empty()) notSubjects.insert(FoldedWords(name));
  std::map<std::vector<std::string>, int> questionsWith;
  for (const Level& level : levels) {
    std::set<std::vector<std::string>> once;
    for (auto& name : NamesIn(level.spec->question, false)) once.insert(std::move(name));
    for (const auto& name : once) ++questionsWith[name];
  }
  for (const auto& [name, count] : questionsWith)
    if (count >= kSetting) notSubjects.insert(name);
  struct First {
    std::size_t level;
    bool inQuestion;
  };
  std::map<std::vector<std::string>, First> firstOf;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const Level& level = levels[i];
    std::vector<std::pair<std::vector<std::string>, bool>> subjects;
    for (auto& name : NamesIn(level.spec->question)) subjects.emplace_back(std::move(name), true);
    // The main answer when it is a name of two or more capitalised words ("Herman Melville").
    const std::string_view main = WithoutArticle(level.spec->answers.front());
    const auto answerNames = NamesIn("- " + std::string(main));
    if (answerNames.size() == 1 && answerNames.front() == FoldedWords(main))
      subjects.emplace_back(answerNames.front(), false);
    std::set<std::vector<std::string>> told;
    for (auto& [name, inQuestion] : subjects) {
      if (notSubjects.count(name) || !told.insert(name).second) continue;
      auto [it, first] = firstOf.try_emplace(name, First{i, inQuestion});
      if (first || it->second.level == i) continue;
      if (!inQuestion && !it->second.inQuestion) continue;  // the same answer: told elsewhere
      const Level& other = levels[it->second.level];
      std::string text;
      for (const std::string& w : name) text += (text.empty() ? "" : " ") + w;
      d.Warning(inQuestion ? level.spec->questionAt : level.spec->answersAt,
                "the " + std::string(inQuestion ? "question" : "answer") + " of " + level.Name() +
                    " names " + Quoted(text) + ", as " + other.Name() + " does (" +
                    Place(other.spec->questionAt) +
                    "); a pack asks about each work, person or place once, so write about "
                    "something else here");
    }
  }
}

void ThirdHint(const Level& level, const OwnTexts& own, Diagnostics& d) {
  const AuthoredLevel& spec = *level.spec;
  if (spec.hints.size() <= kThirdHint || spec.hintsAt.size() <= kThirdHint) return;
  const std::string& hint = spec.hints[kThirdHint];
  const Position& where = spec.hintsAt[kThirdHint];
  auto pattern = ParsePattern(hint);
  if (!pattern) {
    d.Warning(where,
              "hint 3 of " + level.Name() +
                  " is not a letter pattern; the third hint "
                  "shows the answer as \"P _ _ _ _ (5 letters)\", \"N _ _ / D _ _ _ _ (3 + 5 "
                  "letters)\" or \"1 9 _ _ (4 digits)\"");
    return;
  }
  const std::string& main = spec.answers.front();
  // The pattern spells one accepted answer, with or without its article ("S _ _" for "The
  // Sun", "S _ _ _ _ (5 letters)" for 7 accepted as "seven").
  const bool fits = std::any_of(
      spec.answers.begin(), spec.answers.end(),
      [&](const std::string& a) { return Fits(*pattern, a) || Fits(*pattern, WithoutArticle(a)); });
  if (!fits) {
    d.Warning(where, "hint 3 of " + level.Name() + " does not fit the answer " + Quoted(main) +
                         ": it has " + std::to_string(pattern->cells.size()) +
                         " places, the answer " + std::to_string(own.cells.size()) +
                         " letters and digits, or a shown letter differs; no accepted answer "
                         "fits it either");
    return;
  }
  if (pattern->counts.size() > 1 && pattern->groups.size() == 1)
    d.Warning(where, "hint 3 of " + level.Name() +
                         " counts several words but does not mark them; write \" / \" between "
                         "the words");
  else if (!CountsAgree(*pattern))
    d.Warning(where, "hint 3 of " + level.Name() +
                         " counts its letters wrong in brackets; write one number per word, "
                         "joined by \" + \"");
  const int shows = Shown(*pattern);
  for (std::size_t k = 0; k < kThirdHint; ++k) {
    const int gives = own.HintGives(level, k);
    // A hint that gives the whole answer is told by the rule for the level's own texts.
    if (gives > shows && gives < static_cast<int>(own.cells.size()))
      d.Warning(where, "hint 3 of " + level.Name() + " shows " + std::to_string(shows) +
                           " character(s) of the answer, but hint " + std::to_string(k + 1) +
                           " already gives " + std::to_string(gives) +
                           "; each hint must be stronger than the one before, so show more "
                           "here or less there");
  }
}

// The levels where a form found no free slot: how many, and the first few by name.
constexpr std::size_t kNamed = 3;
struct LeftOutLevels {
  std::size_t count = 0;
  std::vector<std::string> named;  // at most kNamed
};
// By form, and whether the spellings left out are of the main answer.
using LeftOutBy = std::map<std::pair<AnswerForm, bool>, LeftOutLevels>;

bool Accepts(const std::vector<std::string>& slots, std::string_view text,
             game::AnswerCompare compare) {
  return game::CheckAnswerText(slots, text, compare) == game::AnswerOutcome::Match;
}

// The spellings players type most, which the main answer must find a slot for when the pack
// asks for them.
bool IsCommonForm(AnswerForm form) {
  return form == AnswerForm::Capitalised || form == AnswerForm::LowerCase ||
         form == AnswerForm::UpperCase || form == AnswerForm::TrailingSpace;
}

// A spelling without a slot is a warning when it is written, or the main answer's in a form
// that players type most or that the level must accept; else a note for its form.
void MissingForms(const Pack& pack, const Level& level, LeftOutBy& leftOutBy, Diagnostics& d) {
  const AuthoredLevel& spec = *level.spec;
  const AnswerSlots slots = SlotsOf(pack, spec);
  auto accepted = [&](const std::string& text) {
    return Accepts(slots.slots, text, pack.matching.compare);
  };
  auto leftOut = [&](const std::string& text) {
    return std::find_if(slots.leftOut.begin(), slots.leftOut.end(),
                        [&](const LeftOut& l) { return l.answer == text; });
  };
  const AnswerForm required[] = {AnswerForm::LowerCase, AnswerForm::Capitalised,
                                 AnswerForm::NoLeadingArticle, AnswerForm::OtherApostrophe,
                                 AnswerForm::WithoutDiacritics};
  std::string missing, crowded;
  auto add = [](std::string& list, const std::string& text, std::string_view why) {
    list += (list.empty() ? "" : ", ") + Quoted(text) + " (" + std::string(why) + ")";
  };
  std::set<std::string> told;
  for (const LeftOut& l : slots.leftOut) {
    if (!l.form)
      add(crowded, l.answer, "written");
    else if (l.of == 0 && IsCommonForm(*l.form))
      add(crowded, l.answer, NameOf(*l.form));
    else
      continue;
    told.insert(l.answer);
  }
  for (std::size_t a = 0; a < spec.answers.size(); ++a) {
    for (AnswerForm form : required) {
      for (const std::string& derived : Derive(form, spec.answers[a])) {
        if (derived.empty() || accepted(derived) || told.count(derived)) continue;
        const auto out = leftOut(derived);
        if (out == slots.leftOut.end())
          add(missing, derived, NameOf(form));
        else if (out->of == 0)
          add(crowded, derived, NameOf(form));
        else
          continue;
        told.insert(derived);
      }
    }
  }
  if (!missing.empty())
    d.Warning(spec.answersAt, level.Name() + " does not accept " + missing +
                                  "; add them to answers, or the forms to [matching] forms");
  if (!crowded.empty())
    d.Warning(spec.answersAt, level.Name() + " has no free answer slot for " + crowded +
                                  "; drop written answers that a form derives anyway");
  std::set<std::pair<AnswerForm, bool>> rest;
  for (const LeftOut& l : slots.leftOut)
    if (!told.count(l.answer)) rest.insert({*l.form, l.of == 0});
  for (const auto& key : rest) {
    LeftOutLevels& levels = leftOutBy[key];
    if (levels.named.size() < kNamed) levels.named.push_back(level.Name());
    ++levels.count;
  }
}

// Spellings that found no free slot once every required one is in: one note a form, at the
// forms list, so a long list of forms in a full pack does not bury the warnings.
void NoteLeftOut(const Pack& pack, const LeftOutBy& leftOutBy, Diagnostics& d) {
  for (const auto& [key, levels] : leftOutBy) {
    const auto& [form, main] = key;
    std::string named;
    for (std::size_t i = 0; i < levels.named.size(); ++i)
      named += (i ? ", " : "") + levels.named[i];
    if (levels.count > kNamed) named += " and " + std::to_string(levels.count - kNamed) + " more";
    d.Note(pack.matching.where, "the form " + Quoted(NameOf(form)) + " left spellings of " +
                                    (main ? "the main answer" : "other written answers") +
                                    " out of the sixteen answer slots of " +
                                    std::to_string(levels.count) + " level(s): " + named);
  }
}

// Written answers that the answers before them already give, through the pack's forms or the
// folded compare ("paris" beside "Paris" with the lower-case form). Each takes a slot ahead of
// its turn in the fill order; without it, the slots still hold every other written answer and
// the main answer's spellings where they held them, or earlier.
void RedundantAnswers(const Pack& pack, const Level& level, Diagnostics& d) {
  const std::vector<std::string>& written = level.spec->answers;
  const std::vector<AnswerForm>& forms = pack.matching.forms;
  const game::AnswerCompare compare = pack.matching.compare;
  const bool folded = compare == game::AnswerCompare::Folded;
  constexpr std::size_t kAnySlots = std::numeric_limits<std::size_t>::max();
  auto gives = [&](const std::vector<std::string>& answers, const std::string& text) {
    return Accepts(FillAnswerSlots(answers, forms, compare, kAnySlots).slots, text, compare);
  };
  std::vector<std::string> kept = {written.front()};
  for (std::size_t j = 1; j < written.size(); ++j) {
    if (!gives(kept, written[j])) {
      kept.push_back(written[j]);
      continue;
    }
    const std::string* of = &kept.front();
    for (const std::string& answer : kept)
      if (gives({answer}, written[j])) {
        of = &answer;
        break;
      }
    const bool foldsTheSame =
        folded && engine::FoldForCompare(written[j]) == engine::FoldForCompare(*of);
    d.Warning(level.spec->answersAt, level.Name() + " writes " + Quoted(*of) + " and " +
                                         Quoted(written[j]) + ", the same answer after " +
                                         (foldsTheSame ? "folding"
                                          : folded     ? "the pack's forms and folding"
                                                       : "the pack's forms") +
                                         "; drop " + Quoted(written[j]) + " from answers");
  }
}

}  // namespace

int PatternShows(std::string_view hint) {
  auto p = ParsePattern(hint);
  return p ? Shown(*p) : -1;
}

int HintGives(std::string_view hint, std::string_view answer) {
  if (ParsePattern(hint)) return 0;
  const std::vector<std::string> words = FoldedWords(hint);
  const std::vector<std::string> answerWords = FoldedWords(WithoutArticle(answer));
  return WordsGive(ViewsOf(words), ViewsOf(answerWords), CellsOf(answer));
}

void CheckEditorial(const Pack& pack, Diagnostics& diagnostics) {
  const Corpus corpus = CorpusOf(pack);
  RepeatedQuestions(corpus.levels, diagnostics);
  RepeatedSubjects(corpus.levels, diagnostics);
  LeftOutBy leftOutBy;
  OwnTexts own;
  std::vector<std::string_view> words, answerWords;
  for (const Level& level : corpus.levels) {
    own.cells = CellsOf(level.spec->answers.front());
    own.gives.assign(level.units.size(), 0);
    corpus.vocabulary.ViewsOf(level.answerWords, answerWords);
    for (std::size_t u = 0; u < level.units.size(); ++u)
      if (level.units[u].hint != 0) {
        corpus.vocabulary.ViewsOf(level.units[u].words, words);
        own.gives[u] = WordsGive(words, answerWords, own.cells);
      }
    OwnAnswer(corpus.vocabulary, level, own, diagnostics);
    WeakerAfterStronger(level, own, diagnostics);
    ThirdHint(level, own, diagnostics);
    AltSaysTheAnswer(level, diagnostics);
    MissingForms(pack, level, leftOutBy, diagnostics);
    RedundantAnswers(pack, level, diagnostics);
  }
  GivesAway(corpus, diagnostics);
  NoteLeftOut(pack, leftOutBy, diagnostics);
}

}  // namespace check
