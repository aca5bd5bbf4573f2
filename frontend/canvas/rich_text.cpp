/*
 * Turns marked-up text into spans of one style each, and spans into placed runs. ParseRichText
 * keeps a stack of styles that tags push and pop, and starts a new span where the style changes.
 * LayoutText cuts the spans into words, which may cross span borders, and feeds words, spaces and
 * newlines in order to a LineBreaker. That gathers fragments for the current line and places them
 * when the line ends. Finish comes last: it ends the open line and moves the layout out.
 */
#include "frontend/canvas/rich_text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/color.h"
#include "engine/utf8.h"

namespace frontend::canvas {
namespace {

// strtof rather than from_chars: the browser build's standard library reads no floats with it.
// The program never changes the C locale, so the decimal point is '.'.
std::optional<float> ParseSize(std::string_view number) {
  // Plain decimals only: no sign, no white space, no hexadecimal, no "inf".
  if (number.find_first_not_of("0123456789.") != std::string_view::npos) return std::nullopt;
  std::string text(number);
  char* end = nullptr;
  float value = std::strtof(text.c_str(), &end);
  // The end must be reached, so "1.2.3", which strtof reads only as far as "1.2", is refused, and
  // so is a lone ".". An empty number gives 0 and fails the test for above zero; a run of digits
  // too long for a float gives infinity.
  if (end != text.c_str() + text.size() || !(value > 0) || !std::isfinite(value))
    return std::nullopt;
  return value;
}

// A tag changes the style stacks and returns true; anything else is left as text.
bool ApplyTag(std::string_view tag, std::vector<TextStyle>& styles) {
  // Starts from the current style, so nested tags add up: <b><size=40> gives bold text at 40.
  TextStyle next = styles.back();
  if (tag == "b") {
    next.bold = true;
  } else if (tag.starts_with("color=")) {
    auto color = engine::ParseHexColor(tag.substr(6));
    if (!color) return false;
    next.color = *color;
  } else if (tag.starts_with("size=")) {
    auto size = ParseSize(tag.substr(5));
    if (!size) return false;
    next.size = *size;
  } else if (tag == "/b" || tag == "/color" || tag == "/size") {
    // Closing pops the latest style; a stray closing tag at the bottom changes nothing.
    if (styles.size() > 1) styles.pop_back();
    return true;
  } else {
    return false;
  }
  styles.push_back(next);
  return true;
}

// A piece of a word in one style: "a<b>b</b>" is one word of two fragments.
struct Fragment {
  std::string text;
  TextStyle style;
};

class LineBreaker {
 public:
  LineBreaker(float scale, int maxWidth, engine::Align align, TextMeasure& measure,
              const TextStyle& base)
      : scale_(scale), maxWidth_(maxWidth), align_(align), measure_(measure), lineStyle_(base) {}

  // Spaces wait here until a word follows on the same line. Those at a wrap, at the start of a
  // line or at its end are dropped and count for no width.
  void Space(const TextStyle& style) { pendingSpaces_.push_back({" ", style}); }

  void Newline(const TextStyle& style) {
    // Ends the line before the style changes, so an empty line gets its height from the style that
    // was set when it began.
    FinishLine();
    lineStyle_ = style;
  }

  void Word(const std::vector<Fragment>& word) {
    int wordWidth = 0;
    for (const auto& f : word) wordWidth += Width(f);
    int spaceWidth = 0;
    for (const auto& s : pendingSpaces_) spaceWidth += Width(s);
    // With maxWidth 100, a line of 60, a space of 5 and a word of 40 make 105, so the word wraps.
    // An empty line is not ended here, or a too long word would leave a blank line above it.
    if (!line_.empty() && lineWidth_ + spaceWidth + wordWidth > maxWidth_) FinishLine();
    if (!line_.empty()) {
      for (auto& s : pendingSpaces_) Append(s, Width(s));
    }
    pendingSpaces_.clear();
    if (line_.empty() && wordWidth > maxWidth_) {
      BreakLongWord(word);
      return;
    }
    for (const auto& f : word) Append(f, Width(f));
  }

  TextLayout Finish() {
    FinishLine();
    return std::move(layout_);
  }

 private:
  int Px(const TextStyle& s) const { return PixelSize(s.size, scale_); }
  int Width(const Fragment& f) { return measure_.Width(f.text, Px(f.style), f.style.bold); }

  void Append(const Fragment& f, int width) {
    // Joins neighbours of equal style into one run, which FinishLine then measures as a whole.
    if (!line_.empty() && line_.back().style == f.style)
      line_.back().text += f.text;
    else
      line_.push_back(f);
    lineWidth_ += width;
  }

  // Starts on an empty line. At 10 pixels a character and a maxWidth of 35, "abcdefgh" becomes
  // "abc", "def" and "gh", and the last line stays open at 20 for what follows.
  void BreakLongWord(const std::vector<Fragment>& word) {
    for (const auto& f : word) {
      std::string_view text = f.text;
      std::size_t start = 0;
      while (start < text.size()) {
        // The longest piece of this fragment that still fits the line, at least one code point.
        std::size_t end = engine::NextCodePoint(text, start);
        int width = measure_.Width(text.substr(start, end - start), Px(f.style), f.style.bold);
        while (end < text.size()) {
          std::size_t further = engine::NextCodePoint(text, end);
          int w = measure_.Width(text.substr(start, further - start), Px(f.style), f.style.bold);
          if (lineWidth_ + w > maxWidth_) break;
          end = further;
          width = w;
        }
        // An earlier fragment fills the line so far that not even this piece fits: end the line
        // and try again from the same start. On an empty line the piece is placed even if too
        // wide, so the loop always moves on.
        if (!line_.empty() && lineWidth_ + width > maxWidth_) {
          FinishLine();
          continue;
        }
        Append({std::string(text.substr(start, end - start)), f.style}, width);
        start = end;
        if (start < text.size()) FinishLine();
      }
    }
  }

