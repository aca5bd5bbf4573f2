#include "content/svg_cost.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <iterator>
#include <optional>
#include <utility>

#include "content/picture_file.h"

namespace content {
namespace {

// The rasteriser draws these; every other element only styles or groups them.
constexpr std::string_view kShapes[] = {"path",     "rect",    "circle", "ellipse",
                                        "polyline", "polygon", "line"};
// The properties the rasteriser reads numbers from (a path's `d` and a shape's `points` too),
// each between spaces.
constexpr std::string_view kNumeric =
    " x y width height rx ry cx cy r fx fy x1 y1 x2 y2 viewBox offset transform gradientTransform"
    " stroke-width stroke-miterlimit stroke-dashoffset font-size opacity fill-opacity"
    " stroke-opacity stop-opacity ";
// What a curve counts among a path's segments: the rasteriser cuts each into many lines.
constexpr std::size_t kCurveSegments = 3;

std::string_view LocalName(std::string_view name) {
  std::size_t bar = name.rfind('|');
  return bar == std::string_view::npos ? name : name.substr(bar + 1);
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool IsSeparator(char c) {
  return c == ',' || std::isspace(static_cast<unsigned char>(c));
}

// A number as SVG writes it ("1.5", "-2e3", ".5"; a second "." or a sign starts the next one),
// from `at`, which it moves past it; nullopt, moving one character on, where none starts.
std::optional<double> NextNumber(std::string_view s, std::size_t& at) {
  const std::size_t start = at;
  std::size_t i = at;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  const std::size_t digits = i;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
  }
  if (i == digits || (i == digits + 1 && s[digits] == '.')) {
    at = start + 1;
    return std::nullopt;
  }
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t e = i + 1;
    if (e < s.size() && (s[e] == '+' || s[e] == '-')) ++e;
    if (e < s.size() && std::isdigit(static_cast<unsigned char>(s[e]))) {
      i = e;
      while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    }
  }
  at = i;
  const std::size_t from = s[start] == '+' ? start + 1 : start;
  double value = 0;
  if (std::from_chars(s.data() + from, s.data() + i, value).ec == std::errc::result_out_of_range) {
    // Past a double either way: as good as nothing below, as good as endless above.
    const std::string_view token = s.substr(from, i - from);
    const std::size_t e = token.find_first_of("eE");
    const bool tiny = e != std::string_view::npos && e + 1 < token.size() && token[e + 1] == '-';
    value = tiny ? 0 : token[0] == '-' ? -HUGE_VAL : HUGE_VAL;
  }
  return value;
}

// The largest magnitude of the numbers in `value` (endless past a double).
double Largest(std::string_view value) {
  double largest = 0;
  for (std::size_t at = 0; at < value.size();) {
    if (auto v = NextNumber(value, at)) largest = std::max(largest, std::abs(*v));
  }
  return largest;
}

// The numbers a command of a path takes at a time, and the segments each such group makes.
int Parameters(char command) {
  switch (command | 0x20) {
    case 'h':
    case 'v':
      return 1;
    case 'c':
      return 6;
    case 's':
    case 'q':
      return 4;
    case 'a':
      return 7;
    default:
      return 2;  // m, l, t, and numbers after z or after a letter the rasteriser ignores
  }
}

std::size_t Weight(char command) {
  switch (command | 0x20) {
    case 'c':
    case 's':
    case 'q':
    case 't':
    case 'a':
      return kCurveSegments;
    default:
      return 1;
  }
}

// The segments of a path's `d` as the rasteriser makes them: a move, a line or a close is one, a
// curve or an arc (drawn as curves) kCurveSegments.
std::size_t PathSegments(std::string_view d) {
  std::size_t segments = 0;
  char command = 'M';
  int taken = 0;  // numbers of the command's current group
  for (std::size_t at = 0; at < d.size();) {
    const char c = d[at];
    if (IsSeparator(c)) {
      ++at;
      continue;
    }
    if (std::isalpha(static_cast<unsigned char>(c)) && c != 'e' && c != 'E') {
      command = c;
      taken = 0;
      ++at;
      if ((c | 0x20) == 'z') ++segments;
      continue;
    }
    // An arc's two flags may stand without a separator: "a1 1 0 01 5 5".
    const bool flag = (command | 0x20) == 'a' && (taken == 3 || taken == 4);
    if (flag && (c == '0' || c == '1')) {
      ++at;
    } else if (!NextNumber(d, at)) {
      continue;
    }
    if (++taken == Parameters(command)) {
      taken = 0;
      segments += Weight(command);
    }
  }
  return segments;
}

// The points of a polyline's or polygon's `points`: each makes one segment.
std::size_t PointSegments(std::string_view points) {
  std::size_t numbers = 0;
  for (std::size_t at = 0; at < points.size();) {
    if (IsSeparator(points[at])) {
      ++at;
    } else if (NextNumber(points, at)) {
      ++numbers;
    }
  }
  return (numbers + 1) / 2;
}

// The most a 2 x 2 matrix [a c; b d] enlarges: its largest singular value.
double Enlarging(double a, double b, double c, double d) {
  const double sum = a * a + b * b + c * c + d * d;
  const double det = a * d - b * c;
  return std::sqrt((sum + std::sqrt(std::max(0.0, sum * sum - 4 * det * det))) / 2);
}

// The most a `transform` list enlarges: the product of what each of its functions does. The
// rasteriser's reader takes a function's name wherever it stands ("xscale(9)" scales) and its
// numbers from the next parentheses, so every name counts, each with the numbers after it.
double TransformScale(std::string_view list) {
  constexpr double kDegrees = 3.14159265358979323846 / 180;
  constexpr std::string_view kEnlarging[] = {"matrix", "scale", "skewX", "skewY"};
  double scale = 1;
  std::size_t open = 0;  // the parentheses the names so far take their numbers from
  std::size_t numbersOf = std::string_view::npos;
  std::vector<double> n;
  for (std::size_t at = 0; at < list.size(); ++at) {
    std::string_view name;
    for (std::string_view known : kEnlarging)
      if (list.substr(at, known.size()) == known) name = known;
    if (name.empty()) continue;
    if (open < at) open = list.find('(', at);
    if (open == std::string_view::npos) break;
    if (numbersOf != open) {  // read once for all the names before the same parentheses
      numbersOf = open;
      n.clear();
      for (std::size_t i = open + 1; i < list.size() && list[i] != ')' && n.size() < 6;) {
        if (IsSeparator(list[i])) {
          ++i;
        } else if (auto v = NextNumber(list, i)) {
          n.push_back(*v);
        }
      }
    }
    if (name == "matrix" && n.size() == 6) {
      scale *= Enlarging(n[0], n[1], n[2], n[3]);
    } else if (name == "scale" && !n.empty()) {
      scale *= std::max(std::abs(n[0]), std::abs(n.size() > 1 ? n[1] : n[0]));
    } else if (name == "skewX" && !n.empty()) {
      scale *= Enlarging(1, 0, std::tan(n[0] * kDegrees), 1);
    } else if (name == "skewY" && !n.empty()) {
      scale *= Enlarging(1, std::tan(n[0] * kDegrees), 0, 1);
    }
  }
  return scale;
}

// Each "name: value" of a style attribute or of a sheet's rule, in order.
template <typename Each>
void Declarations(std::string_view text, const Each& each) {
  for (std::size_t at = 0; at <= text.size();) {
    std::size_t end = text.find_first_of(";{}", at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view declaration = text.substr(at, end - at);
    if (std::size_t colon = declaration.find(':'); colon != std::string_view::npos)
      each(Trimmed(declaration.substr(0, colon)), Trimmed(declaration.substr(colon + 1)));
    at = end + 1;
  }
}

std::string Whole(double v) {
  return std::to_string(static_cast<long long>(v));
}

std::string Number(double v) {
  char text[32];
  auto [end, error] = std::to_chars(text, text + sizeof text, v, std::chars_format::general, 6);
  return error == std::errc() ? std::string(text, end) : "a great deal";
}

}  // namespace

SvgCost::SvgCost(std::string_view bytes) {
  // Only references reach the rasteriser's reader undecoded ("&#32;" would be the number 32).
  std::size_t at = bytes.find('&');
  if (at == std::string_view::npos) return;
  int line = 1 + static_cast<int>(std::count(bytes.begin(), bytes.begin() + at, '\n'));
  std::size_t lineStart = bytes.rfind('\n', at);
  std::size_t column = at - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
  Refuse("a character or entity reference (\"&...;\") at line " + std::to_string(line) +
         ", column " + std::to_string(column) +
         ", which the window's reader does not decode; write the character itself");
}

void SvgCost::Root(double width, double height) {
  shorterSide_ = std::min(width, height);
  longerSide_ = std::max(width, height);
  // As many pixels a unit as the shorter side is small: numbers as small as they may be are
  // drawn as large as they may be.
  if (shorterSide_ > 0 && shorterSide_ < 1 / kMostSvgNumber)
    Refuse("its size in its own units (its viewBox, or its width and height) is less than 1/" +
           Whole(kMostSvgNumber) + " on a side, which the window's reader draws wrongly: give " +
           "it larger units");
}

void SvgCost::Refuse(std::string why) {
  if (problem_.empty()) problem_ = std::move(why);
}

void SvgCost::Segments(std::size_t count, const std::string& where) {
  segments_ += count;
  if (count > kMostSvgShapeSegments)
    Refuse(where + " has " + std::to_string(count) + " segments (a curve counts " +
           std::to_string(kCurveSegments) + "); at most " + std::to_string(kMostSvgShapeSegments) +
           " in one shape draw in time: simplify its outline");
  else if (segments_ > kMostSvgSegments)
    Refuse("its shapes have more than " + std::to_string(kMostSvgSegments) +
           " segments in all (a curve counts " + std::to_string(kCurveSegments) +
           "), which take too long to draw: simplify them");
}

void SvgCost::Numbers(std::string_view name, std::string_view value, const std::string& where) {
  if (Largest(value) <= kMostSvgNumber) return;
  Refuse(where + " has a number past " + Whole(kMostSvgNumber) + " in its \"" + std::string(name) +
         "\", and the window's reader draws some such wrongly or not at all: keep the picture's "
         "numbers smaller");
}

void SvgCost::Declare(std::string_view name, std::string_view value, Stroke& stroke, double& scale,
                      const std::string& where) {
  if (kNumeric.find(" " + std::string(name) + " ") != std::string_view::npos)
    Numbers(name, value, where);
  if (name == "transform" || name == "gradientTransform") {
    if (value.size() > kMostSvgTransformBytes)
      Refuse(where + " has a \"" + std::string(name) + "\" of " + std::to_string(value.size()) +
             " characters, which the window's reader reads again for every function in it: at "
             "most " +
             std::to_string(kMostSvgTransformBytes) + " fit");
    else
      scale *= TransformScale(value);
  } else if (name == "stroke") {
    stroke.paintGiven = true;
    stroke.stroked = stroke.stroked || value != "none";
  } else if (name == "stroke-dasharray") {
    if (value != "none" && !value.empty())
      Refuse(where + " has a dashed stroke (stroke-dasharray), which takes a piece for every " +
             "dash to draw: draw the dashes as shapes of their own");
  } else if (name == "stroke-width") {
    std::size_t at = 0;
    while (at < value.size() && IsSeparator(value[at])) ++at;
    double width = std::abs(NextNumber(value, at).value_or(0));
    std::string_view unit = Trimmed(value.substr(std::min(at, value.size())));
    if (unit == "em" || unit == "ex") {
      Refuse(where + " gives its stroke's width in " + std::string(unit) +
             ", which a font size can make as wide as it likes: give it in the picture's units");
      return;
    }
    static constexpr std::pair<std::string_view, double> kUnits[] = {
        {"pt", 96.0 / 72}, {"pc", 16}, {"mm", 96 / 25.4}, {"cm", 96 / 2.54}, {"in", 96}};
    for (const auto& [known, factor] : kUnits)
      if (unit == known) width *= factor;
    if (unit == "%") width *= longerSide_ / 100;
    stroke.given = true;
    stroke.width = std::max(stroke.width, width);
  }
}

void SvgCost::StartElement(std::string_view name, const char* const* attributes, int line) {
  EndOfText();
  const std::string_view element = LocalName(name);
  const std::string where = "its <" + std::string(element) + "> at line " + std::to_string(line);
  if (++elements_ > kMostSvgElements)
    Refuse("it has more than " + std::to_string(kMostSvgElements) +
           " elements, which take too long to draw: simplify the drawing");
  if (element == "svg" && !open_.empty())
    Refuse(where + " stands inside the picture, and the window's reader takes it for the " +
           "picture's own size: draw its shapes in a <g>");
  Inherited here = open_.empty() ? Inherited{} : open_.back();
  here.inStyle = here.inStyle || element == "style";
  Stroke stroke;
  double scale = 1;
  std::size_t segments = 0;
  for (int i = 0; attributes[i]; i += 2) {
    const std::string_view key = LocalName(attributes[i]);
    const std::string_view value = attributes[i + 1];
    if (key == "style") {
      Declarations(value, [&](std::string_view n, std::string_view v) {
        Declare(n, v, stroke, scale, where);
      });
    } else if (key == "d") {
      Numbers(key, value, where);
      segments += PathSegments(value);
    } else if (key == "points") {
      Numbers(key, value, where);
      segments += PointSegments(value);
    } else {
      Declare(key, value, stroke, scale, where);
    }
  }
  here.scale *= scale;
  if (!(here.scale <= kMostSvgNumber))
    Refuse(where + " is enlarged more than " + Whole(kMostSvgNumber) + " times by its " +
           "transforms and its groups', which the window's reader draws wrongly: enlarge less");
  if (stroke.given) here.strokeWidth = stroke.width;
  if (stroke.paintGiven) here.stroked = stroke.stroked;
  open_.push_back(here);
  if (std::find(std::begin(kShapes), std::end(kShapes), element) == std::end(kShapes)) return;
  ++shapes_;
  Segments(segments, where);
  const double width = here.strokeWidth * here.scale;
  mostScale_ = std::max(mostScale_, here.scale);
  if (!here.stroked) {
    widestUnstroked_ = std::max(widestUnstroked_, width);
    return;
  }
  widestStroked_ = std::max(widestStroked_, width);
  if (!(width <= 2 * shorterSide_))
    Refuse(where + " has a stroke " + Number(width) + " wide; one as wide as twice the " +
           "picture's shorter side (" + Number(2 * shorterSide_) + ") is the most that draws in " +
           "time: make it narrower");
}

void SvgCost::EndElement() {
  EndOfText();
  if (!open_.empty()) open_.pop_back();
}

void SvgCost::Text(std::string_view text) {
  if (open_.empty() || !open_.back().inStyle) return;
  if (sheet_.size() + run_.size() + text.size() > kMostSvgSheetBytes) {
    Refuse("its <style> sheets hold more than " + std::to_string(kMostSvgSheetBytes) +
           " bytes, which the window's reader reads again for every shape: keep them shorter, "
           "or put the properties on the shapes");
    return;
  }
  run_ += text;
}

void SvgCost::EndOfText() {
  // The rasteriser's reader reads each run of a sheet's text between two tags on its own, and
  // fails on a rule left open in one: every "{" must be closed by a "}" before the next "{".
  bool open = false, paired = true;
  for (char c : run_) {
    if (c != '{' && c != '}') continue;
    paired = paired && open != (c == '{');
    open = c == '{';
  }
  if (!paired || open)
    Refuse(
        "its <style> sheet does not close each rule's \"{\" with a \"}\" before the next tag "
        "or rule, which the window's reader fails on: write each rule as selector { ... }");
  sheet_ += run_;
  run_.clear();
}

void SvgCost::Comment(std::string_view text, int line) {
  EndOfText();
  if (text.find('>') != std::string_view::npos)
    Refuse("the comment at line " + std::to_string(line) +
           " holds a '>', which the window's reader takes for the end of a tag: take it out");
}

void SvgCost::ProcessingInstruction(std::string_view data, int line) {
  EndOfText();
  if (data.find('>') != std::string_view::npos)
    Refuse("the processing instruction at line " + std::to_string(line) +
           " holds a '>', which the window's reader takes for the end of a tag: take it out");
}

void SvgCost::CdataSection(int line) {
  Refuse("the CDATA section at line " + std::to_string(line) +
         " is read as tags by the window's reader: write its text as plain text");
}

void SvgCost::Doctype(std::string_view systemId, bool ownDeclarations, int line) {
  if (ownDeclarations || systemId.find('>') != std::string_view::npos)
    Refuse("the DOCTYPE at line " + std::to_string(line) +
           " holds declarations or a '>', which the window's reader takes for tags: take them "
           "out");
}

void SvgCost::Finish() {
  EndOfText();
  // A sheet's rules may reach any shape, with the shape's own transforms.
  Stroke sheet;
  double scale = 1;
  Declarations(sheet_, [&](std::string_view name, std::string_view value) {
    if (name == "transform")
      Refuse(
          "its <style> sheet transforms shapes, which cannot be weighed before they are "
          "drawn: put the transforms on the shapes");
    Declare(name, value, sheet, scale, "its <style> sheet");
  });
  double widest = widestStroked_;
  if (sheet.stroked) widest = std::max(widest, widestUnstroked_);
  if (sheet.given) widest = std::max(widest, sheet.width * mostScale_);
  if (!(widest <= 2 * shorterSide_))
    Refuse("its <style> sheet gives a stroke " + Number(widest) + " wide; one as wide as " +
           "twice the picture's shorter side (" + Number(2 * shorterSide_) +
           ") is the most that draws in time: make it narrower");
}

}  // namespace content
