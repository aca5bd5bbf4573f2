#include "check/layout_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/registry.h"
#include "engine/utf8.h"
#include "engine/widgets.h"
#include "frontend/canvas/look.h"
#include "frontend/canvas/paint_list.h"
#include "frontend/canvas/rich_text.h"
#include "frontend/canvas/scene_view.h"
#include "game/ads/ad_offer_gate.h"
#include "game/economy/hint_item_gate.h"
#include "game/economy/price_note.h"
#include "game/navigation/page_routing.h"
#include "game/quiz/input_button.h"
#include "game/quiz/level_widgets.h"
#include "game/shell/canvas_fit.h"

namespace check {

struct LayoutCheck::Shown {
  struct Box {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(float px, float py) const {
      return px >= x && px < x + w && py >= y && py < y + h;
    }
    bool Covers(const Box& b) const {
      return b.x >= x - 0.5f && b.y >= y - 0.5f && b.x + b.w <= x + w + 0.5f &&
             b.y + b.h <= y + h + 0.5f;
    }
  };
  explicit Shown(engine::Object& root);
  std::vector<engine::Object*> visible;      // in drawing order
  std::vector<const engine::Image*> images;  // of each, or nullptr
  std::vector<const engine::Label*> labels;  // of each with a text, or nullptr
  std::vector<char> controls;                // of each, whether it is a control
  std::vector<char> layers;  // of each, whether it takes the pointer, and so covers what it holds
  // Of each, the drawn box its text sits on: itself or its nearest ancestor with a filled
  // picture (a button's face, a bar, a panel), as an index into `visible`, or -1.
  std::vector<std::ptrdiff_t> boxes;
  // The view on each of kScreenShapes: its canvas, and each object's rectangle in canvas units.
  // What is drawn behind a text is looked for at the middle of every line of it, on every
  // screen at every text size: the pictures that paint anything (a sprite, or a colour not
  // fully transparent, which alone changes a blend) in drawing order, each with its rectangle
  // beside it.
  struct Painted {
    std::size_t order;  // index in `visible`
    Box rect;
    engine::Color color;
    bool sprite;
  };
  struct OnScreen {
    frontend::canvas::CanvasFit fit;
    std::vector<Box> rects;
    std::vector<Painted> painted;
  };
  std::array<OnScreen, kScreenShapeCount> screens;
};

namespace {

using Box = LayoutCheck::Shown::Box;

Box Intersection(const Box& a, const Box& b) {
  float x = std::max(a.x, b.x), y = std::max(a.y, b.y);
  float right = std::min(a.x + a.w, b.x + b.w), bottom = std::min(a.y + a.h, b.y + b.h);
  return {x, y, std::max(0.0f, right - x), std::max(0.0f, bottom - y)};
}

Box BoxOf(const frontend::canvas::CanvasBox& b) {
  return {b.x, b.y, b.w, b.h};
}

Box BoxOf(const frontend::canvas::PixelRect& r) {
  return {r.x, r.y, r.w, r.h};
}

// On the reference canvas, unscaled.
Box RectOf(const engine::Object& o) {
  return BoxOf(frontend::canvas::CanvasFit{}.Place(o).rect);
}

// Of a label's backing and the box it is drawn on (either may be missing), the first whose
// padding one of `lines` is in, or nullptr. A label's rect alone is not drawn: a text may come
// to its edge.
const Box* TouchedBox(const std::vector<Box>& lines, const Box* backing, const Box* box) {
  auto inside = [](const Box& b, const Box& line) {
    const float x = frontend::canvas::kTextPaddingX, y = frontend::canvas::kTextPaddingY;
    return line.x >= b.x + x - 0.5f && line.x + line.w <= b.x + b.w - x + 0.5f &&
           line.y >= b.y + y - 0.5f && line.y + line.h <= b.y + b.h - y + 0.5f;
  };
  for (const Box* b : {backing, box})
    for (const Box& line : lines)
      if (b && line.w > 0 && !inside(*b, line)) return b;
  return nullptr;
}

bool Meet(const Box& a, const Box& b) {
  Box both = Intersection(a, b);
  return both.w >= 1 && both.h >= 1;
}

std::string Units(float v) {
  return std::to_string(std::lround(v));
}

// The canvas of `screen` as the game fits it: the scene's scaler's reference, with the match
// MatchCanvas gives that shape; in canvas units.
frontend::canvas::CanvasFit FitOf(const std::vector<engine::Object*>& visible,
                                  const frontend::canvas::Screen& screen) {
  frontend::canvas::CanvasFit reference = frontend::canvas::FitCanvas(visible, screen);
  return frontend::canvas::FitScreen(
      reference.referenceWidth, reference.referenceHeight,
      static_cast<float>(game::CanvasMatchMode(screen.width, screen.height)), screen);
}

std::string TypeName(const engine::Component& c) {
  return c.type() ? c.type()->name : std::string();
}

// A shown text: its lines where the window draws them.
struct ShownText {
  std::size_t order = 0;  // index in the drawing order
  const engine::Object* object = nullptr;
  const engine::Label* label = nullptr;
  std::vector<Box> lines;
  float height = 0;
};

// A colour as #rrggbb.
std::string Hex(engine::Color c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(c >> 8));
  return text;
}

std::string Short(const std::string& text) {
  std::string plain = frontend::canvas::PlainText(text);
  std::replace(plain.begin(), plain.end(), '\n', ' ');
  if (plain.size() > 40) {
    plain = plain.substr(0, engine::CodePointStart(plain, 37)) + "...";
  }
  return "\"" + plain + "\"";
}

// A layer that a scene opens over the rest: a hidden object with a button and a picture that
// spans most of the canvas (a popup's backdrop).
bool IsPopup(const engine::Object& o) {
  Box r = RectOf(o);
  return !o.activeSelf() && o.Get<engine::Button>() && o.Get<engine::Image>() && r.w >= 500 &&
         r.h >= 900;
}

// The covers that the screen lays over offers it will not take now (the visit's ad spent, no
// hint item to sell): the check looks at the offers both ways.
std::vector<engine::Object*> OfferCovers(const std::vector<engine::Object*>& objects) {
  std::vector<engine::Object*> covers;
  for (engine::Object* o : objects)
    for (const auto& c : o->components()) {
      if (auto* gate = dynamic_cast<game::AdOfferGate*>(c.get()); gate && gate->cover)
        covers.push_back(gate->cover);
      if (auto* gate = dynamic_cast<game::HintItemGate*>(c.get()); gate && gate->cover)
        covers.push_back(gate->cover);
    }
  return covers;
}

// Views the scene as it is and, where it holds covers of offers, once more with them all shown.
template <class View>
void WithCoversAndWithout(const std::vector<engine::Object*>& covers, View view) {
  std::vector<bool> shown;
  for (engine::Object* cover : covers) shown.push_back(cover->activeSelf());
  view("");
  if (covers.empty()) return;
  for (engine::Object* cover : covers) cover->SetActive(true);
  view(" with its offers covered");
  for (std::size_t i = 0; i < covers.size(); ++i) covers[i]->SetActive(shown[i]);
}

}  // namespace

