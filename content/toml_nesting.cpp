#include "content/toml_nesting.h"

#include <cstddef>
#include <vector>

namespace content {
namespace {

// One pass over the text, line by line at the top level: a table header sets the depth its
// keys start from; a key's parts add to it, and so does every array and inline table of its
// value. Text that is not TOML is passed over: the reader then says what is wrong with it.
class NestingScan {
 public:
  explicit NestingScan(std::string_view text) : text_(text) {
    if (text_.starts_with("\xEF\xBB\xBF")) at_ = 3;  // a byte order mark is no character
  }

  std::optional<TextPlace> Run() {
    while (!past_ && !AtEnd()) Line();
    return past_;
  }

 private:
  bool AtEnd() const { return at_ >= text_.size(); }
  char Peek(std::size_t ahead = 0) const {
    return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0';
  }
  void Next() {
    const char c = text_[at_++];
    if (c == '\n') {
      ++place_.line;
      place_.column = 1;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++place_.column;  // the first byte of a character; UTF-8's continuation bytes add none
    }
  }
  void SkipBlanks() {
    while (!AtEnd() && (Peek() == ' ' || Peek() == '\t')) Next();
  }
  void SkipToLineEnd() {
    while (!AtEnd() && Peek() != '\n') Next();
  }

  // False, with the place, for a depth past the limit.
  bool Within(int depth) {
    if (depth <= kMaxTomlDepth) return true;
    past_ = place_;
    return false;
  }

  void Line() {
    SkipBlanks();
    if (AtEnd()) return;
    const char c = Peek();
    if (c == '\n' || c == '\r') {
      Next();
    } else if (c == '#') {
      SkipToLineEnd();
    } else if (c == '[') {
      Next();
      if (Peek() == '[') Next();  // an array of tables: [[category.level]]
      tableDepth_ = Key(0, "]#");
      SkipToLineEnd();
    } else {
      const int parts = Key(tableDepth_, "=#");
      if (past_) return;
      if (Peek() != '=') return SkipToLineEnd();
      Next();
      Value(tableDepth_ + parts);
    }
  }

  // Counts the parts of the dotted key that starts here, up to one of `ends` outside quotes or
  // the line's end, each part one level below `base`.
  int Key(int base, std::string_view ends) {
    SkipBlanks();
    int parts = 1;
    if (!Within(base + parts)) return parts;
    while (!AtEnd()) {
      const char c = Peek();
      if (c == '\n' || ends.find(c) != std::string_view::npos) break;
      if (c == '"' || c == '\'') {
        SkipQuotedKey(c);
        continue;
      }
      Next();
      if (c != '.') continue;
      SkipBlanks();
      if (!Within(base + ++parts)) break;
    }
    return parts;
  }

  // A quoted key holds no line break; a basic one takes escapes.
  void SkipQuotedKey(char quote) {
    Next();
    while (!AtEnd() && Peek() != '\n') {
      const char c = Peek();
      Next();
      if (c == quote) return;
      if (quote == '"' && c == '\\' && !AtEnd() && Peek() != '\n') Next();
    }
  }

  // A string value: basic or literal, on one line or, tripled, on several.
  void SkipString(char quote) {
    const bool multiline = Peek(1) == quote && Peek(2) == quote;
    if (!multiline) return SkipQuotedKey(quote);
    Next();
    Next();
    Next();
    while (!AtEnd()) {
      const char c = Peek();
      if (quote == '"' && c == '\\') {
        Next();
        if (!AtEnd()) Next();
        continue;
      }
      if (c == quote && Peek(1) == quote && Peek(2) == quote) {
        Next();
        Next();
        Next();
        // Up to two quotes more belong to the string: """say "hi"""" ends in one.
        for (int i = 0; i < 2 && !AtEnd() && Peek() == quote; ++i) Next();
        return;
      }
      Next();
    }
  }

  // A key's value, to the end of its line or, when it opens arrays and inline tables, to where
  // the last of them closes; an inline table's keys add their parts to its depth.
  void Value(int depth) {
    struct Open {
      char close;
      int depth;
    };
    std::vector<Open> open;  // at most kMaxTomlDepth: the scan stops past it
    int here = depth;
    bool keyNext = false;
    while (!AtEnd()) {
      if (keyNext) {
        keyNext = false;
        SkipBlanks();
        const char c = Peek();
        if (AtEnd() || c == '}' || c == ',' || c == '#' || c == '\n') continue;
        const int parts = Key(open.back().depth, "=,}#");
        if (past_) return;
        here = open.back().depth + parts;
        if (Peek() == '=') Next();
        continue;
      }
      const char c = Peek();
      if (c == '\n' && open.empty()) return;
      if (c == '"' || c == '\'') {
        SkipString(c);
      } else if (c == '#') {
        SkipToLineEnd();
      } else if (c == '[' || c == '{') {
        if (!Within(here + 1)) return;
        Next();
        open.push_back({c == '[' ? ']' : '}', ++here});
        keyNext = c == '{';
      } else if (c == ']' || c == '}') {
        Next();
        if (!open.empty() && open.back().close == c) open.pop_back();
        here = open.empty() ? depth : open.back().depth;
      } else if (c == ',') {
        Next();
        if (open.empty()) continue;
        here = open.back().depth;
        keyNext = open.back().close == '}';
      } else {
        Next();
      }
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
  TextPlace place_;
  int tableDepth_ = 0;  // the parts of the last table header
  std::optional<TextPlace> past_;
};

}  // namespace

std::optional<TextPlace> PastTheTomlDepth(std::string_view text) {
  return NestingScan(text).Run();
}

}  // namespace content
