#include "content/pack.h"

#include <toml++/toml.h>
#include <algorithm>
#include <cctype>
#include <set>

#include "game/state/categories.h"

namespace content {
namespace {

constexpr const char* kLevelsFile = "levels.toml";
constexpr std::size_t kAnswerSlots = 16;
constexpr std::size_t kHints = 3;

Position At(const toml::node& node) {
  const auto& where = node.source();
  return {where.path ? *where.path : std::string(kLevelsFile), static_cast<int>(where.begin.line),
          static_cast<int>(where.begin.column)};
}

Position AtKey(const toml::key& key) {
  const auto& where = key.source();
  return {where.path ? *where.path : std::string(kLevelsFile), static_cast<int>(where.begin.line),
          static_cast<int>(where.begin.column)};
}

std::string Quoted(std::string_view s) {
  return "\"" + std::string(s) + "\"";
}

class LevelsReader {
 public:
  LevelsReader(Pack& pack, Diagnostics& diagnostics) : pack_(pack), d_(diagnostics) {}

  void Read(const toml::table& root) {
    Keys(root, "the top level", {"pack", "prices", "category"});
    if (auto* table = Table(root, "pack", "the top level")) ReadConfig(*table);
    if (auto* table = Table(root, "prices", "the top level")) ReadPrices(*table);
    const toml::node* categories = root.get("category");
    if (!categories) {
      d_.Error({kLevelsFile, 1, 1}, "no categories; add [[category]] tables");
      return;
    }
    const toml::array* list = categories->as_array();
    if (!list || !list->is_array_of_tables()) {
      d_.Error(At(*categories), "\"category\" must be an array of tables; write [[category]]");
      return;
    }
    for (const toml::node& entry : *list) ReadCategory(*entry.as_table());
  }

 private:
  void Keys(const toml::table& table, std::string_view where,
            std::initializer_list<std::string_view> allowed) {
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
    if (!node->is_integer() || node->as_integer()->get() < INT32_MIN ||
        node->as_integer()->get() > INT32_MAX) {
      d_.Error(At(*node), Quoted(key) + " must be a 32-bit integer");
      return std::nullopt;
    }
    return static_cast<std::int32_t>(node->as_integer()->get());
  }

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
    if (auto v = Text(table, "name", owner)) c.name = *v;
    if (auto v = Text(table, "ad_unit_id", owner)) {
      c.adUnitId = *v;
      if (v->empty()) d_.Error(At(*table.get("ad_unit_id")), "\"ad_unit_id\" is empty");
    }
    auto apps = Strings(table, "sibling_apps", owner, 3, true);
    if (table.get("sibling_apps") && apps.size() != 3)
      d_.Error(At(*table.get("sibling_apps")), "\"sibling_apps\" needs exactly three addresses");
    for (std::size_t i = 0; i < apps.size() && i < 3; ++i) {
      c.siblingApps[i] = apps[i];
      if (apps[i].rfind("https://", 0) != 0)
        d_.Error(At(*table.get("sibling_apps")),
                 "sibling app address " + Quoted(apps[i]) + " must start with https://");
    }
  }

  void ReadPrices(const toml::table& table) {
    Position owner = At(table);
    Keys(table, "[prices]", {"hint_item", "hint_item_sell", "hint_bar_unlock"});
    auto& c = pack_.config;
    struct Price {
      const char* key;
      std::int32_t* into;
    } prices[] = {{"hint_item", &c.hintItemPrice},
                  {"hint_item_sell", &c.hintItemSellPrice},
                  {"hint_bar_unlock", &c.hintBarUnlockPrice}};
    for (auto& p : prices) {
      auto v = Int(table, p.key, owner);
      if (!v) continue;
      if (*v < 0) d_.Error(At(*table.get(p.key)), Quoted(p.key) + " must not be negative");
      *p.into = *v;
    }
  }

