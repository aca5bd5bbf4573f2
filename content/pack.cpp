/*
 * Reads a level pack into a Pack: levels.toml goes through LevelsReader into the settings and
 * categories, and the JSON files are either parsed at once or kept as text that Pack::File parses
 * when first asked. Mistakes go to the diagnostics and reading carries on where it can, so
 * ReadPack hands back a pack even after errors and its caller must look at the diagnostics. Order
 * matters inside: the matching rules come before the levels whose answers they judge, and the
 * categories a pack leaves out are added after its own. When asked for, a fingerprint is taken of
 * the texts as they are read.
 */
#include "content/pack.h"

#include "engine/sha256.h"

#include <toml++/toml.h>
#include <algorithm>
#include <cctype>
#include <optional>
#include <set>

#include "content/countries.h"
#include "content/embedded_pack.h"
#include "content/game_content.h"
#include "content/pack_assets.h"
#include "content/toml_nesting.h"
#include "engine/assets.h"
#include "engine/unicode.h"
#include "game/state/categories.h"

namespace content {
namespace {

constexpr const char* kLevelsFile = "levels.toml";
// Bounds both the answers one level may write and the slots SlotsOf fills from them.
constexpr std::size_t kAnswerSlots = 16;
constexpr std::size_t kHints = 3;

Position At(const toml::node& node) {
  const auto& where = node.source();
  // toml++ leaves the path empty on nodes that came from no named source; the message then still
  // names a file.
  return {where.path ? *where.path : std::string(kLevelsFile), static_cast<int>(where.begin.line),
          static_cast<int>(where.begin.column)};
}

// The place of the key itself, not of its value, for messages about a key that should not be
// there.
Position AtKey(const toml::key& key) {
  const auto& where = key.source();
  return {where.path ? *where.path : std::string(kLevelsFile), static_cast<int>(where.begin.line),
          static_cast<int>(where.begin.column)};
}

std::string Quoted(std::string_view s) {
  return "\"" + std::string(s) + "\"";
}

// Walks the parsed TOML tree and fills the pack. Its small readers report a missing or mistyped
// value and return nothing, so that one run can show many mistakes instead of stopping at the
// first.
class LevelsReader {
 public:
  // `builtIn`: the built-in pack's [pack] and [prices], for what a pack of one's own leaves out;
  // nullptr when nothing may be left out.
  LevelsReader(Pack& pack, Diagnostics& diagnostics, const PackConfig* builtIn = nullptr)
      : pack_(pack), d_(diagnostics), builtIn_(builtIn) {
    // Starting from the built-in settings, the readers below overwrite just the keys that the pack
    // writes.
    if (builtIn_) pack_.config = *builtIn_;
  }

  // Each category's tables are emptied once read: a full pack's tree and the levels read from it
  // would otherwise be held at once.
  void Read(toml::table& root) {
    Keys(root, "the top level", {"pack", "prices", "matching", "category"});
    // Without built-in settings to fall back on, Table is called even for a missing table, because
    // it is Table that reports the absence.
    if (!builtIn_ || root.get("pack"))
      if (auto* table = Table(root, "pack", "the top level")) ReadConfig(*table);
    if (!builtIn_ || root.get("prices"))
      if (auto* table = Table(root, "prices", "the top level")) ReadPrices(*table);
    // Optional for any pack. It must be read before the categories, because ReadLevel looks at the
    // compare mode to judge each answer.
    if (root.get("matching")) {
      if (auto* table = Table(root, "matching", "the top level")) ReadMatching(*table);
    }
    toml::node* categories = root.get("category");
    if (!categories) {
      d_.Error({kLevelsFile, 1, 1}, "no categories; add [[category]] tables");
      return;
    }
    toml::array* list = categories->as_array();
    // The loop below uses as_table() on each entry without a test, which holds only because of
    // this check.
    if (!list || !list->is_array_of_tables()) {
      d_.Error(At(*categories), "\"category\" must be an array of tables; write [[category]]");
      return;
    }
    for (toml::node& entry : *list) {
      ReadCategory(*entry.as_table());
      entry.as_table()->clear();
    }
  }