  void FinishLine() {
    pendingSpaces_.clear();
    int ascent = 0, height = 0;
    // A line without text still takes up height, so blank lines show and an empty text is one line
    // high.
    if (line_.empty()) {
      ascent = measure_.Ascent(Px(lineStyle_), lineStyle_.bold);
      height = measure_.LineHeight(Px(lineStyle_), lineStyle_.bold);
    }
    std::vector<LaidOutRun> runs;
    int x = 0;
    for (const auto& f : line_) {
      int px = Px(f.style);
      LaidOutRun run{f.text, f.style.bold, f.style.color, px, x, 0, 0, 0};
      run.width = measure_.Width(f.text, px, f.style.bold);
      run.height = measure_.LineHeight(px, f.style.bold);
      ascent = std::max(ascent, measure_.Ascent(px, f.style.bold));
      height = std::max(height, run.height);
      x += run.width;
      runs.push_back(std::move(run));
    }
    // For maxWidth 100 and a line of 61, right alignment shifts by 39 and centring by 19, rounded
    // down.
    int offset = align_ == engine::Align::Left    ? 0
                 : align_ == engine::Align::Right ? maxWidth_ - x
                                                  : (maxWidth_ - x) / 2;
    // With ascents of 30 and 20 on a line, the second run sits 10 pixels lower than the first.
    // layout_.height is still the top of this line, as it grows only after the loop.
    for (auto& run : runs) {
      // Runs of different sizes share one baseline.
      run.y = layout_.height + ascent - measure_.Ascent(run.pixelSize, run.bold);
      run.x += offset;
      // A run of spaces alone, in a style unlike its neighbours', has already moved the runs after
      // it and needs no drawing.
      if (run.text.find_first_not_of(' ') != std::string::npos)
        layout_.runs.push_back(std::move(run));
    }
    layout_.width = std::max(layout_.width, x);
    layout_.height += height;
    if (!line_.empty()) lineStyle_ = line_.back().style;
    line_.clear();
    lineWidth_ = 0;
  }

  float scale_;
  int maxWidth_;
  engine::Align align_;
  TextMeasure& measure_;
  TextStyle lineStyle_;  // the height of a line without text
  std::vector<Fragment> line_;
  int lineWidth_ = 0;
  std::vector<Fragment> pendingSpaces_;
  TextLayout layout_;
};

}  // namespace

// Rounds to the nearest pixel but never below 1: 28 at scale 1.5 gives 42, and 0.2 at scale 1
// gives 1.
int PixelSize(float size, float scale) {
  return std::max(1, static_cast<int>(std::lround(size * scale)));
}

std::vector<TextSpan> ParseRichText(std::string_view richText, const TextStyle& base) {
  std::vector<TextSpan> spans;
  std::vector<TextStyle> styles{base};
  auto add = [&](std::string_view text) {
    if (text.empty()) return;
    if (!spans.empty() && spans.back().style == styles.back())
      spans.back().text += text;
    else
      spans.push_back({std::string(text), styles.back()});
  };
  std::size_t i = 0;
  while (i < richText.size()) {
    std::size_t open = richText.find('<', i);
    if (open == std::string_view::npos) {
      add(richText.substr(i));
      break;
    }
    add(richText.substr(i, open - i));
    std::size_t close = richText.find('>', open);
    if (close != std::string_view::npos &&
        ApplyTag(richText.substr(open + 1, close - open - 1), styles)) {
      i = close + 1;
    } else {
      // Only the "<" becomes text, and reading goes on right after it, so a real tag further on
      // still counts: in "a < <b>c" the first try sees " <b" and fails, the second finds "b".
      add("<");
      i = open + 1;
    }
  }
  return spans;
}

std::string PlainText(std::string_view richText) {
  std::string plain;
  for (const TextSpan& span : ParseRichText(richText, TextStyle{})) plain += span.text;
  return plain;
}

TextLayout LayoutText(const std::vector<TextSpan>& spans, float scale, int maxWidth,
                      engine::Align align, TextMeasure& measure) {
  TextStyle base = spans.empty() ? TextStyle{} : spans.front().style;
  LineBreaker lines(scale, maxWidth, align, measure, base);
  // Kept from span to span, so a change of style inside a word is no place to wrap.
  std::vector<Fragment> word;
  auto endWord = [&] {
    if (!word.empty()) lines.Word(word);
    word.clear();
  };
  for (const auto& span : spans) {
    std::string_view text = span.text;
    std::size_t start = 0;
    // Runs one step past the last character to store the rest of the span. That step does not end
    // the word, which the next span may continue.
    for (std::size_t i = 0; i <= text.size(); ++i) {
      bool end = i == text.size();
      char c = end ? '\0' : text[i];
      if (!end && c != ' ' && c != '\n' && c != '\t') continue;
      if (i > start) word.push_back({std::string(text.substr(start, i - start)), span.style});
      start = i + 1;
      if (end) break;
      endWord();
      if (c == '\n')
        lines.Newline(span.style);
      else
        lines.Space(span.style);
    }
  }
  endWord();
  return lines.Finish();
}

}  // namespace frontend::canvas
