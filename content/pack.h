// A level pack: what an author writes (levels.toml: categories, levels, prices, configuration)
// and the scene files, templates and prefabs that turn it into scenes.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "content/answer_forms.h"
#include "content/diagnostics.h"
#include "content/json_doc.h"
#include "content/pack_source.h"

namespace content {

struct AuthoredLevel {
  std::string question;
  std::vector<std::string> answers;  // slot 0 first; at most 16
  std::vector<std::string> hints;    // up to three
  std::string picture;               // "pictures/NAME.svg" or ".png"; empty: a level of words
  std::string flag;  // with flag = "FR": the country whose flag is the picture ("flags/fr.png")
  std::string alt;   // what the picture shows, in words; required with one
  Position where;
  Position pictureWhere;  // of the picture's (or the flag's) value, for messages about its file
  Position altAt;
  // Where the editorial check points: the question, the answers list and each hint.
  Position questionAt, answersAt;
  std::vector<Position> hintsAt;
};

struct AuthoredCategory {
  std::optional<std::int32_t> code;  // absent for the category without a code ("evel")
  std::string prefix;                // its first page scene
  std::string title;
  std::vector<AuthoredLevel> levels;
  Position where;
};

// The pages a category's entry can reach, and the levels they hold at twenty a page: levels past
// them could never be played.
int PageCountOf(const AuthoredCategory& category);
std::size_t LevelsThatFit(const AuthoredCategory& category);

struct PackConfig {
  std::string name;
  std::string adUnitId;
  std::array<std::string, 3> siblingApps;  // store addresses of the three sibling apps
  std::int32_t hintItemPrice = 800;
  std::int32_t hintItemSellPrice = 400;
  std::int32_t hintBarUnlockPrice = 100;
};

// [matching]: the derived spellings the page builder adds to every level's free answer slots,
// and how the answer check compares.
struct MatchingSpec {
  std::vector<AnswerForm> forms;
  game::AnswerCompare compare = game::AnswerCompare::Exact;
  Position where;  // the forms list, or levels.toml:0 without one
};

struct Pack {
  PackConfig config;
  MatchingSpec matching;
  std::vector<AuthoredCategory> categories;
  // Parsed JSON files by their path in the pack: scenes/*.json, prefabs/*.json, page template.
  std::map<std::string, std::unique_ptr<JsonValue>> files;
  // The built-in pack's JSON files at start (PackChecks::BuiltIn) by path, read but parsed only
  // when File first asks for one (under `parsing`), so that the first screen waits for its own
  // file alone.
  struct LaterFile {
    std::string text;
    std::unique_ptr<JsonValue> json;  // nullptr until parsed
  };
  mutable std::map<std::string, LaterFile> parsedLater;
  std::unique_ptr<std::mutex> parsing = std::make_unique<std::mutex>();
  // SHA-256 of every file read here (levels.toml, then each JSON file in listing order: its
  // path, its size and its bytes), as hexadecimal: what a remembered check is keyed by. Empty
  // unless the pack was read with PackFingerprint::Files.
  std::string fingerprint;

  const AuthoredCategory* CategoryByPrefix(std::string_view prefix) const;
  const JsonValue* Prefab(std::string_view name) const;  // prefabs/<name>.json, by lookup
  // The JSON file at `path`, parsed; nullptr when the pack has none.
  const JsonValue* File(const std::string& path) const;
  bool HasFile(const std::string& path) const;
};

// Whether ReadPack hashes what it reads into Pack::fingerprint. Only the remembered check of a
// pack from a directory needs the digest; every other read (the built-in pack at start, `tovi
// check`) skips the hashing, close to a tenth of `tovi drive`'s start.
enum class PackFingerprint { Skip, Files };

// What ReadPack checks besides what it must read. The built-in pack is part of the program,
// and the tests and `tovi check` read it checked before it ships: its start skips the checks
// that only a pack of one's own can fail (the size of each file, the nesting of levels.toml,
// the picture files of the levels), and leaves each JSON file unparsed until a scene needs it.
enum class PackChecks { All, BuiltIn };

// Reads levels.toml and every JSON file of the pack. Problems go to `diagnostics`; the pack is
// usable only when it holds no error.
std::unique_ptr<Pack> ReadPack(const PackSource& source, Diagnostics& diagnostics,
                               PackFingerprint fingerprint = PackFingerprint::Skip,
                               PackChecks checks = PackChecks::All);

// What the page builder puts into the level's sixteen answer slots.
AnswerSlots SlotsOf(const Pack& pack, const AuthoredLevel& level);

}  // namespace content