// Each shown object's rectangles, once: the contrast and overlap tests look at them again and
// again, at every text size.
LayoutCheck::Shown::Shown(engine::Object& root) : visible(frontend::canvas::VisibleUnder(root)) {
  images.reserve(visible.size());
  labels.reserve(visible.size());
  controls.reserve(visible.size());
  for (const engine::Object* o : visible) {
    images.push_back(o->Get<engine::Image>());
    const auto* label = o->Get<engine::Label>();
    labels.push_back(label && !label->text().empty() ? label : nullptr);
    controls.push_back(frontend::canvas::IsControl(*o));
    layers.push_back(o->Get<engine::Button>() || o->Get<engine::TextInput>());
  }
  std::unordered_map<const engine::Object*, std::ptrdiff_t> index;
  for (std::size_t i = 0; i < visible.size(); ++i) {
    index.emplace(visible[i], static_cast<std::ptrdiff_t>(i));
    // The filled picture a text is drawn on: the nearest one of it and its parents that holds
    // its middle (a note placed beside its button is not on the button).
    std::ptrdiff_t box = -1;
    const Box own = RectOf(*visible[i]);
    const float midX = own.x + own.w / 2, midY = own.y + own.h / 2;
    for (const engine::Object* o = visible[i]; o && box < 0; o = o->parent()) {
      const auto* image = o->Get<engine::Image>();
      if (auto found = index.find(o); found != index.end() && image && (image->color & 0xff) != 0) {
        const Box under = RectOf(*o);
        if (midX >= under.x && midX <= under.x + under.w && midY >= under.y &&
            midY <= under.y + under.h)
          box = found->second;
      }
    }
    boxes.push_back(box);
  }
  for (std::size_t k = 0; k < kScreenShapeCount; ++k) {
    OnScreen& on = screens[k];
    on.fit = FitOf(visible, kScreenShapes[k].screen);
    on.rects.reserve(visible.size());
    for (const engine::Object* o : visible) on.rects.push_back(BoxOf(on.fit.Place(*o).rect));
    for (std::size_t i = 0; i < visible.size(); ++i)
      if (const engine::Image* image = images[i];
          image && ((image->color & 0xff) != 0 || !image->sprite.empty()))
        on.painted.push_back({i, on.rects[i], image->color, !image->sprite.empty()});
  }
}

