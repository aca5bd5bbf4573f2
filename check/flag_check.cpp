// Names are compared as folded words (content::FoldedWords): "Côte d'Ivoire" is "cote d ivoire"
// however it is typed, and "Niger" is not "Nigeria".
#include "check/flag_check.h"

#include <algorithm>
#include <string>
#include <vector>

#include "content/countries.h"

namespace check {
namespace {

using content::Country;
using content::FoldedWords;
using Words = std::vector<std::string>;

// ISO's names of a country that a level may go by: its short name, or its common name where
// it has one ("South Korea" beside "Korea, Republic of"); the official name counts too.
std::vector<Words> NamesOf(const Country& country) {
  std::vector<Words> names;
  for (std::string_view name : {country.name, country.commonName, country.officialName})
    if (!name.empty()) names.push_back(FoldedWords(name));
  return names;
}

// The name a level's answers should hold: the common name where ISO gives one.
std::string_view IsoName(const Country& country) {
  return country.commonName.empty() ? country.name : country.commonName;
}

bool Holds(const Words& text, const Words& name) {
  return !name.empty() &&
         std::search(text.begin(), text.end(), name.begin(), name.end()) != text.end();
}

struct Named {
  const Country* country = nullptr;  // the first country named, or nullptr
  bool flagCountry = false;          // whether the flag's own country is among those named
};

// Which countries the answers name (each answer whole) or the texts name (anywhere in them).
Named NamedIn(const std::vector<Words>& texts, bool whole, const Country& flag,
              const std::vector<std::pair<const Country*, Words>>& every) {
  Named named;
  for (const Words& text : texts)
    for (const auto& [country, name] : every) {
      if (!(whole ? text == name : Holds(text, name))) continue;
      if (country == &flag) named.flagCountry = true;
      if (!named.country) named.country = country;
    }
  return named;
}

std::string Quoted(std::string_view s) {
  return "\"" + std::string(s) + "\"";
}

}  // namespace

void CheckFlags(const content::Pack& pack, content::Diagnostics& diagnostics) {
  std::vector<std::pair<const Country*, Words>> every;
  for (const Country& country : content::Countries())
    for (Words& name : NamesOf(country)) every.emplace_back(&country, std::move(name));
  for (const auto& category : pack.categories) {
    for (std::size_t i = 0; i < category.levels.size(); ++i) {
      const content::AuthoredLevel& level = category.levels[i];
      const Country* flag = level.flag.empty() ? nullptr : content::CountryByCode(level.flag);
      if (!flag) continue;
      const std::string which = "level " + std::to_string(i + 1) + " of " + Quoted(category.title);
      const std::string shows = which + " shows the flag of " + Quoted(IsoName(*flag)) + " (" +
                                std::string(flag->code) + ")";
      std::vector<Words> answers, texts{FoldedWords(level.question)};
      for (const std::string& answer : level.answers) answers.push_back(FoldedWords(answer));
      for (const std::string& hint : level.hints) texts.push_back(FoldedWords(hint));
      // A level whose answers are countries asks which one the flag is; else its texts say
      // which country it asks about.
      Named named = NamedIn(answers, true, *flag, every);
      const bool asksTheCountry = named.country != nullptr;
      if (!asksTheCountry) named = NamedIn(texts, false, *flag, every);
      if (named.flagCountry) continue;
      if (named.country)
        diagnostics.Warning(level.pictureWhere,
                            shows + ", but its " +
                                (asksTheCountry ? "answers name " : "texts name ") +
                                Quoted(IsoName(*named.country)) + " (" +
                                std::string(named.country->code) + "); show flag = \"" +
                                std::string(named.country->code) + "\", or answer for the flag");
      else
        diagnostics.Warning(level.answersAt, shows + ", but none of its answers is ISO's name " +
                                                 Quoted(IsoName(*flag)) + "; add it to answers");
    }
  }
}

}  // namespace check
