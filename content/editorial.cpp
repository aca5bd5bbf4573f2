// The editorial warnings of `tovi check`. Texts are compared as folded words (FoldedWords), so
// "Halley’s Comet", "halley's comet" and "HALLEY'S COMET" are the same, and "Rome" is found
// in "the fall of Rome" but not in "Romeo".
#include "content/editorial.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <set>

namespace content {
namespace {

// A zero-based index; ThirdHint also uses it as the number of hints that come before the pattern.
constexpr std::size_t kThirdHint = 2;

std::string Quoted(std::string_view s) {
  return "\"" + std::string(s) + "\"";
}

bool IsDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string_view WithoutArticle(std::string_view answer) {
  // The first four bytes cover the longest article. An answer that is nothing but an article is
  // returned whole, so removing the article does not leave an empty text.
  std::string lower = ToLower(answer.substr(0, std::min<std::size_t>(answer.size(), 4)));
  for (std::string_view article : {"the ", "an ", "a "})
    if (lower.rfind(article, 0) == 0 && answer.size() > article.size())
      return answer.substr(article.size());
  return answer;
}

bool ContainsWords(const std::vector<std::string>& text, const std::vector<std::string>& words) {
  // An empty list of words is found nowhere, although std::search would report a match at the
  // start; otherwise an answer made of punctuation alone would seem to be in every text.
  if (words.empty() || words.size() > text.size()) return false;
  return std::search(text.begin(), text.end(), words.begin(), words.end()) != text.end();
}

// The numbers a text writes in words: "a dozen" 12, "twenty-four" 24, "three hundred" 300.
std::vector<long long> NumbersInWords(const std::vector<std::string>& words) {
  // These values add up: "twenty-four" arrives from FoldedWords as two words and gives 20 + 4.
  static const std::map<std::string, long long> small = {
      {"zero", 0},     {"one", 1},      {"two", 2},        {"three", 3},     {"four", 4},
      {"five", 5},     {"six", 6},      {"seven", 7},      {"eight", 8},     {"nine", 9},
      {"ten", 10},     {"eleven", 11},  {"twelve", 12},    {"thirteen", 13}, {"fourteen", 14},
      {"fifteen", 15}, {"sixteen", 16}, {"seventeen", 17}, {"eighteen", 18}, {"nineteen", 19},
      {"twenty", 20},  {"thirty", 30},  {"forty", 40},     {"fifty", 50},    {"sixty", 60},
      {"seventy", 70}, {"eighty", 80},  {"ninety", 90}};
  // These values multiply what came before them, and count only after a number or after "a" or
  // "an".
  static const std::map<std::string, long long> times = {
      {"dozen", 12},      {"score", 20},        {"hundred", 100},       {"gross", 144},
      {"thousand", 1000}, {"million", 1000000}, {"billion", 1000000000}};
  constexpr long long kLargest = 1000000000000;  // well within long long, times a billion
  std::vector<long long> found;
  // `total` holds the parts closed by a thousand or more, `current` the part still being read.
  // "Two thousand three hundred" sets current to 2, total to 2000, current to 3 and then 300, and
  // is stored as 2300.
  long long total = 0, current = 0;
  bool inNumber = false, pendingOne = false;  // "a" or "an" before "dozen" or "hundred"
  auto flush = [&] {
    if (inNumber) found.push_back(total + current);
    total = current = 0;
    inNumber = pendingOne = false;
  };
  for (const std::string& w : words) {
    if (auto s = small.find(w); s != small.end()) {
      current += s->second;
      inNumber = true;
      pendingOne = false;
    } else if (auto t = times.find(w); t != times.end() && (inNumber || pendingOne)) {
      // With nothing read yet the multiplier applies to one: "a dozen" is 1 * 12, while "two
      // dozen" is 2 * 12.
      long long base = current == 0 ? 1 : current;
      if (base > kLargest / t->second) {  // no number a hint means, and it would overflow
        total = current = 0;
        inNumber = pendingOne = false;
        continue;
      }
      // From a thousand on, the product moves to `total`, so that what follows is added to it.
      // Smaller multipliers stay in `current`, where a later "thousand" can still multiply them:
      // "three hundred thousand" is 300 * 1000.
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
      // The article is no number yet. If the next word is no multiplier, the flush below or the
      // next number word clears the mark.
      pendingOne = true;
    } else if (w == "and" && inNumber) {
      // Keeps the number open, so "three hundred and five" gives 305 and not 300 and 5.
      continue;
    } else if (w == "half" && !inNumber) {
      continue;
    } else {
      flush();
    }
  }
  // A number at the very end of the text has no following word to close it.
  flush();
  // "half a dozen"
  for (std::size_t i = 0; i + 2 < words.size(); ++i)
    if (words[i] == "half" && words[i + 1] == "a" && words[i + 2] == "dozen") found.push_back(6);
  return found;
}

// The number a word stands for on its own: "12", "twelve", "dozen"; nullopt for other words.
std::optional<long long> NumberWord(const std::string& w) {
  // Nine digits at most keep std::stoll in range, and also keep the products in Reckoned below
  // 10^18, which a long long holds.
  if (IsDigits(w) && w.size() < 10) return std::stoll(w);
  // NumbersInWords takes a multiplier only after a number or an article, so on its own it would
  // find nothing in "dozen" or "hundred".
  if (w == "dozen") return 12;
  if (w == "hundred") return 100;
  auto numbers = NumbersInWords({w});
  if (numbers.size() == 1) return numbers.front();
  return std::nullopt;
}

// Sums a hint does for the player: "twice nine", "six times sixty", "half of a hundred",
// "12 squared".
std::vector<long long> Reckoned(const std::vector<std::string>& words) {
  std::vector<long long> out;
  // Looking past the end gives nullopt, so the lookups below need no bounds check of their own.
  auto at = [&](std::size_t i) -> std::optional<long long> {
    return i < words.size() ? NumberWord(words[i]) : std::nullopt;
  };
  for (std::size_t i = 0; i < words.size(); ++i) {
    // Skips the small words between an operation and its number: in "half of a hundred" `next`
    // lands on "hundred", which gives 50.
    std::size_t next = i + 1;
    while (next < words.size() &&
           (words[next] == "of" || words[next] == "a" || words[next] == "an"))
      ++next;
    if (words[i] == "twice" || words[i] == "double") {
      if (auto n = at(next)) out.push_back(2 * *n);
    } else if (words[i] == "half") {
      // Half of an odd number is dropped rather than rounded, since it would match an answer the
      // hint does not give.
      if (auto n = at(next); n && *n % 2 == 0) out.push_back(*n / 2);
    } else if (auto n = at(i)) {
      // "Six times sixty" takes its second factor two words on; in "six multiplied by sixty" the
      // "by" moves it one further. Both give 360.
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
      // Bytes of the form 10xxxxxx continue a UTF-8 character, so they stay with the byte that
      // began it and a letter of several bytes is one cell. Spaces and punctuation are gone
      // already: "D-Day" has the four cells d, d, a and y.
      std::size_t start = i++;
      while (i < word.size() && (static_cast<unsigned char>(word[i]) & 0xC0) == 0x80) ++i;
      cells.push_back(word.substr(start, i - start));
    }
  }
  return cells;
}

// A letter pattern taken apart. "N _ _ / D _ _ _ _ (3 + 5 letters)" has eight cells, of which "n"
// and "d" are shown, and both its groups and its counts are 3 and 5. The cells of all groups add
// up to the number of cells.
struct Pattern {
  std::vector<std::string> cells;  // "_" or the shown character, folded
  std::vector<int> groups;         // cells per word
  std::vector<int> counts;         // the numbers in brackets
};

std::optional<Pattern> ParsePattern(std::string_view hint) {
  while (!hint.empty() && hint.back() == ' ') hint.remove_suffix(1);
  // Most hints in words leave here. A nullopt result is how the rest of this code tells an
  // ordinary hint from a pattern, so it is not an error in itself.
  if (hint.empty() || hint.back() != ')') return std::nullopt;
  // The last opening bracket is taken, so an earlier one stays part of the body.
  std::size_t open = hint.rfind('(');
  if (open == std::string_view::npos) return std::nullopt;
  std::string_view body = hint.substr(0, open), counts = hint.substr(open + 1);
  counts.remove_suffix(1);
  Pattern p;
  // "6 + 5 letters", "4 digits", "1 letter"
  std::vector<std::string> words;
  std::string word;
  // The added space closes the last word, so the loop needs no extra step after it. The body is
  // read in the same way further down.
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
  // Numbers stand at even places and "+" at odd ones: "6 + 5 letters" has 6, + and 5 before the
  // unit.
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    if (i % 2 == 1) {
      if (words[i] != "+") return std::nullopt;
    } else if (IsDigits(words[i]) && words[i].size() < 4) {
      // Three digits at most, so std::stoi cannot overflow.
      p.counts.push_back(std::stoi(words[i]));
    } else {
      return std::nullopt;
    }
  }
  if (words.size() % 2 != 0) return std::nullopt;  // a number, then " + number" pairs, the unit
  int inGroup = 0;
  std::string token;
  // Consumes one token of the body and returns false when the hint cannot be a pattern. A token of
  // punctuation alone adds no cell and is accepted.
  auto takeToken = [&]() -> bool {
    if (token.empty()) return true;
    // The slash closes a word; the group after it starts again from zero.
    if (token == "/") {
      p.groups.push_back(inGroup);
      inGroup = 0;
      token.clear();
      return true;
    }
    int cells = 0;
    // A token such as "_," is one open place, its punctuation ignored.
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
    // An ordinary word has two or more characters and ends the attempt here. This is what keeps a
    // sentence that happens to end in "(5 letters)" from passing as a pattern.
    return cells <= 1;  // one character a token: "B", "_", "D."
  };
  for (char c : std::string(body) + " ") {
    if (c == ' ') {
      if (!takeToken()) return std::nullopt;
    } else {
      token += c;
    }
  }
  // The last word has no slash after it, so its group is stored here; a pattern without any slash
  // has exactly one group.
  p.groups.push_back(inGroup);
  // With no open place there is nothing left to guess, so the hint is treated as text and compared
  // with the answer like other hints.
  if (p.cells.empty() || std::find(p.cells.begin(), p.cells.end(), "_") == p.cells.end())
    return std::nullopt;
  return p;
}

int Shown(const Pattern& p) {
  return static_cast<int>(
      std::count_if(p.cells.begin(), p.cells.end(), [](const std::string& c) { return c != "_"; }));
}

bool Fits(const Pattern& p, std::string_view answer) {
  // Both sides are folded in the same way, so a shown "É" fits a plain "e" in the answer, and the
  // word breaks play no part.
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
  // A single number may count the whole answer over several words: "(8 letters)" is accepted for
  // groups of 3 and 5. Several numbers must match the groups one by one.
  return p.counts.size() == 1 || p.counts == p.groups;
}

// One text of a level that the rules read. The name is more than wording for the warnings: the
// rules test it against "question" to tell the question from a hint.
struct Unit {
  std::string name;  // "question", "hint 2"
  const std::string* text;
  Position where;
  std::vector<std::string> words;
};

// A level prepared for comparison, with its texts folded once. It points into the pack and must
// not outlive it. CheckEditorial puts the question first in `units`, and the rules rely on that
// when they take units.front(); hint numbers must come from a unit's name, because patterns are
// skipped.
struct Level {
  const AuthoredCategory* category;
  std::size_t number;  // from 1
  const AuthoredLevel* spec;
  std::vector<Unit> units;  // the question and the hints in words (not the pattern)
  std::vector<std::string> answerWords;
  std::string Name() const {
    return "level " + std::to_string(number) + " of " + Quoted(category->title);
  }
};

std::string Place(const Position& p) {
  return p.file + ":" + std::to_string(p.line);
}

// Words that say what kind of question it is rather than what it is about.
bool IsCommonWord(const std::string& w) {
  static const std::set<std::string> common = {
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
  // Words of one or two bytes tell nothing about the subject either, which spares the list entries
  // such as "of" and "in".
  return w.size() < 3 || common.count(w) > 0;
}

// Each word once, so a question that repeats a word still counts as one question in the tallies of
// GivesAway.
std::set<std::string> Bag(const std::vector<std::string>& words) {
  return {words.begin(), words.end()};
}

void RepeatedQuestions(const std::vector<Level>& levels, Diagnostics& d) {
  std::map<std::string, const Level*> seen;
  for (const Level& level : levels) {
    std::string key;
    // Folded words contain no spaces, so the space after each keeps different word lists from
    // giving the same key.
    for (auto& w : level.units.front().words) key += w + " ";
    if (key.empty()) continue;
    // An existing entry is left as it is, so a third copy of a question is also reported against
    // the first.
    auto [at, fresh] = seen.emplace(key, &level);
    if (!fresh)
      d.Warning(level.spec->questionAt,
                "the question of " + level.Name() + " is the question of " + at->second->Name() +
                    " (" + Place(at->second->spec->questionAt) +
                    "); a pack asks each question once, so write a new level here");
  }
}

// A word of the text made from a one-word answer: "cellist" for "Cello", "Italian" for "Italy",
// "pianist" for "Piano": longer than the answer and the same but for its last letter at most.
const std::string* Kin(const std::vector<std::string>& text,
                       const std::vector<std::string>& answer) {
  // At five bytes, four are still compared after the last is dropped. For "cello" that is "cell",
  // which "cellist" begins with and is longer than.
  if (answer.size() != 1 || answer[0].size() < 5 || IsDigits(answer[0])) return nullptr;
  const std::string& a = answer[0];
  for (const std::string& w : text)
    if (w.size() > a.size() && w.compare(0, a.size() - 1, a, 0, a.size() - 1) == 0) return &w;
  return nullptr;
}

void OwnAnswer(const Level& level, Diagnostics& d) {
  const std::string& main = level.spec->answers.front();
  for (const Unit& unit : level.units) {
    // The question must hold the answer as whole words. A hint is measured by HintGives, which
    // also understands sums and first letters; reaching the answer's full number of cells means it
    // gives everything away.
    bool gives = unit.name == "question"
                     ? ContainsWords(unit.words, level.answerWords)
                     : HintGives(*unit.text, main) >= static_cast<int>(CellsOf(main).size());
    // A question can also say a numeric answer in words, as "twenty-four" for 24. For hints
    // HintGives has looked at this already. The length limit keeps std::stoll in range.
    if (unit.name == "question" && !gives && IsDigits(main) && main.size() < 10) {
      auto numbers = NumbersInWords(unit.words);
      gives = std::find(numbers.begin(), numbers.end(), std::stoll(main)) != numbers.end();
    }
    if (gives) {
      d.Warning(unit.where, "the " + unit.name + " of " + level.Name() + " says its answer " +
                                Quoted(main) + "; reword it so the player still has to know it");
      // One warning a text is enough: a text that says the answer is not also searched for words
      // made from it.
      continue;
    }
    if (const std::string* word = Kin(unit.words, level.answerWords))
      d.Warning(unit.where, "the " + unit.name + " of " + level.Name() + " says " + Quoted(*word) +
                                ", a word made from its answer " + Quoted(main) +
                                "; reword it so the player still has to know it");
  }
}

// A level gives another away when one of its texts names the other's answer, or it has the
// same answer, and it is about what the other asks: it shares a word of the other's question
// that few questions of the pack use (so "Asia" in "It is in South-East Asia" does not give
// away "the largest continent", but "Its capital is Lima" gives away "the capital of Peru").
void GivesAway(const std::vector<Level>& levels, Diagnostics& d) {
  constexpr int kRareWord = 6;  // a word of at most this many questions tells what one is about
  std::map<std::string, int> questionsWith;
  for (const Level& level : levels)
    for (const std::string& w : Bag(level.units.front().words)) ++questionsWith[w];
  // For each level, `about` holds the rare words of its question, which stand for its subject, and
  // `bags` holds all words of its question, its worded hints and its main answer.
  std::vector<std::set<std::string>> about(levels.size()), bags(levels.size());
  for (std::size_t i = 0; i < levels.size(); ++i) {
    for (const std::string& w : Bag(levels[i].units.front().words))
      if (!IsCommonWord(w) && questionsWith[w] <= kRareWord) about[i].insert(w);
    for (const Unit& unit : levels[i].units) bags[i].insert(unit.words.begin(), unit.words.end());
    bags[i].insert(levels[i].answerWords.begin(), levels[i].answerWords.end());
  }
  // Which levels use a word anywhere, and which texts hold it: the pairs worth comparing.
  std::map<std::string, std::vector<std::size_t>> levelsWith;
  // Each text is listed once under each of its words, so `named` can count texts without counting
  // one twice.
  std::map<std::string, std::vector<const Unit*>> unitsWith;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    for (const std::string& w : bags[i]) levelsWith[w].push_back(i);
    for (const Unit& unit : levels[i].units)
      for (const std::string& w : Bag(unit.words)) unitsWith[w].push_back(&unit);
  }
  // An answer that the pack's texts name all the time ("the Sun" of "the third planet from the
  // Sun") is part of the pack's vocabulary: naming it gives nothing away.
  constexpr int kEverywhere = 8;
  // Counts the texts of other levels that contain the whole answer. The index on the answer's
  // first word narrows the search, and the level's own texts are taken off again. Needs a
  // non-empty answer.
  auto named = [&](const Level& level) {
    int n = 0;
    auto texts = unitsWith.find(level.answerWords.front());
    if (texts != unitsWith.end())
      for (const Unit* unit : texts->second)
        if (ContainsWords(unit->words, level.answerWords)) ++n;
    for (const Unit& own : level.units)
      if (ContainsWords(own.words, level.answerWords)) --n;
    return n;
  };
  std::set<std::pair<const Unit*, const Level*>> told;
  for (std::size_t a = 0; a < levels.size(); ++a) {
    const Level& asked = levels[a];
    // Must come before the call of `named`, which reads the first answer word. A level whose
    // question has no rare word has no subject to share, so nothing can give it away by this rule.
    if (asked.answerWords.empty() || about[a].empty()) continue;
    const bool vocabulary = named(asked) > kEverywhere;
    const std::string& answer = asked.spec->answers.front();
    // Only levels that use one of the subject words can pass the test for a shared word, so the
    // others are not compared at all. The level itself is among the candidates and is skipped in
    // the loop.
    std::set<std::size_t> candidates;
    for (const std::string& w : about[a])
      if (auto it = levelsWith.find(w); it != levelsWith.end())
        candidates.insert(it->second.begin(), it->second.end());
    for (std::size_t b : candidates) {
      if (a == b) continue;
      const Level& other = levels[b];
      // Identical questions are reported by RepeatedQuestions; without this test each such pair
      // would be told again here.
      if (other.units.front().words == asked.units.front().words) continue;  // asked twice
      std::string shared;
      // Words of the answer itself do not count as a shared subject; otherwise naming the answer
      // would be enough to pass as being about the question. Of several shared words the last in
      // sorted order is kept, for the message.
      for (const std::string& w : about[a])
        if (bags[b].count(w) && !ContainsWords(asked.answerWords, {w})) shared = w;
      if (shared.empty()) continue;
      const bool sameAnswer = other.answerWords == asked.answerWords;
      for (const Unit& unit : other.units) {
        // A vocabulary answer may be named freely, but that does not excuse a level with the same
        // answer: its texts are still reported when they contain the shared word.
        bool names = !vocabulary && ContainsWords(unit.words, asked.answerWords);
        bool about_ = sameAnswer && ContainsWords(unit.words, {shared});
        if (!(names || about_) || !told.insert({&unit, &asked}).second) continue;
        // Tested first because two questions with one subject and one answer are a repeated level,
        // which calls for a new level and not for rewording a hint.
        if (sameAnswer && unit.name == "question")
          d.Warning(unit.where, "the question of " + other.Name() + " asks what " + asked.Name() +
                                    " asks (" + Place(asked.spec->questionAt) +
                                    "): both are about " + Quoted(shared) + " and answer " +
                                    Quoted(answer) + "; write a new level here");
        else if (names)
          d.Warning(unit.where, "the " + unit.name + " of " + other.Name() + " names " +
                                    Quoted(answer) + ", the answer of " + asked.Name() + " (" +
                                    Place(asked.spec->questionAt) + "), which asks about " +
                                    Quoted(shared) + "; reword one of them");
        else
          d.Warning(unit.where, "the " + unit.name + " of " + other.Name() + " tells " +
                                    Quoted(shared) + ", which " + asked.Name() + " asks about (" +
                                    Place(asked.spec->questionAt) + "), and both answer " +
                                    Quoted(answer) + "; reword one of them");
      }
    }
  }
}

void ThirdHint(const Level& level, Diagnostics& d) {
  const AuthoredLevel& spec = *level.spec;
  // Texts and positions are read at the same index, so both lists must reach the third hint. A
  // level with fewer hints gets no warning from this rule.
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
    // Without a pattern there are no cells or counts for the checks below.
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
                         " places, the answer " + std::to_string(CellsOf(main).size()) +
                         " letters and digits, or a shown letter differs; no accepted answer "
                         "fits it either");
    // Counts and strength mean little for a pattern that spells another answer, so one warning is
    // enough.
    return;
  }
  // "N _ _ D _ _ _ _ (3 + 5 letters)" has one group of 8 against two counts. CountsAgree would
  // reject it too, but its message would blame the numbers when the slash is what is missing.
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
    // For the answer 1969, "the 1960s" gives 3 digits while "1 9 _ _" shows 2, so the pattern
    // would be weaker than the hint before it and a warning follows. Equal strength passes. An
    // earlier hint that is itself a pattern counts as 0.
    const int gives = HintGives(spec.hints[k], main);
    // A hint that gives the whole answer is told by the rule for the level's own texts.
    if (gives > shows && gives < static_cast<int>(CellsOf(main).size()))
      d.Warning(where, "hint 3 of " + level.Name() + " shows " + std::to_string(shows) +
                           " character(s) of the answer, but hint " + std::to_string(k + 1) +
                           " already gives " + std::to_string(gives) +
                           "; each hint must be stronger than the one before, so show more "
                           "here or less there");
  }
}

