/*
 * Builds a tree of JsonValue nodes from JSON text, each with the line and column where it starts,
 * by listening to nlohmann's streaming parser. ParseJson feeds the text through an iterator that
 * counts consumed characters, and the Builder shares that count: at each callback it scans
 * backwards from there to find where the token began. A stack of pointers to the open arrays and
 * objects decides where the next value lands. A callback that returns false stops the parser, and
 * ParseJson then reports one error and returns nothing.
 */
#include "content/json_doc.h"

#include <iterator>
#include <nlohmann/json.hpp>

namespace content {
namespace {

// An input iterator over the text that counts what the parser has consumed.
class CountingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  // The count lives outside the iterator, so copies made by the parser and the Builder all see the
  // same number.
  CountingIterator(const char* at, std::size_t* consumed) : at_(at), consumed_(consumed) {}
  reference operator*() const { return *at_; }
  CountingIterator& operator++() {
    ++at_;
    ++*consumed_;
    return *this;
  }
  CountingIterator operator++(int) {
    CountingIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const CountingIterator& other) const { return at_ == other.at_; }
  bool operator!=(const CountingIterator& other) const { return at_ != other.at_; }

 private:
  const char* at_;
  std::size_t* consumed_;
};

class Builder : public nlohmann::json_sax<nlohmann::json> {
 public:
  Builder(std::string_view text, const std::string& file, const std::size_t& consumed)
      : text_(text), file_(file), consumed_(consumed) {
    BuildLineStarts();
  }

  bool null() override { return Add(JsonValue{}, 4); }
  bool boolean(bool v) override {
    JsonValue value;
    value.kind = JsonValue::Kind::Bool;
    value.boolean = v;
    // The length lets TokenStart step back from the literal's end to its first letter.
    return Add(std::move(value), v ? 4 : 5);
  }
  bool number_integer(number_integer_t v) override {
    JsonValue value;
    value.kind = JsonValue::Kind::Int;
    value.integer = v;
    return AddNumber(std::move(value));
  }
  bool number_unsigned(number_unsigned_t v) override {
    JsonValue value;
    value.kind = JsonValue::Kind::Int;
    // nlohmann sends non-negative integers here, so only the upper bound needs a test:
    // 9223372036854775808 is one too many and is held at INT64_MAX with the flag set.
    value.integerOverflow = v > static_cast<std::uint64_t>(INT64_MAX);
    value.integer = value.integerOverflow ? INT64_MAX : static_cast<std::int64_t>(v);
    return AddNumber(std::move(value));
  }
  bool number_float(number_float_t v, const string_t& raw) override {
    JsonValue value;
    // A whole number too long for 64 bits arrives as a float; keep it an integer that overflows.
    bool integral = raw.find_first_of(".eE") == std::string::npos;
    value.kind = integral ? JsonValue::Kind::Int : JsonValue::Kind::Float;
    value.integerOverflow = integral;
    // The sign of the text picks the end to hold at: -99999999999999999999 becomes INT64_MIN.
    value.integer = integral ? (raw[0] == '-' ? INT64_MIN : INT64_MAX) : 0;
    value.number = v;
    return AddNumber(std::move(value));
  }
  bool string(string_t& v) override {
    JsonValue value;
    value.kind = JsonValue::Kind::String;
    value.string = std::move(v);
    return Place(std::move(value), StringStart());
  }
  // JSON text has no binary values; the interface merely demands the callback.
  bool binary(binary_t&) override { return false; }
  bool start_object(std::size_t) override { return Open(JsonValue::Kind::Object); }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(JsonValue::Kind::Array); }
  bool end_array() override { return Close(); }
  bool key(string_t& k) override {
    // The null is a placeholder that Slot hands out for the value that follows. Repeated keys are
    // both kept, and keyPositions grows in step with members.
    stack_.back()->members.push_back({std::move(k), JsonValue{}});
    stack_.back()->keyPositions.push_back(At(StringStart()));
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    error_ = e.what();
    // nlohmann's message is "[json.exception.parse_error.101] parse error at line L, column C:
    // ..."; keep the part after the position, which says what was expected.
    auto colon = error_.find(": ", error_.find("column"));
    if (colon != std::string::npos) error_ = error_.substr(colon + 2);
    return false;
  }

  std::unique_ptr<JsonValue> TakeRoot() { return std::move(root_); }
  const std::string& error() const { return error_; }
  const std::string& limit() const { return limit_; }
  // The count stands one past the last character read, hence the step back; empty text has read
  // nothing and stays at 0.
  Position ErrorPosition() const { return At(consumed_ == 0 ? 0 : consumed_ - 1); }

 private:
  void BuildLineStarts() {
    lineStarts_.push_back(0);
    for (std::size_t i = 0; i < text_.size(); ++i)
      if (text_[i] == '\n') lineStarts_.push_back(i + 1);
  }

  Position At(std::size_t offset) const {
    auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
    std::size_t line = static_cast<std::size_t>(it - lineStarts_.begin());
    std::size_t column = offset - lineStarts_[line - 1] + 1;
    return {file_, static_cast<int>(line), static_cast<int>(column)};
  }

