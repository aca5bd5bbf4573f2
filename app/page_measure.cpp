#include "app/page_measure.h"

#include <emscripten/emscripten.h>

#include <vector>

#include <nlohmann/json.hpp>

// Both take a JSON list ([[text, pixelSize, bold], ...] and [[pixelSize, bold], ...]) and
// write one int a text (its width) or two a size (ascent, line height) at `out`.
EM_JS(void, tovi_page_text_widths, (const char* json, int* out), {
  const texts = JSON.parse(UTF8ToString(json));
  for (let i = 0; i < texts.length; i++)
    HEAP32[(out >> 2) + i] = Module.toviMeasure.width(texts[i][0], texts[i][1], texts[i][2]);
});
EM_JS(void, tovi_page_text_metrics, (const char* json, int* out), {
  const sizes = JSON.parse(UTF8ToString(json));
  for (let i = 0; i < sizes.length; i++) {
    HEAP32[(out >> 2) + 2 * i] = Module.toviMeasure.ascent(sizes[i][0], sizes[i][1]);
    HEAP32[(out >> 2) + 2 * i + 1] = Module.toviMeasure.lineHeight(sizes[i][0], sizes[i][1]);
  }
});

namespace app {
namespace {

constexpr std::size_t kMostTexts = 20000;

// A guess near the web font's own sizes, so that a first layout already looks like the last.
int GuessedWidth(std::string_view utf8, int pixelSize) {
  int characters = 0;
  for (unsigned char c : utf8)
    if ((c & 0xc0) != 0x80) ++characters;
  return characters * pixelSize * 3 / 5;
}

}  // namespace

int PageMeasure::Width(std::string_view utf8, int pixelSize, bool bold) {
  if (utf8.empty()) return 0;
  auto key = std::make_tuple(pixelSize, bold, std::string(utf8));
  if (auto it = widths_.find(key); it != widths_.end()) return it->second;
  wantedTexts_.insert(std::move(key));
  return GuessedWidth(utf8, pixelSize);
}

const PageMeasure::Metrics* PageMeasure::MetricsOf(int pixelSize, bool bold) {
  if (auto it = metrics_.find({pixelSize, bold}); it != metrics_.end()) return &it->second;
  wantedSizes_.insert({pixelSize, bold});
  return nullptr;
}

int PageMeasure::Ascent(int pixelSize, bool bold) {
  const Metrics* metrics = MetricsOf(pixelSize, bold);
  return metrics ? metrics->ascent : pixelSize * 4 / 5;
}

int PageMeasure::LineHeight(int pixelSize, bool bold) {
  const Metrics* metrics = MetricsOf(pixelSize, bold);
  return metrics ? metrics->lineHeight : pixelSize;
}

void PageMeasure::Measure() {
  // A long game meets many texts; a screen shows few, and the next layout asks again.
  if (widths_.size() > kMostTexts) widths_.clear();
  if (!wantedTexts_.empty()) {
    nlohmann::json texts = nlohmann::json::array();
    for (const auto& [size, bold, text] : wantedTexts_) texts.push_back({text, size, bold});
    std::vector<int> out(wantedTexts_.size());
    tovi_page_text_widths(
        texts.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str(), out.data());
    std::size_t i = 0;
    for (const TextKey& key : wantedTexts_) widths_.emplace(key, out[i++]);
    wantedTexts_.clear();
  }
  if (!wantedSizes_.empty()) {
    nlohmann::json sizes = nlohmann::json::array();
    for (const auto& [size, bold] : wantedSizes_) sizes.push_back({size, bold});
    std::vector<int> out(2 * wantedSizes_.size());
    tovi_page_text_metrics(sizes.dump().c_str(), out.data());
    std::size_t i = 0;
    for (const SizeKey& key : wantedSizes_) {
      metrics_[key] = {out[i], out[i + 1]};
      i += 2;
    }
    wantedSizes_.clear();
  }
}

void PageMeasure::Forget() {
  widths_.clear();
  metrics_.clear();
}

}  // namespace app