void MissingForms(const Pack& pack, const Level& level,
                  std::map<AnswerForm, std::vector<std::string>>& leftOutBy, Diagnostics& d) {
  const AuthoredLevel& spec = *level.spec;
  const AnswerSlots slots = SlotsOf(pack, spec);
  auto accepted = [&](const std::string& text) {
    return std::find(slots.slots.begin(), slots.slots.end(), text) != slots.slots.end();
  };
  auto leftOut = [&](const std::string& text) {
    return std::any_of(slots.leftOut.begin(), slots.leftOut.end(),
                       [&](const LeftOut& l) { return l.answer == text; });
  };
  // Looked for whatever forms the pack asks for, so a pack that leaves one out learns which
  // spellings it refuses. All capitals and the trailing space are not demanded.
  const AnswerForm required[] = {AnswerForm::LowerCase, AnswerForm::Capitalised,
                                 AnswerForm::NoLeadingArticle, AnswerForm::OtherApostrophe,
                                 AnswerForm::WithoutDiacritics};
  // Two lists, because the remedies differ: a missing spelling must be added, while a crowded one
  // was derived but needs a slot freed.
  std::string missing, crowded;
  std::set<std::string> told;
  for (const std::string& answer : spec.answers) {
    for (AnswerForm form : required) {
      for (const std::string& derived : Derive(form, answer)) {
        // The insertion comes last, so `told` holds only spellings that are really reported, each
        // under the first form that produced it.
        if (derived.empty() || accepted(derived) || !told.insert(derived).second) continue;
        std::string& list = leftOut(derived) ? crowded : missing;
        list +=
            (list.empty() ? "" : ", ") + Quoted(derived) + " (" + std::string(NameOf(form)) + ")";
      }
    }
  }
  if (!missing.empty())
    d.Warning(spec.answersAt, level.Name() + " does not accept " + missing +
                                  "; add them to answers, or the forms to [matching] forms");
  if (!crowded.empty())
    d.Warning(spec.answersAt, level.Name() + " has no free answer slot for " + crowded +
                                  "; drop written answers that a form derives anyway");
  std::set<AnswerForm> rest;
  for (const LeftOut& l : slots.leftOut)
    if (!told.count(l.answer)) rest.insert(l.form);
  for (AnswerForm form : rest) leftOutBy[form].push_back(level.Name());
}

