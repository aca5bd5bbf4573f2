// tovi pack import FILE.csv DIR: a spreadsheet of levels, one row a level, made into a pack. The
// file is read by libcsv, as spreadsheet programs write it (quoted cells with commas and line
// breaks, a byte-order mark, CRLF); every bad row is told at its row and column, and nothing is
// written until the whole file is clean.
#include <csv.h>  // Required for: the CSV reader

#include <toml++/toml.h>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include "app/commands.h"
#include "content/pack.h"
#include "engine/assets.h"
#include "game/state/categories.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Left in the text, these three bytes would stick to the first header name, and "category" would
// be told as an unknown column.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

enum class Column { Category, Question, Answers, Hint1, Hint2, Hint3, Picture, Alt };
struct ColumnName {
  std::string_view name;
  Column column;
  bool required;
};
// The names are written as ColumnKey returns them, in lower case and without spaces, or no header
// would match. Required means that the column must stand in the header: a hint's cell may still be
// empty, while a question's or an answer's may not.
constexpr ColumnName kColumns[] = {
    {"category", Column::Category, true}, {"question", Column::Question, true},
    {"answers", Column::Answers, true},   {"hint1", Column::Hint1, true},
    {"hint2", Column::Hint2, true},       {"hint3", Column::Hint3, true},
    {"picture", Column::Picture, false},  {"alt", Column::Alt, false},
};

// A row as the file holds it: its number (the header is row 1) and its cells.
struct Row {
  int number = 0;
  std::vector<std::string> cells;
};

// What the two libcsv callbacks share through their `data` pointer. `current` gathers cells until
// its row ends; after a failed parse it still holds the unfinished row's cells, from which
// PackImport works out the column of the error.
struct Reading {
  std::vector<Row> rows;
  Row current;
};

// A cell's line breaks, as a spreadsheet on any system wrote them, become the game's "\n".
void OnCell(void* cell, std::size_t size, void* data) {
  auto& reading = *static_cast<Reading*>(data);
  std::string text;
  const std::string_view written(static_cast<const char*>(cell), size);
  for (std::size_t i = 0; i < written.size(); ++i) {
    // "a\r\nb" loses its '\r' and keeps the '\n'; a '\r' with no '\n' behind it, also as the last
    // character, becomes a '\n' itself.
    if (written[i] != '\r')
      text += written[i];
    else if (i + 1 == written.size() || written[i + 1] != '\n')
      text += '\n';
  }
  reading.current.cells.push_back(std::move(text));
}

void OnRowEnd(int, void* data) {
  auto& reading = *static_cast<Reading*>(data);
  // Counts finished rows, not lines of text: a quoted cell with line breaks in it moves the number
  // by one row only.
  reading.current.number = static_cast<int>(reading.rows.size()) + 1;
  reading.rows.push_back(std::move(reading.current));
  reading.current = {};
}

std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  // Text of nothing but blanks has no first character to keep; past this line the search from the
  // end surely finds one. For " Rome " the first is at 1 and the last at 4, so 4 - 1 + 1 = 4
  // characters stay.
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1));
}