void FillWrittenTexts(engine::Object& root) {
  for (engine::Object* o : AllUnder(root)) {
    // A price note writes into a label of its popup; a far-off price makes its longest text.
    for (const auto& c : o->components())
      if (auto* note = dynamic_cast<game::PriceNote*>(c.get()); note && note->note)
        note->note->SetText(game::PriceNote::Text(0, 1000000));
    auto* label = o->Get<engine::Label>();
    if (!label) continue;
    for (const auto& c : o->components()) {
      std::string type = TypeName(*c);
      if (type == "CorrectAnswerText") {
        label->SetText("Think about it again!");
      } else if (type == "HintCount") {
        label->SetText("x 1000000");
        label->SetSign("+1000", game::HintCount::kGainColor);  // the ad's reward coming in
      } else if (type == "UseHint") {
        label->SetText("x 1000000");
      } else if (type == "CorrectLevelText") {
        label->SetText("1000 레벨 클리어시 잠금 해제됩니다.");
      } else if (type == "CategoryProgress") {
        label->SetText("1000 / 1000");
      } else if (type == "PopupText" || type == "Textad" || type == "TextHintBuy" ||
                 type == "TexthintUse" || type == "LevelText") {
        c->Start();  // each writes its caption into its own label, and does nothing else
      }
    }
  }
}

// The message is made only for a place and kind not warned of yet: a prefab's text that
// overflows on one screen does so again on every level of every page.
template <class Message>
void LayoutCheck::Warn(const content::Position& where, const std::string& kind,
                       const Message& message) {
  std::string key = where.file + ":" + std::to_string(where.line) + ":" +
                    std::to_string(where.column) + ":" + kind;
  if (!warned_.insert(key).second) return;
  if (diagnostics_)
    diagnostics_->Warning(where, message());
  else
    findings_.push_back({std::move(key), where, message()});
}

void LayoutCheck::Report(const std::vector<LayoutFinding>& found) {
  for (const LayoutFinding& f : found)
    if (warned_.insert(f.key).second) diagnostics_->Warning(f.where, f.message);
}