// Forms that found no free slot once every required spelling is in: one note a form, at the
// forms list, so a long list of forms in a full pack does not bury the warnings.
void NoteLeftOut(const Pack& pack, const std::map<AnswerForm, std::vector<std::string>>& leftOutBy,
                 Diagnostics& d) {
  // With five levels the note names three and ends in "and 2 more".
  constexpr std::size_t kNamed = 3;
  for (const auto& [form, levels] : leftOutBy) {
    std::string named;
    for (std::size_t i = 0; i < levels.size() && i < kNamed; ++i)
      named += (i ? ", " : "") + levels[i];
    if (levels.size() > kNamed) named += " and " + std::to_string(levels.size() - kNamed) + " more";
    d.Note(pack.matching.where, "the form " + Quoted(NameOf(form)) +
                                    " did not fit all its spellings into the sixteen answer "
                                    "slots of " +
                                    std::to_string(levels.size()) + " level(s): " + named);
  }
}

}  // namespace

int PatternShows(std::string_view hint) {
  auto p = ParsePattern(hint);
  // The -1 sets a hint that is no pattern apart from a pattern that shows nothing, which gives 0.
  return p ? Shown(*p) : -1;
}

int HintGives(std::string_view hint, std::string_view answer) {
  // What a pattern reveals is counted by Shown instead, so here it gives nothing.
  if (ParsePattern(hint)) return 0;
  const std::vector<std::string> words = FoldedWords(hint);
  const std::vector<std::string> answerWords = FoldedWords(WithoutArticle(answer));
  // Counts the article too, although the search below leaves it out. Callers compare the result
  // with the size of CellsOf for the same answer, so both must count alike for "gives everything"
  // to be recognised.
  const int all = static_cast<int>(CellsOf(answer).size());
  if (ContainsWords(words, answerWords)) return all;
  // Stays empty for an answer of several words, which switches off the number rules below, as
  // IsDigits is false for an empty text.
  const std::string plain = answerWords.size() == 1 ? answerWords[0] : std::string();
  if (IsDigits(plain) && plain.size() < 10) {
    auto numbers = NumbersInWords(words);
    // Sums count as saying the number: "twice nine" gives away 18 completely.
    auto sums = Reckoned(words);
    numbers.insert(numbers.end(), sums.begin(), sums.end());
    if (std::find(numbers.begin(), numbers.end(), std::stoll(plain)) != numbers.end()) return all;
  }
  // The strongest single clue counts; clues are not added up, since two of them may reveal the
  // same characters.
  int gives = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (IsDigits(plain)) {
      // "the 1960s": 196 of a year 1969
      if (w.size() >= 3 && w.back() == 's' && IsDigits(w.substr(0, w.size() - 1))) {
        std::string decade = w.substr(0, w.size() - 1);
        // The decade must be as long as the answer and end in 0. For "1960s" and 1969, "1960"
        // loses its last digit and "196" begins the answer, so the hint gives 3.
        if (decade.size() == plain.size() && decade.back() == '0') {
          decade.pop_back();
          if (plain.rfind(decade, 0) == 0) gives = std::max(gives, static_cast<int>(decade.size()));
        }
      }
      // "the 15th century": 14 of a year 1492
      if (i + 1 < words.size() && words[i + 1] == "century" && w.size() >= 3) {
        // "15th" splits into "15" and "th"; the length test above leaves at least one character
        // before the suffix.
        std::string digits = w.substr(0, w.size() - 2), suffix = w.substr(w.size() - 2);
        if (IsDigits(digits) && digits.size() <= 3 &&
            (suffix == "st" || suffix == "nd" || suffix == "rd" || suffix == "th")) {
          // The century's number less one begins its years: 15 gives "14", which 1492 starts with,
          // so the hint gives 2. The first century yields "0", which no year is written with, and
          // is passed over.
          std::string lead = std::to_string(std::stoi(digits) - 1);
          if (lead != "0" && plain.size() == lead.size() + 2 && plain.rfind(lead, 0) == 0)
            gives = std::max(gives, static_cast<int>(lead.size()));
        }
      }
    }
    // "It starts with T", "begins with the letters Ka"
    if ((w == "starts" || w == "begins" || w == "start" || w == "begin") && i + 2 < words.size() &&
        words[i + 1] == "with") {
      std::size_t k = i + 2;
      // Steps over filler up to the letters themselves. The last word is not skipped, so in "it
      // starts with a" the "a" is read as the letter.
      while (k + 1 < words.size() && (words[k] == "the" || words[k] == "letter" ||
                                      words[k] == "letters" || words[k] == "a"))
        ++k;
      std::vector<std::string> start = CellsOf(words[k]);
      std::vector<std::string> cells = CellsOf(answer);
      // The size test keeps std::equal inside `cells`, and leaves a hint that spells out the whole
      // answer to the word search above.
      if (start.size() < cells.size() && std::equal(start.begin(), start.end(), cells.begin()))
        gives = std::max(gives, static_cast<int>(start.size()));
    }
  }
  return gives;
}