 private:
  void Keys(const toml::table& table, std::string_view where,
            std::initializer_list<std::string_view> allowed) {
    // An unknown key is reported but does not stop the reading. Without this, a misspelt optional
    // key, such as "hint" for "hints", would pass without a word and its value would be lost.
    for (auto&& [key, value] : table) {
      if (std::find(allowed.begin(), allowed.end(), key.str()) != allowed.end()) continue;
      std::string expected;
      for (auto name : allowed) expected += (expected.empty() ? "" : ", ") + std::string(name);
      d_.Error(AtKey(key), "unknown key " + Quoted(key.str()) + " in " + std::string(where) +
                               "; expected one of " + expected);
    }
  }

  const toml::table* Table(const toml::table& parent, std::string_view key,
                           std::string_view where) {
    const toml::node* node = parent.get(key);
    if (!node) {
      // A missing table has no place of its own, so the message points at the top of the file.
      d_.Error({kLevelsFile, 1, 1}, "missing [" + std::string(key) + "] in " + std::string(where));
      return nullptr;
    }
    if (!node->is_table()) {
      d_.Error(At(*node), Quoted(key) + " must be a table; write [" + std::string(key) + "]");
      return nullptr;
    }
    return node->as_table();
  }

  std::optional<std::string> Text(const toml::table& table, std::string_view key,
                                  const Position& owner, bool required = true) {
    const toml::node* node = table.get(key);
    if (!node) {
      // Only absence is excused for an optional key: a value of the wrong type is an error either
      // way. An empty string counts as present, and callers that mind it test for it themselves.
      if (required)
        d_.Error(owner, "missing " + Quoted(key) + "; add " + std::string(key) + " = \"...\"");
      return std::nullopt;
    }
    if (!node->is_string()) {
      d_.Error(At(*node), Quoted(key) + " must be a string");
      return std::nullopt;
    }
    return node->as_string()->get();
  }

  std::optional<std::int32_t> Int(const toml::table& table, std::string_view key,
                                  const Position& owner, bool required = true) {
    const toml::node* node = table.get(key);
    if (!node) {
      if (required)
        d_.Error(owner, "missing " + Quoted(key) + "; add " + std::string(key) + " = 123");
      return std::nullopt;
    }
    // TOML integers have 64 bits, so the range is tested before the cast: 3000000000 is refused
    // rather than wrapped to a negative number.
    if (!node->is_integer() || node->as_integer()->get() < INT32_MIN ||
        node->as_integer()->get() > INT32_MAX) {
      d_.Error(At(*node), Quoted(key) + " must be a 32-bit integer");
      return std::nullopt;
    }
    return static_cast<std::int32_t>(node->as_integer()->get());
  }

  // The result can differ from what the caller hoped for: entries past `most` are reported but
  // still returned, and entries that are not strings are left out, which shifts those after them.
  // Callers that index into a fixed space must keep their own bound.
  std::vector<std::string> Strings(const toml::table& table, std::string_view key,
                                   const Position& owner, std::size_t most, bool required) {
    std::vector<std::string> out;
    const toml::node* node = table.get(key);
    if (!node) {
      if (required)
        d_.Error(owner, "missing " + Quoted(key) + "; add " + std::string(key) + " = [\"...\"]");
      return out;
    }
    const toml::array* list = node->as_array();
    if (!list) {
      d_.Error(At(*node), Quoted(key) + " must be an array of strings");
      return out;
    }
    out.reserve(list->size());  // a full pack holds thousands of these lists: no spare room
    if (list->size() > most)
      d_.Error(At(*node), Quoted(key) + " has " + std::to_string(list->size()) +
                              " entries; at most " + std::to_string(most) + " fit");
    for (const toml::node& item : *list) {
      if (!item.is_string()) {
        d_.Error(At(item), "every entry of " + Quoted(key) + " must be a string");
        continue;
      }
      out.push_back(item.as_string()->get());
    }
    return out;
  }

