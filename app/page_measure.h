// Text measured by the page's Canvas 2D with the web font (page/src/painter.js), so that the
// shared layout wraps and centres it exactly as the page then draws it. A call from the core
// into the page costs more than the measuring itself, so the sizes are asked for in batches: a
// layout that meets texts not measured yet gives them a guess and lists them, the page
// measures the whole list in one call (Measure), and the layout runs again, until it meets
// nothing new. What was measured is kept until the page's font changes (Forget).
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "frontend/canvas/rich_text.h"

namespace app {

class PageMeasure : public frontend::canvas::TextMeasure {
 public:
  int Width(std::string_view utf8, int pixelSize, bool bold) override;
  int Ascent(int pixelSize, bool bold) override;
  int LineHeight(int pixelSize, bool bold) override;

  // Whether a layout since the last Measure met a text or a size it only guessed.
  bool Guessed() const { return !wantedTexts_.empty() || !wantedSizes_.empty(); }
  // Asks the page for everything guessed, in one call for the texts and one for the sizes.
  void Measure();
  // The page's font changed (the web font arrived): every size is asked for again.
  void Forget();

 private:
  using TextKey = std::tuple<int, bool, std::string>;
  using SizeKey = std::pair<int, bool>;
  struct Metrics {
    int ascent = 0, lineHeight = 0;
  };
  const Metrics* MetricsOf(int pixelSize, bool bold);

  std::map<TextKey, int, std::less<>> widths_;
  std::map<SizeKey, Metrics> metrics_;
  std::set<TextKey> wantedTexts_;
  std::set<SizeKey> wantedSizes_;
};

}  // namespace app