// A header's name as the table knows it: "Hint 1" and "hint1" alike.
std::string ColumnKey(std::string_view header) {
  std::string key;
  // The casts matter for letters outside ASCII: where char is signed their bytes are negative,
  // which isspace and tolower do not accept.
  for (char c : header)
    if (!std::isspace(static_cast<unsigned char>(c)))
      key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

// Writes text as a TOML string, with quotes and backslashes escaped by toml++, so that a cell's
// content cannot end the string early and change the levels.toml around it.
std::string Quoted(std::string_view text) {
  std::ostringstream out;
  // A basic string on one line, whatever the text holds: its line breaks as \n.
  const toml::value<std::string> value{std::string(text)};
  out << toml::toml_formatter(value, toml::format_flags::none);
  return out.str();
}

// One row's level after trimming. `hints` holds zero to three texts, and `picture` and `alt` are
// both empty for a level without a picture.
struct ImportedLevel {
  std::string question;
  std::vector<std::string> answers;
  std::vector<std::string> hints;
  std::string picture;  // its name in the pack: "pictures/NAME.svg"
  std::string alt;
};

struct ImportedCategory {
  // Points into the game's own category table; null only until CategoryOf fills the entry, which
  // it does before handing it out.
  const game::Category* row = nullptr;
  std::string title;
  std::vector<ImportedLevel> levels;
};

// Turns the rows into categories and levels and gathers every error with its place instead of
// stopping at the first. Read must run before Levels, pictures and the counts, which only report
// what it kept. Their results are fit to write only while errors() is empty, since a bad row is
// left out of them.
class Importer {
 public:
  Importer(std::string file, fs::path base) : file_(std::move(file)), base_(std::move(base)) {}

  void Error(int row, int column, const std::string& message) {
    errors_.push_back(file_ + ":" + std::to_string(row) + ":" + std::to_string(column) + ": " +
                      message);
  }
  const std::vector<std::string>& errors() const { return errors_; }

  // Goes over the rows twice, after the header: once to reserve the categories that rows name by
  // prefix, once to make the levels.
  void Read(const std::vector<Row>& rows, const std::map<std::string, std::string>& builtInTitles) {
    if (rows.empty()) {
      Error(1, 1,
            "the file is empty; its first row names the columns: category, question, "
            "answers, hint1, hint2, hint3 (and picture, alt)");
      return;
    }
    // Without a good header no cell can be matched to its column, so the rows are not looked at
    // and only the header's errors are told.
    if (!Header(rows.front())) return;
    // Categories named by prefix are taken first; new titles take the rest in the game's order.
    for (std::size_t r = 1; r < rows.size(); ++r)
      if (auto category = Cell(rows[r], Column::Category))
        if (const game::Category* row = game::CategoryByPrefix(Trimmed(*category)))
          titles_[std::string(row->prefix)] = builtInTitles.count(std::string(row->prefix))
                                                  ? builtInTitles.at(std::string(row->prefix))
                                                  : std::string(row->prefix);
    // Needs the reservations above to be complete: if row 2 has a new title and row 9 the prefix
    // "Level", the new title must not be given the category that row 9 asks for.
    for (std::size_t r = 1; r < rows.size(); ++r) Level(rows[r]);
  }

  // levels.toml for the pack, the categories in the order the file first names them.
  std::string Levels(const std::string& name) const {
    std::string text = "# Made by `tovi pack import` from " + file_ +
                       "; edit it here or import the file again.\n# The format: "
                       "docs/level-packs.md.\n\n[pack]\nname = " +
                       Quoted(name) +
                       "\n\n[matching]\nforms = [\"lower-case\", \"capitalised\", \"upper-case\", "
                       "\"trailing space\"]\n";
    // The order of writing carries meaning in TOML: each [[category.level]] belongs to the last
    // [[category]] above it, so a category's own keys come first and its levels directly after.
    for (const ImportedCategory* category : order_) {
      text += "\n[[category]]\nprefix = " + Quoted(category->row->prefix) + "\n";
      if (category->row->HasCode()) text += "code = " + std::to_string(category->row->code) + "\n";
      text += "title = " + Quoted(category->title) + "\n";
      for (const ImportedLevel& level : category->levels) {
        text += "\n[[category.level]]\nquestion = " + Quoted(level.question) + "\nanswers = [";
        for (std::size_t i = 0; i < level.answers.size(); ++i)
          text += (i ? ", " : "") + Quoted(level.answers[i]);
        text += "]\n";
        // A level without hints gets no `hints` key at all, rather than an empty list.
        if (!level.hints.empty()) {
          text += "hints = [";
          for (std::size_t i = 0; i < level.hints.size(); ++i)
            text += (i ? ", " : "") + Quoted(level.hints[i]);
          text += "]\n";
        }
        if (!level.picture.empty())
          text += "picture = " + Quoted(level.picture) + "\nalt = " + Quoted(level.alt) + "\n";
      }
    }
    return text;
  }
  // The pictures to copy: their name in the pack, and the file they come from.
  const std::map<std::string, fs::path>& pictures() const { return pictures_; }
  // Counts the levels that were kept, so a file with only a header row gives 0, which PackImport
  // reports as an error of its own.
  std::size_t levelCount() const {
    std::size_t n = 0;
    for (const auto* category : order_) n += category->levels.size();
    return n;
  }
  std::size_t categoryCount() const { return order_.size(); }

 private:
  // Fills columns_ with the zero-based place of each known column, in whatever order the file has
  // them. It goes on after an error, so one run tells all the header's problems. Its result may
  // rest on errors_ being empty because Read calls it before anything else can add an error.
  bool Header(const Row& header) {
    for (std::size_t i = 0; i < header.cells.size(); ++i) {
      const std::string key = ColumnKey(header.cells[i]);
      const int column = static_cast<int>(i) + 1;
      auto known = std::find_if(std::begin(kColumns), std::end(kColumns),
                                [&](const ColumnName& c) { return c.name == key; });
      if (known == std::end(kColumns)) {
        Error(1, column,
              "unknown column \"" + Trimmed(header.cells[i]) +
                  "\"; the columns are category, question, answers, hint1, hint2, "
                  "hint3, picture and alt");
      } else if (columns_.count(known->column)) {
        Error(1, column, "the column \"" + std::string(known->name) + "\" is named twice");
      } else {
        columns_[known->column] = i;
      }
    }
    for (const ColumnName& c : kColumns)
      if (c.required && !columns_.count(c.column))
        Error(1, static_cast<int>(header.cells.size()) + 1,
              "no column \"" + std::string(c.name) + "\" in the header row; add it");
    // Each count is 0 or 1, so this catches a picture column without alt as well as alt without
    // picture. From here on, one of them being there proves the other.
    if (columns_.count(Column::Picture) != columns_.count(Column::Alt))
      Error(1, static_cast<int>(header.cells.size()) + 1,
            "a picture column needs an alt column beside it, saying what each picture shows");
    // Every later row must have exactly this many cells.
    width_ = header.cells.size();
    return errors_.empty();
  }

  // Gives nothing for a column the header lacks or a row that ends too early. Read's first pass
  // relies on that, as it sees rows whose length is not checked yet; Level checks the length first
  // and may then use the result of a named column directly.
  std::optional<std::string> Cell(const Row& row, Column column) const {
    auto at = columns_.find(column);
    if (at == columns_.end() || at->second >= row.cells.size()) return std::nullopt;
    return row.cells[at->second];
  }
  // The column as people count it, from 1. The column must be in the header, for `at` throws
  // otherwise: callers ask for required columns, or for picture and alt once the picture column is
  // known to exist.
  int ColumnOf(Column column) const { return static_cast<int>(columns_.at(column)) + 1; }

  void Level(const Row& row) {
    // Lets the end of the row tell whether this row added errors, without stopping at the first:
    // an empty question and an empty answer in one row are both told.
    const int errorsBefore = static_cast<int>(errors_.size());
    // A row of the wrong length is dropped before its cells are read. An unquoted Paris, France
    // makes two cells of one and shifts all behind it, so further errors would point at the wrong
    // columns.
    if (row.cells.size() > width_) {
      Error(row.number, static_cast<int>(width_) + 1,
            "this row has " + std::to_string(row.cells.size()) + " cells, the header names " +
                std::to_string(width_) +
                " columns; quote a cell that holds a comma (\"Paris, France\")");
      return;
    }
    if (row.cells.size() < width_) {
      Error(row.number, static_cast<int>(row.cells.size()) + 1,
            "this row ends after " + std::to_string(row.cells.size()) +
                " cells, the header names " + std::to_string(width_) +
                " columns; give every column a cell, empty if need be");
      return;
    }
    ImportedLevel level;
    level.question = Trimmed(*Cell(row, Column::Question));
    if (level.question.empty())
      Error(row.number, ColumnOf(Column::Question), "the question is empty");
    const std::string answers = *Cell(row, Column::Answers);
    // Splits at each bar. "Rome|Roma" has its bar at 4: the first turn takes 4 characters from 0,
    // the second starts at 5, finds no bar and takes the rest. An empty cell still gives one empty
    // answer, which is how the message below tells "no answer" from an extra bar.
    for (std::size_t at = 0;;) {
      const std::size_t bar = answers.find('|', at);
      level.answers.push_back(
          Trimmed(answers.substr(at, bar == std::string::npos ? bar : bar - at)));
      if (bar == std::string::npos) break;
      at = bar + 1;
    }
    if (std::any_of(level.answers.begin(), level.answers.end(),
                    [](const std::string& a) { return a.empty(); }))
      Error(row.number, ColumnOf(Column::Answers),
            level.answers.size() == 1
                ? "no answer; write the accepted answers, separated by | (\"Rome|Roma\")"
                : "an empty answer between the | separators; remove the extra |");
    if (level.answers.size() > 16)
      Error(row.number, ColumnOf(Column::Answers),
            std::to_string(level.answers.size()) + " answers; at most 16 fit");
    // Empty hints are passed over and the rest close up: with only hint1 and hint3 filled, the
    // level has two hints.
    for (Column hint : {Column::Hint1, Column::Hint2, Column::Hint3})
      if (std::string text = Trimmed(*Cell(row, hint)); !text.empty()) level.hints.push_back(text);
    Picture(row, level);
    // Looked up even when the row already has errors, so that a missing category is told in the
    // same run. The row is given up only after that.
    ImportedCategory* category = CategoryOf(row);
    if (!category || static_cast<int>(errors_.size()) != errorsBefore) return;
    content::AuthoredCategory pages;
    // The prefix alone is filled in before the content library is asked how many levels such a
    // category can hold.
    pages.prefix = category->row->prefix;
    const std::size_t fit = content::LevelsThatFit(pages);
    // Levels are added one at a time and only past this test, so the size meets the limit exactly
    // before it could pass it.
    if (category->levels.size() == fit) {
      Error(row.number, ColumnOf(Column::Category),
            "category \"" + category->title + "\" already has " + std::to_string(fit) +
                " levels, all its pages hold; give this level another category");
      return;
    }
    category->levels.push_back(std::move(level));
  }

  void Picture(const Row& row, ImportedLevel& level) {
    // Header has made sure that without a picture column there is no alt column either, so nothing
    // is lost by leaving here.
    if (!columns_.count(Column::Picture)) return;
    const std::string picture = Trimmed(*Cell(row, Column::Picture));
    const std::string alt = Trimmed(*Cell(row, Column::Alt));
    if (picture.empty()) {
      if (!alt.empty())
        Error(row.number, ColumnOf(Column::Picture),
              "an alt text but no picture; name the picture");
      return;
    }
    // A relative name is looked up from the spreadsheet's directory, not from where the program
    // was started; an absolute path replaces the base.
    const fs::path from = base_ / picture;
    const std::string extension = from.extension().string();
    std::error_code ec;
    // The comparison is exact, so the extension must be in lower case.
    if (extension != ".svg" && extension != ".png") {
      Error(row.number, ColumnOf(Column::Picture),
            "the picture \"" + picture + "\" is no .svg or .png file");
      return;
    }
    if (!fs::is_regular_file(from, ec)) {
      Error(
          row.number, ColumnOf(Column::Picture),
          "no picture \"" + picture + "\" beside " + file_ + " (looked for " + from.string() + ")");
      return;
    }
    // Only the file name is kept, without its directories: "a/x.png" and "b/x.png" would both
    // become "pictures/x.png", which the check for a taken name below refuses. The same file named
    // by several levels passes and is copied once.
    const std::string name = "pictures/" + from.filename().string();
    if (std::string why = engine::AssetNameProblem(name); !why.empty()) {
      Error(row.number, ColumnOf(Column::Picture),
            "the picture \"" + picture + "\" cannot be a pack's picture: " + why);
      return;
    }
    if (auto taken = pictures_.find(name); taken != pictures_.end() && taken->second != from) {
      Error(row.number, ColumnOf(Column::Picture),
            "another picture is called " + from.filename().string() + " too; rename one of them");
      return;
    }
    if (alt.empty())
      Error(row.number, ColumnOf(Column::Alt),
            "a picture needs its alt text: say what it shows, for the terminal and screen readers");
    pictures_[name] = from;
    level.picture = name;
    level.alt = alt;
  }

  // Finds the category a row belongs to in three tries: as a prefix of the game, as a title that a
  // category already holds, and at last as a new title that takes a free category. Returns
  // nullptr, with the error told, when the cell is empty or no category is free.
  ImportedCategory* CategoryOf(const Row& row) {
    const std::string named = Trimmed(*Cell(row, Column::Category));
    if (named.empty()) {
      Error(row.number, ColumnOf(Column::Category),
            "no category; write its title (or one of the game's prefixes, such as Level)");
      return nullptr;
    }
    const game::Category* table = game::CategoryByPrefix(named);
    if (!table) {
      // titles_ also holds the built-in titles of categories named by prefix, so a row with the
      // prefix and another with that title end up in the same category.
      for (const auto& [prefix, title] : titles_)
        if (title == named) table = game::CategoryByPrefix(prefix);
    }
    if (!table) {
      // A new title takes the first category that no row names by prefix and no title holds.
      for (const game::Category& free : game::kCategories) {
        if (!free.HasPages() || titles_.count(std::string(free.prefix))) continue;
        table = &free;
        // Recording the title both keeps the category from being given away again and lets the
        // next row with this title find it in the search above.
        titles_[std::string(free.prefix)] = named;
        break;
      }
    }
    if (!table) {
      Error(row.number, ColumnOf(Column::Category),
            "a sixteenth category \"" + named +
                "\"; the game has fifteen, so give this level one of the others");
      return nullptr;
    }
    // Creates the entry on its first use; the null `row` marks it as new, so that it enters order_
    // once, at the place where the file first brings it up.
    ImportedCategory& category = categories_[table];
    if (!category.row) {
      category.row = table;
      category.title = titles_.at(std::string(table->prefix));
      order_.push_back(&category);
    }
    return &category;
  }

  std::string file_;
  fs::path base_;
  std::vector<std::string> errors_;
  std::map<Column, std::size_t> columns_;
  std::size_t width_ = 0;
  std::map<std::string, std::string> titles_;  // prefix -> the title it has in the new pack
  std::map<const game::Category*, ImportedCategory> categories_;
  // Points at the values inside categories_. That holds as more are added, because a std::map does
  // not move its entries, but erasing one, or copying the Importer, would leave pointers to the
  // wrong place.
  std::vector<const ImportedCategory*> order_;
  std::map<std::string, fs::path> pictures_;
};

// The built-in pack's titles by prefix, for a category the file names by its prefix.
std::map<std::string, std::string> BuiltInTitles() {
  content::Diagnostics ignored;
  auto pack = content::ReadPack(content::EmbeddedPackSource(), ignored);
  std::map<std::string, std::string> titles;
  for (const auto& category : pack->categories) titles[category.prefix] = category.title;
  return titles;
}

bool WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  // Closed before the stream is tested: a full disk may show only when the last buffered bytes are
  // written out.
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

// Reads the file, parses it into rows, lets the Importer make levels of them, reads the resulting
// levels.toml back as a pack, and only then touches the disk. Each stage ends in status 1 when it
// fails, with the reason on standard error.
int PackImport(const std::string& file, const std::string& directory) {
  // Binary, so that the line breaks reach the parser as they are and the size below is the file's
  // size in bytes.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "tovi: cannot read %s\n", file.c_str());
    return 1;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (text.size() > content::kMaxPackFileBytes) {
    std::fprintf(stderr, "tovi: %s is longer than the %zu bytes a pack's levels may hold\n",
                 file.c_str(), content::kMaxPackFileBytes);
    return 1;
  }
  if (text.starts_with(kByteOrderMark)) text.erase(0, kByteOrderMark.size());

  csv_parser parser;
  // Strict mode makes a stray quote an error instead of a guess at its meaning; the second flag
  // does the same for a quoted cell still open at the end of the file.
  csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI);
  // Has to follow csv_init, which sets the comma.
  if (fs::path(file).extension() == ".tsv") csv_set_delim(&parser, CSV_TAB);
  Reading reading;
  const std::size_t parsed =
      csv_parse(&parser, text.data(), text.size(), OnCell, OnRowEnd, &reading);
  // csv_parse returns how many bytes it took, fewer than given when it stopped at an error.
  // csv_fini then hands over a last row that has no line break behind it; it is skipped after an
  // error, so that the reason read next is still the parser's first.
  const bool whole =
      parsed == text.size() && csv_fini(&parser, OnCell, OnRowEnd, &reading) == CSV_SUCCESS;
  // Taken before csv_free, while the parser still holds its error.
  const std::string why = whole ? "" : csv_strerror(csv_error(&parser));
  csv_free(&parser);

  Importer importer(file, fs::path(file).parent_path());
  if (!whole) {
    // The place is one past what was finished: with two rows complete and one cell of the third
    // read, the error is told at 3:2.
    importer.Error(static_cast<int>(reading.rows.size()) + 1,
                   static_cast<int>(reading.current.cells.size()) + 1,
                   why + ": a quote in a cell must be doubled (\"\"), and a quoted cell closed");
  } else {
    importer.Read(reading.rows, BuiltInTitles());
  }
  // Tested only when nothing else is wrong, as a file whose rows were all refused has no levels
  // either and has its errors already.
  if (importer.errors().empty() && importer.levelCount() == 0)
    importer.Error(2, 1, "no levels: add a row for each level under the header row");

  std::error_code ec;
  // A directory that does not exist yet or is empty goes on; one with content is left as it is, so
  // an import does not mix with or replace files already there.
  if (importer.errors().empty() && fs::exists(directory, ec) && !fs::is_empty(directory, ec)) {
    std::fprintf(stderr, "tovi: %s is not empty; name a new directory for the pack\n",
                 directory.c_str());
    return 1;
  }
  const std::string levels = importer.Levels(fs::path(file).stem().string());
  // What the import made is read as the game will read it before anything is written.
  if (importer.errors().empty()) {
    content::Diagnostics found;
    // A pack source held in memory, for ReadPack to go through the same reading as a pack on disk.
    // Levels come from the text just made; a picture is known by the size of the file it will be
    // copied from, and its content is not offered. It only refers to the text and the picture map,
    // so both must outlive it.
    struct Made : content::PackSource {
      const std::string& levels;
      const std::map<std::string, fs::path>& pictures;
      Made(const std::string& l, const std::map<std::string, fs::path>& p)
          : levels(l), pictures(p) {}
      std::string Describe() const override { return "the imported pack"; }
      std::vector<std::string> Files() const override { return {"levels.toml"}; }
      std::optional<std::string> Read(const std::string& path) const override {
        if (path == "levels.toml") return levels;
        return std::nullopt;
      }
      std::optional<std::uintmax_t> SizeOf(const std::string& path) const override {
        if (path == "levels.toml") return levels.size();
        auto it = pictures.find(path);
        if (it == pictures.end()) return std::nullopt;
        std::error_code e;
        const std::uintmax_t size = fs::file_size(it->second, e);
        // A picture that can no longer be measured counts as not being in the pack.
        if (e) return std::nullopt;
        return size;
      }
    } made(levels, importer.pictures());
    content::ReadPack(made, found);
    // Only errors are printed here and stop the import; warnings and notes do not, and the closing
    // message names `tovi check` for the full report.
    for (const auto& d : found.all())
      if (!d.warning && !d.note) std::fprintf(stderr, "%s\n", d.ToString().c_str());
    if (found.HasErrors()) return 1;
  }
  if (!importer.errors().empty()) {
    for (const std::string& error : importer.errors()) std::fprintf(stderr, "%s\n", error.c_str());
    std::fprintf(stderr, "tovi: %zu problem(s) in %s; nothing was written\n",
                 importer.errors().size(), file.c_str());
    return 1;
  }

  // Makes the pack's directory and its parents along with "pictures", and is content if they exist
  // already, so levels.toml has a place to go.
  fs::create_directories(fs::path(directory) / "pictures", ec);
  bool written = !ec && WriteText(fs::path(directory) / "levels.toml", levels);
  // After the first failure `written` stays false and no further picture is copied.
  for (const auto& [name, from] : importer.pictures())
    written = written && fs::copy_file(from, fs::path(directory) / name, ec);
  // The directory was made before it was known to be needed; a pack without pictures does not keep
  // an empty one.
  if (importer.pictures().empty()) fs::remove(fs::path(directory) / "pictures", ec);
  if (!written) {
    std::fprintf(stderr, "tovi: cannot write the pack in %s\n", directory.c_str());
    return 1;
  }
  std::printf(
      "%zu levels in %zu categories written to %s; check them with `tovi check %s`, play "
      "them with `tovi play --pack %s`.\n",
      importer.levelCount(), importer.categoryCount(), directory.c_str(), directory.c_str(),
      directory.c_str());
  return 0;
}

}  // namespace app