  void ReadConfig(const toml::table& table) {
    Position owner = At(table);
    Keys(table, "[pack]", {"name", "ad_unit_id", "sibling_apps"});
    auto& c = pack_.config;
    // A pack with built-in settings behind it may leave out any of these keys and keeps the
    // built-in value.
    const bool required = !builtIn_;
    if (auto v = Text(table, "name", owner, required)) c.name = *v;
    if (auto v = Text(table, "ad_unit_id", owner, required)) {
      c.adUnitId = *v;
      if (v->empty()) d_.Error(At(*table.get("ad_unit_id")), "\"ad_unit_id\" is empty");
    }
    // Returns before Strings, whose empty result would otherwise look like a list of the wrong
    // length.
    if (!table.get("sibling_apps") && !required) return;
    auto apps = Strings(table, "sibling_apps", owner, 3, true);
    if (table.get("sibling_apps") && apps.size() != 3)
      d_.Error(At(*table.get("sibling_apps")), "\"sibling_apps\" needs exactly three addresses");
    // The second bound is needed because Strings returns surplus entries too.
    for (std::size_t i = 0; i < apps.size() && i < 3; ++i) {
      c.siblingApps[i] = apps[i];
      // Searching backwards from position 0 can match only at the very start, so this is a prefix
      // test.
      if (apps[i].rfind("https://", 0) != 0)
        d_.Error(At(*table.get("sibling_apps")),
                 "sibling app address " + Quoted(apps[i]) + " must start with https://");
    }
  }

  void ReadPrices(const toml::table& table) {
    Position owner = At(table);
    Keys(table, "[prices]", {"hint_item", "hint_item_sell", "hint_bar_unlock"});
    auto& c = pack_.config;
    // Pairs each key with the field it sets, so the three prices share one loop and one set of
    // checks. Zero is accepted.
    struct Price {
      const char* key;
      std::int32_t* into;
    } prices[] = {{"hint_item", &c.hintItemPrice},
                  {"hint_item_sell", &c.hintItemSellPrice},
                  {"hint_bar_unlock", &c.hintBarUnlockPrice}};
    for (auto& p : prices) {
      auto v = Int(table, p.key, owner, !builtIn_);
      if (!v) continue;
      if (*v < 0) d_.Error(At(*table.get(p.key)), Quoted(p.key) + " must not be negative");
      *p.into = *v;
    }
  }

  void ReadMatching(const toml::table& table) {
    Keys(table, "[matching]", {"forms", "compare"});
    // When the key is absent, or says "exact", the compare mode keeps the value it had before.
    if (auto compare = Text(table, "compare", At(table), false)) {
      if (*compare == "folded")
        pack_.matching.compare = game::AnswerCompare::Folded;
      else if (*compare != "exact")
        d_.Error(At(*table.get("compare")), "unknown answer compare " + Quoted(*compare) +
                                                "; expected \"exact\" or \"folded\"");
    }
    const toml::node* node = table.get("forms");
    if (!node) return;
    pack_.matching.where = At(*node);
    std::string expected;
    for (auto name : AnswerFormNames()) expected += (expected.empty() ? "" : ", ") + Quoted(name);
    // No correct list can be longer than the names there are, since a repeated form is refused
    // below.
    for (const std::string& name :
         Strings(table, "forms", At(table), AnswerFormNames().size(), false)) {
      auto form = AnswerFormNamed(name);
      if (!form) {
        d_.Error(At(*node),
                 "unknown answer form " + Quoted(name) + "; expected one of " + expected);
      } else if (std::find(pack_.matching.forms.begin(), pack_.matching.forms.end(), *form) !=
                 pack_.matching.forms.end()) {
        d_.Error(At(*node), "answer form " + Quoted(name) + " is listed twice");
      } else {
        // Kept in the order written, which is the order SlotsOf passes on.
        pack_.matching.forms.push_back(*form);
      }
    }
  }

