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

// The most a `transform` list enlarges: the product of what each of its functions does.
double TransformScale(std::string_view list) {
  constexpr double kDegrees = 3.14159265358979323846 / 180;
  double scale = 1;
  for (std::size_t at = 0; at < list.size();) {
    std::size_t open = list.find('(', at);
    if (open == std::string_view::npos) break;
    std::size_t close = list.find(')', open);
    if (close == std::string_view::npos) close = list.size();
    std::string_view name = Trimmed(list.substr(at, open - at));
    while (!name.empty() && IsSeparator(name.front())) name.remove_prefix(1);
    std::string_view args = list.substr(open + 1, close - open - 1);
    std::vector<double> n;
    for (std::size_t i = 0; i < args.size() && n.size() < 6;) {
      if (IsSeparator(args[i])) {
        ++i;
      } else if (auto v = NextNumber(args, i)) {
        n.push_back(*v);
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
    at = close + 1;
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

std::string Number(double v) {
  if (!std::isfinite(v)) return "more than 1e308";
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

void SvgCost::Declare(std::string_view name, std::string_view value, Stroke& stroke, double& scale,
                      const std::string& where) {
  if (name == "transform") {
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
      segments += PathSegments(value);
    } else if (key == "points") {
      segments += PointSegments(value);
    } else {
      Declare(key, value, stroke, scale, where);
    }
  }
  here.scale *= scale;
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
  if (!open_.empty()) open_.pop_back();
}

void SvgCost::Text(std::string_view text) {
  if (open_.empty() || !open_.back().inStyle) return;
  if (sheet_.size() + text.size() > kMostSvgSheetBytes) {
    Refuse("its <style> sheets hold more than " + std::to_string(kMostSvgSheetBytes) +
           " bytes, which the window's reader reads again for every shape: keep them shorter, "
           "or put the properties on the shapes");
    return;
  }
  sheet_ += text;
}

void SvgCost::Comment(std::string_view text, int line) {
  if (text.find('>') != std::string_view::npos)
    Refuse("the comment at line " + std::to_string(line) +
           " holds a '>', which the window's reader takes for the end of a tag: take it out");
}

void SvgCost::ProcessingInstruction(std::string_view data, int line) {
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