  void ReadCategory(const toml::table& table) {
    Position owner = At(table);
    Keys(table, "a [[category]]", {"prefix", "code", "title", "level"});
    AuthoredCategory category;
    category.where = owner;
    auto prefix = Text(table, "prefix", owner);
    if (!prefix) return;
    category.prefix = *prefix;
    const game::Category* known = nullptr;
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
    if (pack_.CategoryByPrefix(*prefix)) {
      d_.Error(At(*table.get("prefix")), "category " + Quoted(*prefix) + " is defined twice");
      return;
    }
    category.code = Int(table, "code", owner, false);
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
        for (const toml::node& entry : *list) ReadLevel(*entry.as_table(), category);
      }
    }
    pack_.categories.push_back(std::move(category));
  }

  void ReadLevel(const toml::table& table, AuthoredCategory& category) {
    Position owner = At(table);
    std::string which = "level " + std::to_string(category.levels.size() + 1) + " of " +
                        Quoted(category.title.empty() ? category.prefix : category.title);
    Keys(table, which, {"question", "answers", "hints"});
    AuthoredLevel level;
    level.where = owner;
    if (auto q = Text(table, "question", owner)) {
      level.question = *q;
      if (q->empty()) d_.Error(At(*table.get("question")), which + " has an empty question");
    }
    level.answers = Strings(table, "answers", owner, kAnswerSlots, false);
    if (level.answers.empty()) {
      d_.Error(owner, which + " has no accepted answer; add answers = [\"...\"]");
    } else {
      std::set<std::string> seen;
      for (auto& a : level.answers) {
        if (a.empty()) d_.Error(At(*table.get("answers")), which + " has an empty answer");
        if (!seen.insert(a).second)
          d_.Warning(At(*table.get("answers")), which + " lists " + Quoted(a) + " twice");
      }
      WarnMissingVariants(level, At(*table.get("answers")), which);
    }
    level.hints = Strings(table, "hints", owner, kHints, false);
    category.levels.push_back(std::move(level));
  }

  // Answers match exactly, so a player who types "paris" for "Paris" is told it is wrong.
  void WarnMissingVariants(const AuthoredLevel& level, const Position& where,
                           const std::string& which) {
    auto has = [&](const std::string& s) {
      return std::find(level.answers.begin(), level.answers.end(), s) != level.answers.end();
    };
    const std::string& main = level.answers[0];
    std::string lower = main;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string capital = lower;
    if (!capital.empty())
      capital[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(capital[0])));
    if (!has(lower))
      d_.Warning(where, which + " does not accept " + Quoted(lower) + " (all lower case)");
    if (!has(capital) && !has(main.substr(0, 1) + lower.substr(1)) && capital != main)
      d_.Warning(where, which + " does not accept " + Quoted(capital) + " (capitalised)");
    for (std::string_view article : {"the ", "a ", "an "}) {
      if (lower.rfind(article, 0) == 0 && lower.size() > article.size()) {
        std::string bare = main.substr(article.size());
        if (!has(bare))
          d_.Warning(where, which + " does not accept " + Quoted(bare) + " (without the article)");
      }
    }
  }

  Pack& pack_;
  Diagnostics& d_;
};

bool IsJsonFile(const std::string& path) {
  return path.size() > 5 && path.compare(path.size() - 5, 5, ".json") == 0;
}

}  // namespace

const AuthoredCategory* Pack::CategoryByPrefix(std::string_view prefix) const {
  for (const auto& c : categories)
    if (c.prefix == prefix) return &c;
  return nullptr;
}

const JsonValue* Pack::Prefab(std::string_view name) const {
  for (const auto& [path, json] : files)
    if (path.size() == name.size() + 13 && path.rfind("prefabs/", 0) == 0 &&
        path.compare(8, name.size(), name) == 0 && path.compare(8 + name.size(), 5, ".json") == 0)
      return json.get();
  return nullptr;
}

std::unique_ptr<Pack> ReadPack(const PackSource& source, Diagnostics& diagnostics) {
  auto pack = std::make_unique<Pack>();
  auto levels = source.Read(kLevelsFile);
  if (!levels) {
    diagnostics.Error({source.Describe(), 0, 0}, "no levels.toml in the pack");
  } else {
    try {
      toml::table parsed = toml::parse(*levels, std::string_view(kLevelsFile));
      LevelsReader(*pack, diagnostics).Read(parsed);
    } catch (const toml::parse_error& error) {
      diagnostics.Error({kLevelsFile, static_cast<int>(error.source().begin.line),
                         static_cast<int>(error.source().begin.column)},
                        "not valid TOML: " + std::string(error.description()));
    }
  }
  for (const std::string& path : source.Files()) {
    if (!IsJsonFile(path)) continue;
    auto text = source.Read(path);
    if (!text) {
      diagnostics.Error({path, 0, 0}, "cannot be read");
      continue;
    }
    if (auto json = ParseJson(*text, path, diagnostics)) pack->files[path] = std::move(json);
  }
  return pack;
}

}  // namespace content