  // Reads one category. Trouble with the prefix drops the whole category, because its page count
  // and code depend on it; later mistakes are reported and the category is still added, so its
  // levels get checked too.
  void ReadCategory(const toml::table& table) {
    Position owner = At(table);
    Keys(table, "a [[category]]", {"prefix", "code", "title", "level"});
    AuthoredCategory category;
    category.where = owner;
    auto prefix = Text(table, "prefix", owner);
    if (!prefix) return;
    category.prefix = *prefix;
    const game::Category* known = nullptr;
    // Rows with an empty prefix are passed over, so that prefix = "" cannot match one of them.
    for (const auto& row : game::kCategories)
      if (!row.prefix.empty() && row.prefix == *prefix) known = &row;
    if (!known) {
      std::string expected;
      for (const auto& row : game::kCategories)
        if (!row.prefix.empty()) expected += (expected.empty() ? "" : ", ") + Quoted(row.prefix);
      d_.Error(At(*table.get("prefix")),
               "unknown page prefix " + Quoted(*prefix) + "; expected one of " + expected);
      return;
    }
    // Works because each accepted category is already in the pack when the next one is read.
    if (pack_.CategoryByPrefix(*prefix)) {
      d_.Error(At(*table.get("prefix")), "category " + Quoted(*prefix) + " is defined twice");
      return;
    }
    category.code = Int(table, "code", owner, false);
    // A code of 0 in the game's table means that the category has none. If the table says 7,
    // leaving the code out and writing 8 are both errors; if it says 0, writing any code is one.
    if (known->code == 0 && category.code)
      d_.Error(At(*table.get("code")),
               "category " + Quoted(*prefix) + " has no code in this game; remove the code line");
    if (known->code != 0 && !category.code)
      d_.Error(owner,
               "category " + Quoted(*prefix) + " needs code = " + std::to_string(known->code));
    if (known->code != 0 && category.code && *category.code != known->code)
      d_.Error(At(*table.get("code")), "category " + Quoted(*prefix) + " has code " +
                                           std::to_string(known->code) + ", not " +
                                           std::to_string(*category.code));
    if (auto title = Text(table, "title", owner)) category.title = *title;
    if (const toml::node* levels = table.get("level")) {
      const toml::array* list = levels->as_array();
      if (!list || !list->is_array_of_tables()) {
        d_.Error(At(*levels), "\"level\" must be an array of tables; write [[category.level]]");
      } else {
        // The category is not in the pack yet, but its prefix has been checked, which is all that
        // the page count needs.
        const std::size_t fit = LevelsThatFit(category);
        // Takes no room for levels that the loop would turn away.
        category.levels.reserve(std::min(list->size(), fit));
        for (const toml::node& entry : *list) {
          // With 3 pages, 60 levels fit and the error stands at the 61st. The size can serve as
          // the counter because ReadLevel adds exactly one level per call, even for one with
          // mistakes.
          if (category.levels.size() == fit) {
            d_.Error(At(entry), "category " + Quoted(*prefix) + " has " +
                                    std::to_string(list->size()) + " levels; its " +
                                    std::to_string(PageCountOf(category)) + " pages hold " +
                                    std::to_string(fit) + ", so this level and those after it " +
                                    "could never be played");
            break;
          }
          ReadLevel(*entry.as_table(), category);
        }
      }
    }
    pack_.categories.push_back(std::move(category));
  }