const frontend::canvas::FittedText& LayoutCheck::LaidOut(const engine::Label& label, float width,
                                                         float height,
                                                         frontend::canvas::TextMeasure& measure) {
  // The same text in the same rectangle lays out the same way in every view and scene that
  // shows it: a level's texts are looked at in several views, a prefab's on every level.
  // The key is made in a buffer kept for it: a text found again costs no allocation.
  std::string& key = key_;
  key.assign(label.text());
  auto append = [&key](const auto& value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
  };
  key += '\0';
  append(label.color);
  append(label.fontSize);
  append(label.align);
  append(width);
  append(height);
  if (auto found = laidOut_.find(key); found != laidOut_.end()) return found->second;
  // A full pack's texts stay bounded: at most two generations of kMostLaidOut.
  if (laidOut_.size() >= kMostLaidOut) laidOutBefore_ = std::exchange(laidOut_, {});
  if (auto before = laidOutBefore_.find(key); before != laidOutBefore_.end()) {
    frontend::canvas::FittedText fitted = std::move(before->second);
    laidOutBefore_.erase(before);
    return laidOut_.emplace(key, std::move(fitted)).first->second;
  }
  // Laid out as the front ends lay it out: inside the padding, grown as far as it fits there.
  const float inner = std::max(0.0f, std::floor(width) - 2 * frontend::canvas::kTextPaddingX);
  const float innerHeight = std::max(0.0f, height - 2 * frontend::canvas::kTextPaddingY);
  return laidOut_
      .emplace(key,
               frontend::canvas::FitLabelText(label, inner, innerHeight, 1, textScale_, measure))
      .first->second;
}

const std::vector<frontend::canvas::PixelRect>& LayoutCheck::SignLines(
    const engine::Label& label, const frontend::canvas::PixelRect& rect,
    frontend::canvas::TextMeasure& measure) {
  // A counter's sign stands at the same place on every level of a page and in every view of one.
  std::string& key = key_;
  key.assign(label.text()).append(1, '\0').append(label.sign()).append(1, '\0');
  auto append = [&key](const auto& value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
  };
  append(label.signColor());
  append(label.color);
  append(label.fontSize);
  append(label.align);
  append(label.background);
  append(rect);
  if (auto found = signLines_.find(key); found != signLines_.end()) return found->second;
  if (signLines_.size() >= kMostLaidOut) signLines_.clear();
  std::vector<frontend::canvas::PixelRect> lines;
  for (const frontend::canvas::PaintStep& step :
       frontend::canvas::LabelSteps(label, rect, 1, textScale_, measure))
    if (step.kind == frontend::canvas::PaintStep::Kind::Line) lines.push_back(step.rect);
  return signLines_.emplace(key, std::move(lines)).first->second;
}

double LayoutCheck::Contrast(engine::Color ink, engine::Color behind) {
  // A pack has few colours, and each pair is looked at on every level.
  const std::uint64_t key = (std::uint64_t{ink} << 32) | behind;
  auto [at, fresh] = contrast_.try_emplace(key, 0.0);
  if (fresh) at->second = frontend::canvas::ContrastRatio(ink, behind);
  return at->second;
}

void LayoutCheck::CheckView(engine::Object& root, const PlaceOf& place, const std::string& view) {
  CheckView(Shown(root), place, view);
}

void LayoutCheck::CheckView(const Shown& shown, const PlaceOf& place, const std::string& view) {
  const std::string size =
      textScale_ == 1 ? std::string()
                      : " at text size " + std::to_string(std::lround(textScale_ * 100)) + " %";
  for (std::size_t k = 0; k < kScreenShapeCount; ++k) {
    const char* screen = kScreenShapes[k].name;
    CheckScreen(shown, k, place,
                view + (*screen ? std::string(" on a ") + screen + " screen" : "") + size);
  }
}