// Folds the whole pack into `levels` first, then runs the rules over it. The rules for a single
// level run level by level; repeated questions and answers given away need all levels at once, and
// the notes on forms need the totals of MissingForms, so they come last.
void CheckEditorial(const Pack& pack, Diagnostics& diagnostics) {
  std::vector<Level> levels;
  for (const AuthoredCategory& category : pack.categories) {
    for (std::size_t i = 0; i < category.levels.size(); ++i) {
      const AuthoredLevel& spec = category.levels[i];
      // Every rule reads the first answer without a check of its own, so a level without answers
      // must not get into `levels`.
      if (spec.answers.empty()) continue;
      Level level{&category, i + 1, &spec, {}, FoldedWords(WithoutArticle(spec.answers.front()))};
      // The question goes in first and without condition, which makes units.front() valid for
      // every level.
      level.units.push_back(
          {"question", &spec.question, spec.questionAt, FoldedWords(spec.question)});
      // Patterns are left out, since their single letters would count as words; ThirdHint reads
      // them from the pack itself. The name keeps the hint's own number, even when an earlier hint
      // was skipped.
      for (std::size_t k = 0; k < spec.hints.size() && k < spec.hintsAt.size(); ++k)
        if (!ParsePattern(spec.hints[k]))
          level.units.push_back({"hint " + std::to_string(k + 1), &spec.hints[k], spec.hintsAt[k],
                                 FoldedWords(spec.hints[k])});
      levels.push_back(std::move(level));
    }
  }
  // Runs once `levels` is complete: the rules keep pointers to its elements, which further growth
  // could invalidate.
  RepeatedQuestions(levels, diagnostics);
  std::map<AnswerForm, std::vector<std::string>> leftOutBy;
  for (const Level& level : levels) {
    OwnAnswer(level, diagnostics);
    ThirdHint(level, diagnostics);
    MissingForms(pack, level, leftOutBy, diagnostics);
  }
  GivesAway(levels, diagnostics);
  NoteLeftOut(pack, leftOutBy, diagnostics);
}

}  // namespace content