  void ReadLevel(const toml::table& table, AuthoredCategory& category) {
    Position owner = At(table);
    // The level's number comes from how many were added before it, so levels must be read in file
    // order. The title is used when there is one, otherwise the prefix.
    std::string which = "level " + std::to_string(category.levels.size() + 1) + " of " +
                        Quoted(category.title.empty() ? category.prefix : category.title);
    Keys(table, which, {"question", "answers", "hints", "picture", "flag", "alt"});
    AuthoredLevel level;
    level.where = owner;
    if (auto q = Text(table, "question", owner)) {
      level.question = *q;
      level.questionAt = At(*table.get("question"));
      if (q->empty()) d_.Error(At(*table.get("question")), which + " has an empty question");
    }
    // Not marked as required, because the test below covers a missing list and an empty one with
    // the same message.
    level.answers = Strings(table, "answers", owner, kAnswerSlots, false);
    if (level.answers.empty()) {
      d_.Error(owner, which + " has no accepted answer; add answers = [\"...\"]");
    } else {
      // Repeats are found by exact text, so "Paris" and "paris" count as two. A repeat is only a
      // warning and stays in the list.
      std::set<std::string> seen;
      const bool folded = pack_.matching.compare == game::AnswerCompare::Folded;
      for (auto& a : level.answers) {
        if (a.empty())
          d_.Error(At(*table.get("answers")), which + " has an empty answer");
        else if (folded && engine::FoldForCompare(a).empty())
          d_.Error(At(*table.get("answers")),
                   which + " has the answer " + Quoted(a) +
                       ", which the folded compare reads as nothing (spaces and marks only), "
                       "so no typing could match it; write letters or digits");
        if (!seen.insert(a).second)
          d_.Warning(At(*table.get("answers")), which + " lists " + Quoted(a) + " twice");
      }
      // The key surely exists here, since the answers came from it.
      level.answersAt = At(*table.get("answers"));
    }
    level.hints = Strings(table, "hints", owner, kHints, false);
    if (const toml::array* hints = table.get("hints") ? table.get("hints")->as_array() : nullptr) {
      level.hintsAt.reserve(hints->size());
      // Skips the entries that are not strings, as Strings does, so that hintsAt[i] is the place
      // of hints[i].
      for (const toml::node& hint : *hints)
        if (hint.is_string()) level.hintsAt.push_back(At(hint));
    }
    ReadPicture(table, level, which);
    category.levels.push_back(std::move(level));
  }

  // The picture's name is checked here; whether its file is in the pack, once the pack is read.
  // A flag is the program's own picture of a country, named by the country's code.
  void ReadPicture(const toml::table& table, AuthoredLevel& level, const std::string& which) {
    auto picture = Text(table, "picture", level.where, false);
    auto flag = Text(table, "flag", level.where, false);
    auto alt = Text(table, "alt", level.where, false);
    if (alt) {
      level.alt = *alt;
      level.altAt = At(*table.get("alt"));
      // Also true for a string with no characters at all, since there is nothing to find.
      if (alt->find_first_not_of(" \t") == std::string::npos)
        d_.Error(At(*table.get("alt")),
                 which + " has an empty \"alt\"; say what the picture shows");
    }
    // A level without a picture is complete. A description alone does no harm, so it earns a
    // warning and not an error.
    if (!picture && !flag) {
      if (alt)
        d_.Warning(At(*table.get("alt")),
                   which + " has \"alt\" but no picture; add picture = \"pictures/NAME.svg\"");
      return;
    }
    if (picture && flag) {
      d_.Error(At(*table.get("flag")), which +
                                           " has both a picture and a flag; a level shows one "
                                           "picture, so remove one of them");
      return;
    }
    if (flag) {
      level.pictureWhere = At(*table.get("flag"));
      // The lookup takes the code as written, and a code it does not know leaves the level without
      // a picture.
      const Country* country = CountryByCode(*flag);
      if (!country) {
        d_.Error(level.pictureWhere,
                 which + " has the flag " + Quoted(*flag) +
                     ", which is no country's code; write the ISO 3166-1 code in capitals, "
                     "as flag = \"FR\" for France");
        return;
      }
      level.flag = *flag;
      // From here on a flag is a picture name like any other, so the check in ReadPack covers
      // both.
      level.picture = FlagPictureName(*country);
    } else {
      level.pictureWhere = At(*table.get("picture"));
      std::string why = engine::AssetNameProblem(*picture);
      // Both the folder and the ending must match in case: "pictures/cat.SVG" is refused. If the
      // name itself is faulty, that reason is shown instead of this one.
      bool known = picture->rfind("pictures/", 0) == 0 &&
                   (picture->ends_with(".svg") || picture->ends_with(".png"));
      if (!why.empty() || !known) {
        d_.Error(
            level.pictureWhere,
            which + " has the picture " + Quoted(*picture) + " that cannot be used: " +
                (why.empty() ? "expected \"pictures/NAME.svg\" or \"pictures/NAME.png\"" : why));
        return;
      }
      level.picture = *picture;
    }
    // Reached only with an accepted picture or flag, so a refused one does not also bring this
    // complaint.
    if (!alt)
      d_.Error(level.where, which +
                                " has a picture but no \"alt\"; add alt = \"...\" saying "
                                "what it shows, for the terminal and screen readers");
  }