  // The parser has read one past the closing quote (or exactly to it at the end of the text).
  std::size_t StringStart() const {
    std::size_t end = std::min(consumed_, text_.size());
    while (end > 0 && text_[end - 1] != '"') --end;
    if (end == 0) return 0;
    std::size_t i = end - 1;  // the closing quote
    while (i > 0) {
      --i;
      if (text_[i] != '"') continue;
      // A quote inside a string follows an odd number of backslashes (one for an escaped quote,
      // three when an escaped backslash comes before it). The opening quote follows none, so the
      // walk ends there.
      std::size_t slashes = 0;
      while (i >= slashes + 1 && text_[i - slashes - 1] == '\\') ++slashes;
      if (slashes % 2 == 0) return i;
    }
    return 0;
  }

  std::size_t TokenStart(std::size_t length) const {
    std::size_t end = std::min(consumed_, text_.size());
    // After a literal the parser has looked one character further.
    while (end > 0 && (end > text_.size() || !IsTokenChar(text_[end - 1]))) --end;
    return end >= length ? end - length : 0;
  }

  std::size_t NumberStart() const {
    // A number ends only when the parser sees the character after it. In "[12," the count is 4;
    // this steps over the comma to 3, and the next loop goes back over the digits to 1.
    std::size_t end = std::min(consumed_, text_.size());
    while (end > 0 && !IsTokenChar(text_[end - 1])) --end;
    std::size_t start = end;
    while (start > 0 && IsTokenChar(text_[start - 1])) --start;
    return start;
  }

  static bool IsTokenChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == '-' || c == '+' || c == '.' ||
           c == 'E';
  }

  bool Add(JsonValue value, std::size_t length) {
    return Place(std::move(value), TokenStart(length));
  }
  bool AddNumber(JsonValue value) { return Place(std::move(value), NumberStart()); }

  // Every value counts; returning false stops the parser where it is.
  bool Counted() {
    if (++values_ <= kMaxJsonValues) return true;
    limit_ = "more than " + std::to_string(kMaxJsonValues) + " values in one file";
    return false;
  }

  bool Place(JsonValue value, std::size_t offset) {
    // Counted first, so that a refused value adds no node to the tree.
    if (!Counted()) return false;
    value.where = At(offset);
    Slot() = std::move(value);
    return true;
  }

  bool Open(JsonValue::Kind kind) {
    if (!Counted()) return false;
    if (stack_.size() >= kMaxJsonDepth) {
      limit_ = "arrays and objects nest more than " + std::to_string(kMaxJsonDepth) + " deep";
      return false;
    }
    JsonValue value;
    value.kind = kind;
    // The bracket was the last character consumed.
    value.where = At(consumed_ == 0 ? 0 : consumed_ - 1);
    JsonValue& slot = Slot();
    slot = std::move(value);
    // The pointer holds while this container is open: its parent's list can grow, and so move,
    // only after Close has taken this one off the stack.
    stack_.push_back(&slot);
    return true;
  }

  bool Close() {
    // Its lists grew by doubling; a pack's files stay parsed for as long as the game runs.
    JsonValue& closed = *stack_.back();
    closed.items.shrink_to_fit();
    closed.members.shrink_to_fit();
    closed.keyPositions.shrink_to_fit();
    stack_.pop_back();
    return true;
  }

  // Where the next value goes: the root, the newest member of an object, or a new array item.
  JsonValue& Slot() {
    // An empty stack means the top-level value.
    if (stack_.empty()) {
      root_ = std::make_unique<JsonValue>();
      return *root_;
    }
    JsonValue& parent = *stack_.back();
    if (parent.kind == JsonValue::Kind::Array) return parent.items.emplace_back();
    // The parser reports a key before its value, so an object has a newest member here.
    return parent.members.back().second;
  }

  std::string_view text_;
  // The file name, the text and the count belong to the caller and must outlive the Builder.
  const std::string& file_;
  const std::size_t& consumed_;
  std::vector<std::size_t> lineStarts_;
  std::vector<JsonValue*> stack_;
  std::unique_ptr<JsonValue> root_;
  std::string error_;
  std::string limit_;  // the limit the text went past, when that stopped the parser
  std::size_t values_ = 0;
};

}  // namespace

const JsonValue* JsonValue::Member(std::string_view key) const {
  // A plain search in file order: the first of repeated keys wins, and a value that is no object
  // has no members to match.
  for (auto& [name, value] : members)
    if (name == key) return &value;
  return nullptr;
}

std::string_view JsonValue::KindName() const {
  switch (kind) {
    case Kind::Null:
      return "null";
    case Kind::Bool:
      return "a boolean";
    case Kind::Int:
      return "an integer";
    case Kind::Float:
      return "a number";
    case Kind::String:
      return "a string";
    case Kind::Array:
      return "an array";
    case Kind::Object:
      return "an object";
  }
  return "a value";
}

std::unique_ptr<JsonValue> ParseJson(std::string_view text, const std::string& file,
                                     Diagnostics& diagnostics) {
  std::size_t consumed = 0;
  Builder builder(text, file, consumed);
  CountingIterator first(text.data(), &consumed);
  CountingIterator last(text.data() + text.size(), &consumed);
  // By default nlohmann also refuses text left over after the first complete value.
  bool ok = nlohmann::json::sax_parse(first, last, &builder);
  if (!ok) {
    // A stop at a limit does not pass through parse_error, so error() would be empty; the limit is
    // asked first.
    if (!builder.limit().empty())
      diagnostics.Error(builder.ErrorPosition(), "too much for a pack file: " + builder.limit());
    else
      diagnostics.Error(builder.ErrorPosition(), "not valid JSON: " + builder.error());
    return nullptr;
  }
  return builder.TakeRoot();
}

}  // namespace content