void LayoutCheck::CheckScreen(const Shown& shown, std::size_t screen, const PlaceOf& place,
                              const std::string& at) {
  const std::vector<engine::Object*>& visible = shown.visible;
  const frontend::canvas::CanvasFit& fit = shown.screens[screen].fit;
  const std::vector<Box>& rects = shown.screens[screen].rects;
  const auto& painted = shown.screens[screen].painted;
  const Box safe = BoxOf(fit.safe);
  frontend::canvas::EstimatedMeasure measure;
  // What a notice drawn as the `drawn`th object may not cover: a control drawn before it, at its
  // place on this screen.
  auto coveredControl = [&](const Box& notice, std::size_t drawn) -> const engine::Object* {
    for (std::size_t j = 0; j < drawn; ++j)
      if (shown.controls[j] && Meet(notice, rects[j])) return visible[j];
    return nullptr;
  };
  std::vector<ShownText> texts;
  for (std::size_t i = 0; i < visible.size(); ++i) {
    const engine::Object& o = *visible[i];
    const Box& rect = rects[i];
    if (shown.controls[i]) {
      if (rect.w + 0.5f < frontend::canvas::kSmallestTarget ||
          rect.h + 0.5f < frontend::canvas::kSmallestTarget)
        Warn(place(o), "target", [&] {
          return "\"" + o.Path() + "\": a control of " + Units(rect.w) + " x " + Units(rect.h) +
                 " units, under " + Units(frontend::canvas::kSmallestTarget) + " x " +
                 Units(frontend::canvas::kSmallestTarget) +
                 " (44 CSS pixels on a 360-wide phone) (" + at + "); make it larger";
        });
      if (!safe.Covers(rect))
        Warn(place(o), "unsafe", [&] {
          return "\"" + o.Path() + "\": a control outside the screen's safe area (" + at +
                 "); anchor it inside its parent's edges or leave it in the middle";
        });
    }
    if (const engine::Image* image = shown.images[i];
        image && !image->sprite.empty() && screen == 0 &&
        textScale_ == frontend::canvas::kTextScales[0]) {
      engine::Color behind = 0x000000ff;
      for (const auto& under : painted) {
        if (under.order >= i) break;
        if (under.rect.Contains(rect.x + rect.w / 2, rect.y + rect.h / 2))
          behind = frontend::canvas::Blend(behind, under.color);
      }
      const content::Position where = place(o);
      const bool outlined = (image->outline & 0xff) != 0;
      std::string key = image->sprite + '\0' + where.file + ':' + std::to_string(where.line) + ':' +
                        std::to_string(where.column) + ':' + Hex(behind) + (outlined ? "o" : "");
      if (picturesSeen_.insert(std::move(key)).second)
        pictures_.push_back({image->sprite, behind,
                             rect.w < frontend::canvas::kSmallestTarget &&
                                 rect.h < frontend::canvas::kSmallestTarget,
                             outlined, where, "\"" + o.Path() + "\" (" + at + ")"});
    }
    const engine::Label* label = shown.labels[i];
    if (!label) continue;
    const frontend::canvas::FittedText& fitted = LaidOut(*label, rect.w, rect.h, measure);
    const frontend::canvas::TextLayout& layout = fitted.layout;
    ShownText text{i, &o, label, {}, static_cast<float>(layout.height)};
    float top = rect.y + (rect.h - static_cast<float>(layout.height)) / 2;
    for (const auto& run : layout.runs)
      text.lines.push_back({rect.x + frontend::canvas::kTextPaddingX + static_cast<float>(run.x),
                            top + static_cast<float>(run.y), static_cast<float>(run.width),
                            static_cast<float>(run.height)});
    if (text.height > rect.h + 0.5f)
      Warn(place(o), "overflow", [&] {
        return "\"" + o.Path() + "\": the text " + Short(label->text()) + " needs " +
               std::to_string(std::lround(text.height)) + " units of height and its rect has " +
               std::to_string(std::lround(rect.h)) + " (" + at +
               "); make the rect taller, the font smaller or the text shorter";
      });
    else if (const Box* box = TouchedBox(text.lines, (label->background & 0xff) ? &rect : nullptr,
                                         shown.boxes[i] < 0 ? nullptr : &rects[shown.boxes[i]]))
      Warn(place(o), "touch", [&] {
        return "\"" + o.Path() + "\": the text " + Short(label->text()) +
               " comes closer to the edge of " +
               (box == &rect ? std::string("its backing")
                             : "its box \"" + visible[shown.boxes[i]]->Path() + "\"") +
               " than the padding of " + Units(frontend::canvas::kTextPaddingX) +
               " units at the sides and " + Units(frontend::canvas::kTextPaddingY) +
               " above and below (" + at +
               "); make the box larger, the font smaller or the text shorter";
      });
    for (const auto& run : layout.runs)
      if (static_cast<float>(run.pixelSize) + 0.5f < frontend::canvas::kSmallestText) {
        Warn(place(o), "small text", [&] {
          return "\"" + o.Path() + "\": the text " + Short(label->text()) + " is " +
                 std::to_string(run.pixelSize) + " units high, under " +
                 Units(frontend::canvas::kSmallestText) + " (12 CSS pixels on a 360-wide phone) (" +
                 at + "); make its font larger";
        });
        break;
      }
    for (const Box& line : text.lines)
      if (line.w > 0 && !safe.Covers(line)) {
        Warn(place(o), "unsafe", [&] {
          return "\"" + o.Path() + "\": the text " + Short(label->text()) +
                 " reaches outside the screen's safe area (" + at +
                 "); anchor it inside its parent's edges or leave it in the middle";
        });
        break;
      }
    // A notice that comes and goes over what the scene shows: a message on its backing, and
    // a counter's sign beside its text, drawn as the front ends draw it.
    std::vector<Box> notices;
    if (label->background & 0xff) notices.push_back(rect);
    if (!label->sign().empty())
      for (const frontend::canvas::PixelRect& line :
           SignLines(*label, {rect.x, rect.y, rect.w, rect.h}, measure)) {
        notices.push_back(BoxOf(line));
        text.lines.push_back(BoxOf(line));
      }
    for (const Box& notice : notices)
      if (const engine::Object* control = coveredControl(notice, i)) {
        Warn(place(o), "notice:" + control->Path(), [&] {
          return "\"" + o.Path() + "\": the notice " + Short(label->text()) +
                 " covers the control \"" + control->Path() + "\" (" + at +
                 "); give it a place where no control is";
        });
        break;
      }
    // Contrast at the middle of each line, against everything drawn before it there.
    for (std::size_t r = 0; r < layout.runs.size(); ++r) {
      const Box& line = text.lines[r];
      if (line.w <= 0) continue;
      float px = line.x + line.w / 2, py = line.y + line.h / 2;
      engine::Color behind = 0x000000ff;
      bool overPicture = false;
      for (const auto& under : painted) {
        if (under.order > i) break;
        if (!under.rect.Contains(px, py)) continue;
        behind = frontend::canvas::Blend(behind, under.color);
        overPicture |= under.sprite;
      }
      if (label->background & 0xff) behind = frontend::canvas::Blend(behind, label->background);
      if (overPicture) continue;  // a picture's colours are its own; its texts sit beside it
      engine::Color ink = frontend::canvas::Blend(behind, layout.runs[r].color);
      double ratio = Contrast(ink, behind);
      double needed =
          frontend::canvas::ContrastNeeded(static_cast<float>(layout.runs[r].pixelSize));
      if (ratio + 1e-9 < needed) {
        char figures[96];
        std::snprintf(figures, sizeof figures, "%.2f:1 (%s on %s), under %.1f:1", ratio,
                      Hex(ink).c_str(), Hex(behind).c_str(), needed);
        Warn(place(o), "contrast", [&] {
          return "\"" + o.Path() + "\": the text " + Short(label->text()) + " has a contrast of " +
                 figures + " (" + at + "); darken or lighten the text or what is behind it";
        });
        break;
      }
    }
    texts.push_back(std::move(text));
  }
  // The reachability rule judges covers on the reference canvas (the first screen): a layer that
  // covers a control there has to cover it here too, and one that does not has to leave it.
  if (screen > 0) {
    const std::vector<Box>& reference = shown.screens[0].rects;
    for (std::size_t i = 0; i < visible.size(); ++i) {
      if (!shown.controls[i]) continue;
      for (std::size_t j = i + 1; j < visible.size(); ++j) {
        if (!shown.layers[j] || visible[j]->IsWithin(*visible[i])) continue;
        const bool there = reference[j].Covers(reference[i]), here = rects[j].Covers(rects[i]);
        if (there == here) continue;
        Warn(place(*visible[j]), "cover:" + visible[i]->Path(), [&] {
          return "\"" + visible[j]->Path() + "\" " + (there ? "covers" : "does not cover") +
                 " the control \"" + visible[i]->Path() +
                 "\" on the reference canvas, which says what the player can reach, but " +
                 (there ? "not" : "does") + " here (" + at +
                 "); anchor both alike, or stretch the layer as far as what it covers";
        });
        break;
      }
    }
  }
  // The game's own notices show in a band across the top, over whatever the scene draws there.
  const Box band = BoxOf(frontend::canvas::NoticePlace(fit).rect);
  if (const engine::Object* control = coveredControl(band, visible.size()))
    Warn(place(*control), "notice band", [&] {
      return "\"" + control->Path() +
             "\": the game's notices (\"+1,000 Tovi Coins\", \"Progress could not be saved\") show "
             "in a band across the top of the screen, " +
             Units(frontend::canvas::kNoticeHeight) + " units high, which covers this control (" +
             at + "); move it lower";
    });
  // Two texts over each other, unless an opaque picture drawn between them hides the first.
  // Lines meet only where the boxes around each text's lines meet: most pairs stop there.
  std::vector<Box> around;
  around.reserve(texts.size());
  for (const ShownText& text : texts) {
    Box all = text.lines.empty() ? Box{} : text.lines.front();
    for (const Box& line : text.lines) {
      const float right = std::max(all.x + all.w, line.x + line.w);
      const float bottom = std::max(all.y + all.h, line.y + line.h);
      all.x = std::min(all.x, line.x);
      all.y = std::min(all.y, line.y);
      all.w = right - all.x;
      all.h = bottom - all.y;
    }
    around.push_back(all);
  }
  for (std::size_t a = 0; a < texts.size(); ++a) {
    for (std::size_t b = a + 1; b < texts.size(); ++b) {
      const Box near = Intersection(around[a], around[b]);
      if (near.w < 0.5f || near.h < 0.5f) continue;
      bool overlap = false;
      for (const Box& la : texts[a].lines) {
        for (const Box& lb : texts[b].lines) {
          Box both = Intersection(la, lb);
          if (both.w < 1 || both.h < 1) continue;
          bool hidden = false;
          for (std::size_t k = texts[a].order + 1; k <= texts[b].order && !hidden; ++k) {
            const engine::Image* image = shown.images[k];
            hidden = image && (image->color & 0xff) == 0xff && rects[k].Covers(both);
          }
          overlap |= !hidden;
        }
      }
      if (!overlap) continue;
      Warn(place(*texts[b].object), "overlap:" + texts[a].object->Path(), [&] {
        return "\"" + texts[b].object->Path() + "\": the text " + Short(texts[b].label->text()) +
               " is drawn over \"" + texts[a].object->Path() + "\" (" +
               Short(texts[a].label->text()) + ") (" + at +
               "); move one of them or let an opaque panel cover the other";
      });
    }
  }
}