  Pack& pack_;
  Diagnostics& d_;
  // Not owned: the settings must live as long as the reader.
  const PackConfig* builtIn_;
};

// The built-in pack's [pack] and [prices]: what a pack of one's own that leaves them out plays
// with. Only the head of the built-in levels.toml is parsed, the tables before its first
// category: the levels after it would double the start of every pack of one's own.
PackConfig BuiltInConfig() {
  Pack builtIn;
  Diagnostics ignored;
  std::optional<std::string> text = EmbeddedPackSource().Read(kLevelsFile);
  // The newline in the search makes it match only at the start of a line, not in the middle of a
  // comment. If nothing matches, find gives npos and substr takes the whole text.
  const std::string_view before = std::string_view(*text).substr(0, text->find("\n[[category]]"));
  toml::table parsed = toml::parse(before, std::string_view(kLevelsFile));
  toml::table head;
  for (const char* key : {"pack", "prices"})
    if (const toml::table* table = parsed[key].as_table()) head.insert(key, *table);
  // With no categories in the head, Read ends in its "no categories" error. That is expected here
  // and goes to the ignored diagnostics.
  LevelsReader(builtIn, ignored).Read(head);
  return builtIn.config;
}

// Where the first byte past kMaxPackFileBytes stands, for the message that refuses the file.
Position PastTheLimit(const std::string& file, std::string_view text) {
  Position at{file, 1, 1};
  for (std::size_t i = 0; i < kMaxPackFileBytes && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++at.line;
      at.column = 1;
    } else {
      ++at.column;
    }
  }
  return at;
}

// False, with the message, for a file that holds more than a pack file may.
bool WithinTheLimit(const std::string& file, std::string_view text, Diagnostics& diagnostics) {
  // A file of exactly the limit still passes.
  if (text.size() <= kMaxPackFileBytes) return true;
  diagnostics.Error(PastTheLimit(file, text), "the file is longer than the " +
                                                  std::to_string(kMaxPackFileBytes) +
                                                  " bytes a pack file may hold");
  return false;
}

// False, with the message, for a levels.toml that nests deeper than the TOML reader may go.
bool ShallowEnough(std::string_view text, Diagnostics& diagnostics) {
  // Works on the raw text, since the nesting has to be known before toml::parse goes into it.
  std::optional<TextPlace> past = PastTheTomlDepth(text);
  if (!past) return true;
  diagnostics.Error({kLevelsFile, past->line, past->column},
                    "too much for a pack file: keys, tables and arrays nest more than " +
                        std::to_string(kMaxTomlDepth) +
                        " deep ([[category.level]] with its hints = [...] is 3); use fewer "
                        "dotted parts and brackets");
  return false;
}

// The game keeps its fifteen categories and their rules whatever a pack writes: each one the
// pack leaves out is there without levels, its pages say so and Select does not show it.
void LeftOutCategories(Pack& pack) {
  for (const auto& row : game::kCategories) {
    // Rows without pages have nothing to show and are not added. The loop runs over the game's
    // table, so growing the pack's own list does not disturb it.
    if (!row.HasPages() || pack.CategoryByPrefix(row.prefix)) continue;
    AuthoredCategory category;
    if (row.HasCode()) category.code = row.code;
    category.prefix = row.prefix;
    category.title = row.prefix;
    category.where = {kLevelsFile, 0, 0};
    pack.categories.push_back(std::move(category));
  }
}

bool IsJsonFile(const std::string& path) {
  // Needs at least one character before the ending, so a file called just ".json" does not count;
  // ".JSON" does not match either.
  return path.size() > 5 && path.compare(path.size() - 5, 5, ".json") == 0;
}

}  // namespace

int PageCountOf(const AuthoredCategory& category) {
  // The lookup's result is used without a test, so the prefix must be one the game knows.
  // ReadCategory checks that before it asks, and LeftOutCategories copies prefixes from the game's
  // table.
  return game::CategoryByPrefix(category.prefix)->pages;
}

std::size_t LevelsThatFit(const AuthoredCategory& category) {
  // For example, 3 pages of 20 levels hold 60.
  return static_cast<std::size_t>(PageCountOf(category) * kLevelsPerPage);
}

// Returns null for a prefix the pack does not have. The pointer leads into the vector, so adding a
// category can make it invalid.
const AuthoredCategory* Pack::CategoryByPrefix(std::string_view prefix) const {
  for (const auto& c : categories)
    if (c.prefix == prefix) return &c;
  return nullptr;
}

const JsonValue* Pack::Prefab(std::string_view name) const {
  // "Tile" becomes "prefabs/Tile.json"; null when there is no such file.
  return File("prefabs/" + std::string(name) + ".json");
}

const JsonValue* Pack::File(const std::string& path) const {
  // Files parsed while reading the pack are found without the lock, since this method does not
  // change that map.
  if (auto parsed = files.find(path); parsed != files.end()) return parsed->second.get();
  // Filling in a waiting file writes to shared state from a const method. The lock makes threads
  // that ask for the same file at once wait for one parse, whose result is then kept for later
  // calls.
  std::lock_guard<std::mutex> hold(*parsing);
  auto later = parsedLater.find(path);
  if (later == parsedLater.end()) return nullptr;
  // Only the built-in pack's files wait here, and they parse: the tests read them all.
  Diagnostics ignored;
  if (!later->second.json) later->second.json = ParseJson(later->second.text, path, ignored);
  return later->second.json.get();
}

bool Pack::HasFile(const std::string& path) const {
  // Needs neither a parse nor the lock: File fills in entries of parsedLater but does not add or
  // remove any.
  return files.count(path) || parsedLater.count(path);
}

AnswerSlots SlotsOf(const Pack& pack, const AuthoredLevel& level) {
  // Works out the slots anew on each call from the level's written answers and the pack's forms
  // and compare mode, up to the slot limit.
  return FillAnswerSlots(level.answers, pack.matching.forms, pack.matching.compare, kAnswerSlots);
}