namespace {

// Each check looks at the same views of one build of each scene: what a view shows does not
// depend on the text size.
void ViewAll(const std::vector<LayoutCheck*>& checks, engine::Object& root, const PlaceOf& place,
             const std::string& view) {
  const LayoutCheck::Shown shown(root);
  for (LayoutCheck* check : checks) check->CheckView(shown, place, view);
}

void FixedSceneViews(const std::vector<LayoutCheck*>& checks, const content::Pack& pack,
                     const std::string& name, engine::Object& root) {
  PlaceOf place = ScenePlaces(*pack.files.at("scenes/" + name + ".json"));
  const std::vector<engine::Object*> all = AllUnder(root);
  const std::vector<engine::Object*> covers = OfferCovers(all);
  WithCoversAndWithout(covers, [&](const std::string& covered) {
    ViewAll(checks, root, place, "scene \"" + name + "\"" + covered);
    for (engine::Object* popup : all) {
      if (!IsPopup(*popup)) continue;
      popup->SetActive(true);
      ViewAll(checks, root, place,
              "scene \"" + name + "\"" + covered + " with \"" + popup->Path() + "\" open");
      popup->SetActive(false);
    }
  });
}

void PageViews(const std::vector<LayoutCheck*>& checks, const content::Pack& pack,
               const content::AuthoredCategory& category, const std::string& name,
               engine::Object& root) {
  PlaceOf place = PagePlaces(pack);
  ViewAll(checks, root, place, "page \"" + name + "\"");
  engine::Object* tiles = root.Find("Tiles");
  engine::Object* nav = root.Find("Nav");
  bool firstLevel = true;
  for (engine::Object* levelObject : AllUnder(root)) {
    auto* level = levelObject->Get<game::InputButton>();
    if (!level) continue;
    // The popups' texts are the prefab's own, the same on every level: checked over the first
    // level of each page.
    const bool popups = firstLevel;
    firstLevel = false;
    // The level as its tile opens it.
    const std::string view =
        "level " + std::to_string(level->mylevel) + " of \"" + category.title + "\"";
    levelObject->SetActive(true);
    if (tiles) tiles->SetActive(false);
    if (nav) nav->SetActive(false);
    const std::vector<engine::Object*> inside = AllUnder(*levelObject);
    // The level's offers covered are the prefab's own too: looked at over the first level.
    WithCoversAndWithout(popups ? OfferCovers(inside) : std::vector<engine::Object*>{},
                         [&](const std::string& covered) {
                           ViewAll(checks, root, place, view + covered);
                           for (engine::Object* popup : inside) {
                             if (!popups || !IsPopup(*popup)) continue;
                             popup->SetActive(true);
                             ViewAll(checks, root, place,
                                     view + covered + " with \"" + popup->name() + "\" open");
                             popup->SetActive(false);
                           }
                         });
    for (engine::Object* o : inside) {
      auto* pair = o->Get<game::RightUpHinyAns>();
      if (!pair || !pair->hintimage) continue;
      pair->hintimage->SetActive(true);
      ViewAll(checks, root, place, view + " with its hint image shown");
      pair->hintimage->SetActive(false);
    }
    if (level->clear) {
      bool noclearShown = level->noclear && level->noclear->activeSelf();
      if (level->noclear) level->noclear->SetActive(false);
      level->clear->SetActive(true);
      ViewAll(checks, root, place, view + " cleared");
      level->clear->SetActive(false);
      if (level->noclear) level->noclear->SetActive(noclearShown);
    }
    levelObject->SetActive(false);
    if (tiles) tiles->SetActive(true);
    if (nav) nav->SetActive(true);
  }
}

// The scenes of `content` that pass `wanted`, each built and looked at in turn.
void CheckScenes(const std::vector<LayoutCheck*>& checks, const content::GameContent& content,
                 engine::Engine& scratch, const std::function<bool(const LaidOutScene&)>& wanted) {
  for (const LaidOutScene& scene : LaidOutScenes(content.pack())) {
    if (!wanted(scene)) continue;
    engine::Object root(scratch, "", nullptr);
    content::Diagnostics ignored;  // the pack's own check reports what does not build
    if (content.BuildScene(scene.name, root, ignored))
      CheckSceneViews(checks, content.pack(), scene, root);
  }
}

}  // namespace