std::unique_ptr<Pack> ReadPack(const PackSource& source, Diagnostics& diagnostics,
                               PackFingerprint want, PackChecks checks) {
  const bool checked = checks == PackChecks::All;
  auto pack = std::make_unique<Pack>();
  std::optional<engine::Sha256> fingerprint;
  if (want == PackFingerprint::Files) fingerprint.emplace();
  // A file of the built-in pack is keyed by its path alone, and all of them together by the
  // digest the build made of them: the program's own files are never hashed at start.
  bool builtInFiles = false;
  auto remember = [&](const std::string& path, std::string_view text) {
    if (!fingerprint) return;
    if (source.BuiltIn(path)) {
      builtInFiles = true;
      fingerprint->Update(path);
      // The length is given because the text begins with a zero byte: measured as a C string it
      // would be empty. The ten bytes are two zeros around the eight of "built-in".
      fingerprint->Update(std::string_view("\0built-in\0", 10));
      return;
    }
    // The path and size, each closed by a zero byte, mark where one file ends and the next begins.
    // Otherwise the same bytes divided differently between files could give the same fingerprint.
    const std::string header = path + '\0' + std::to_string(text.size()) + '\0';
    fingerprint->Update(header);
    fingerprint->Update(text);
  };
  auto levels = source.Read(kLevelsFile);
  // Must come before the parse below, which lets go of the text.
  if (levels) remember(kLevelsFile, *levels);
  if (!levels) {
    diagnostics.Error({source.Describe(), 0, 0}, "no levels.toml in the pack");
  } else if (!checked || (WithinTheLimit(kLevelsFile, *levels, diagnostics) &&
                          ShallowEnough(*levels, diagnostics))) {
    try {
      toml::table parsed = toml::parse(*levels, std::string_view(kLevelsFile));
      levels.reset();  // the tree holds its own copies of the strings
      // A pack of one's own may leave the game's [pack] and [prices] to the built-in pack.
      const std::optional<PackConfig> builtIn =
          source.BuiltIn(kLevelsFile) ? std::nullopt : std::optional<PackConfig>(BuiltInConfig());
      LevelsReader(*pack, diagnostics, builtIn ? &*builtIn : nullptr).Read(parsed);
    } catch (const toml::parse_error& error) {
      // toml++ throws at the first syntax error, so just one is reported and the pack is left
      // without categories. The JSON files are still read after it.
      diagnostics.Error({kLevelsFile, static_cast<int>(error.source().begin.line),
                         static_cast<int>(error.source().begin.column)},
                        "not valid TOML: " + std::string(error.description()));
    }
  }
  // If no category could be read, none are filled in, so the list stays empty instead of looking
  // like a pack with empty pages.
  if (!pack->categories.empty()) LeftOutCategories(*pack);
  for (const auto& category : pack->categories) {
    // An unchecked read leaves this loop at once. The index gives the number shown in the message,
    // counted from 1 in file order.
    for (std::size_t i = 0; checked && i < category.levels.size(); ++i) {
      const AuthoredLevel& level = category.levels[i];
      if (level.picture.empty()) continue;
      if (std::string why = AssetProblem(source, level.picture); !why.empty())
        diagnostics.Error(level.pictureWhere, "level " + std::to_string(i + 1) + " of " +
                                                  Quoted(category.title) + ": " + why);
    }
  }
  // levels.toml was dealt with above and falls out at the next test, as do the pictures.
  for (const std::string& path : source.Files()) {
    if (!IsJsonFile(path)) continue;
    auto text = source.Read(path);
    if (!text) {
      diagnostics.Error({path, 0, 0}, "cannot be read");
      continue;
    }
    // Comes before the text is moved away or refused, so a file that is too long or does not parse
    // still counts in the fingerprint.
    remember(path, *text);
    if (!checked) {
      // Stored as text alone; Pack::File parses it at the first request.
      pack->parsedLater[path].text = std::move(*text);
      continue;
    }
    if (!WithinTheLimit(path, *text, diagnostics)) continue;
    // A file that fails to parse is not entered, so HasFile and File treat it as absent; the
    // diagnostics say why.
    if (auto json = ParseJson(*text, path, diagnostics)) pack->files[path] = std::move(json);
  }
  if (fingerprint) {
    // The built-in files went in by path only. This one digest, added once after all of them,
    // stands for their contents, so a changed built-in pack changes the fingerprint as well.
    if (builtInFiles) fingerprint->Update(EmbeddedPackDigest());
    pack->fingerprint = fingerprint->HexDigest();
  }
  return pack;
}

}  // namespace content