std::vector<LaidOutScene> LaidOutScenes(const content::Pack& pack) {
  std::vector<LaidOutScene> scenes;
  for (const char* name : content::kFixedScenes) scenes.push_back({name, nullptr});
  for (const auto& category : pack.categories) {
    const int written = content::WrittenPageCount(category);
    const int reachable = content::PageCountOf(category);
    for (int page = 1; page <= std::min(written + 1, reachable); ++page)
      scenes.push_back({game::PageSceneName(category.prefix, page), &category});
  }
  return scenes;
}

void CheckSceneViews(const std::vector<LayoutCheck*>& checks, const content::Pack& pack,
                     const LaidOutScene& scene, engine::Object& root) {
  FillWrittenTexts(root);
  if (scene.category)
    PageViews(checks, pack, *scene.category, scene.name, root);
  else
    FixedSceneViews(checks, pack, scene.name, root);
}

void LayoutCheck::CheckPack(const content::GameContent& content, engine::Engine& scratch) {
  CheckPackAtScales({this}, content, scratch);
}

void LayoutCheck::CheckFixedScenes(const content::GameContent& content, engine::Engine& scratch) {
  CheckScenes({this}, content, scratch, [](const LaidOutScene& s) { return !s.category; });
}

void CheckPackAtScales(const std::vector<LayoutCheck*>& checks, const content::GameContent& content,
                       engine::Engine& scratch) {
  CheckScenes(checks, content, scratch, [](const LaidOutScene&) { return true; });
}

}  // namespace check
