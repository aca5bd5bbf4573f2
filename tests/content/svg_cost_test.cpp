// What an SVG may ask of the rasteriser before it is refused: each limit met exactly and passed
// by one, what the rasteriser's reader would see that expat does not, and the box a picture of
// many shapes is drawn in.
#include <gtest/gtest.h>

#include <string>

#include "content/picture_file.h"

namespace {

using content::kMostSvgElements;
using content::kMostSvgSegments;
using content::kMostSvgShapeSegments;

// Gives "" for 0 times, which PathOf relies on for a path of one segment.
std::string Repeat(const std::string& piece, std::size_t times) {
  std::string out;
  // Reserved in one go because some cases repeat a piece hundreds of thousands of times.
  out.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// A picture 100 x 50 in its own units, its elements on line 2 and after.
std::string Svg(const std::string& inside) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300\" height=\"150\" "
         "viewBox=\"0 0 100 50\">\n" +
         inside + "</svg>";
}

// A path of `segments` segments: a move, then lines.
std::string PathOf(std::size_t segments, const std::string& more = "") {
  // Needs at least 1 segment, as the move is the first of them: PathOf(3) is "M1,1 L9,9 L9,9",
  // PathOf(1) is the move alone, and 0 would wrap around to a huge count. What is passed in `more`
  // goes in as written, so it has to begin with a space.
  return "<path d=\"M1,1" + Repeat(" L9,9", segments - 1) + "\"" + more + "/>";
}

// The width is text, so that it may carry a unit or an exponent. It is weighed after styles and
// transforms: 50 under scale(1 2.5) counts as 125, by the larger factor, and 40 under matrix(3 0 0
// 3 5 5) as 120. A style of 2in beats the attribute's 1 and makes 2 * 96 = 192. Moving and turning
// leave 100 as it is.
std::string Stroked(const std::string& width, const std::string& more = "") {
  return "<line x1=\"0\" y1=\"0\" x2=\"9\" y2=\"9\" stroke=\"#000\" stroke-width=\"" + width +
         "\"" + more + "/>";
}

// One picture and the exact text expected for it. The bytes are a string of their own because many
// of them are put together from the limits when the test runs.
struct Case {
  const char* name;
  std::string bytes;
  std::string problem;  // "" when it draws
};

// What the rasteriser's reader fails on (it crashed on ".a{" with a shape of class "a").
const std::string kOpenRule =
    "its <style> sheet does not close each rule's \"{\" with a \"}\" before the next tag or rule, "
    "which the window's reader fails on: write each rule as selector { ... }";

std::string TooLarge(const std::string& element, const std::string& property) {
  return "its <" + element + "> at line 2 has a number past 1000000 in its \"" + property +
         "\", and the window's reader draws some such wrongly or not at all: keep the picture's "
         "numbers smaller";
}

// Limits are tested in pairs where they can be: the largest picture that still draws, then the
// next one up. The compact paths need care in counting: in "a1 1 0 115 5" the digits 115 are two
// flags of 1 and then the number 5, and "2-3" is the point 2, -3. For polylines and polygons each
// point counts as one segment, so 501 points are one too many.
TEST(SvgCost, EachLimitIsMetExactlyAndPassedByOne) {
  // Only this number follows the constant. The 500 elements, 501 segments, 2000 in all and 8192
  // bytes are written out in the messages below, so changing one of those limits means changing
  // its text here too.
  const std::string most = std::to_string(kMostSvgShapeSegments);
  // The root and this many rectangles.
  const std::size_t rects = kMostSvgElements - 1;
  // Sums behind the closest cases. Transform length: 27 * 9 characters, 5 spaces and the 8 of
  // "scale(1)" make 256, and a sixth space makes 257. Sheet: 8192 - 3 = 8189 bytes are 818
  // declarations of 10 and 9 spaces, and a tenth space passes the limit. Enlarging multiplies
  // through the groups: 1000 * 1000 just fits and 1000 * 1001 does not, and a skew of 45 degrees
  // stretches 999999 beyond it. Segments in all: 4 paths of 500 fill the 2000, so a lone move is
  // too much.
  const Case cases[] = {
      {"as many elements as may be", Svg(Repeat("<rect width=\"1\" height=\"1\"/>", rects)), ""},
      {"one element more", Svg(Repeat("<rect width=\"1\" height=\"1\"/>", rects + 1)),
       "it has more than 500 elements, which take too long to draw: simplify the drawing"},
      {"a path of as many segments as one shape may have", Svg(PathOf(kMostSvgShapeSegments)), ""},
      {"a path of one segment more", Svg(PathOf(kMostSvgShapeSegments + 1)),
       "its <path> at line 2 has 501 segments (a curve counts 3); at most " + most +
           " in one shape draw in time: simplify its outline"},
      {"a path of 400,000 segments", Svg(PathOf(400000)),
       "its <path> at line 2 has 400000 segments (a curve counts 3); at most " + most +
           " in one shape draw in time: simplify its outline"},
      // A move and 166 curves and a line: 1 + 498 + 1.
      {"curves count three", Svg("<path d=\"M1,1" + Repeat(" C1,2 3,4 5,6", 166) + " L1,1\"/>"),
       ""},
      {"curves one segment over",
       Svg("<path d=\"M1,1" + Repeat(" C1,2 3,4 5,6", 166) + " L1,1 L2,2\"/>"),
       "its <path> at line 2 has 501 segments (a curve counts 3); at most " + most +
           " in one shape draw in time: simplify its outline"},
      // An arc's flags may stand together: 1 + 3 * 166 + 1 = 500.
      {"arcs count three, flags written together",
       Svg("<path d=\"M1,1" + Repeat(" a1 1 0 115 5", 166) + "z\"/>"), ""},
      {"arcs one segment over", Svg("<path d=\"M1,1" + Repeat(" a1 1 0 115 5", 166) + "zz\"/>"),
       "its <path> at line 2 has 501 segments (a curve counts 3); at most " + most +
           " in one shape draw in time: simplify its outline"},
      {"implicit lines after a move and relative commands",
       Svg("<path d=\"m1,1" + Repeat(" 2-3", kMostSvgShapeSegments - 1) + "\"/>"), ""},
      {"implicit lines one over",
       Svg("<path d=\"m1,1" + Repeat(" 2-3", kMostSvgShapeSegments) + "\"/>"),
       "its <path> at line 2 has 501 segments (a curve counts 3); at most " + most +
           " in one shape draw in time: simplify its outline"},
      {"a polyline of as many points as may be",
       Svg("<polyline points=\"" + Repeat("1,2 ", kMostSvgShapeSegments) + "\"/>"), ""},
      {"a polygon of one point more",
       Svg("<polygon points=\"" + Repeat("1 2 ", kMostSvgShapeSegments + 1) + "\"/>"),
       "its <polygon> at line 2 has 501 segments (a curve counts 3); at most " + most +
           " in one shape draw in time: simplify its outline"},
      {"as many segments in all as may be",
       Svg(Repeat(PathOf(kMostSvgShapeSegments), kMostSvgSegments / kMostSvgShapeSegments)), ""},
      {"one segment more in all",
       Svg(Repeat(PathOf(kMostSvgShapeSegments), kMostSvgSegments / kMostSvgShapeSegments) +
           PathOf(1)),
       "its shapes have more than 2000 segments in all (a curve counts 3), which take too long "
       "to draw: simplify them"},
      // The shorter side is 50 units: a stroke may be 100 wide.
      {"a stroke twice the shorter side", Svg(Stroked("100")), ""},
      {"a stroke wider than that", Svg(Stroked("100.5")),
       "its <line> at line 2 has a stroke 100.5 wide; one as wide as twice the picture's "
       "shorter side (100) is the most that draws in time: make it narrower"},
      {"a stroke made wide by a transform", Svg(Stroked("50", " transform=\"scale(1 2.5)\"")),
       "its <line> at line 2 has a stroke 125 wide; one as wide as twice the picture's shorter "
       "side (100) is the most that draws in time: make it narrower"},
      {"a stroke made wide by a group's matrix",
       Svg("<g transform=\"matrix(3 0 0 3 5 5)\">" + Stroked("40") + "</g>"),
       "its <line> at line 2 has a stroke 120 wide; one as wide as twice the picture's shorter "
       "side (100) is the most that draws in time: make it narrower"},
      {"a group's transforms that keep the size",
       Svg("<g transform=\"translate(40 4) rotate(30)\">" + Stroked("100") + "</g>"), ""},
      {"a stroke's width in a style", Svg(Stroked("1", " style=\"stroke-width: 2in\"")),
       "its <line> at line 2 has a stroke 192 wide; one as wide as twice the picture's shorter "
       "side (100) is the most that draws in time: make it narrower"},
      {"a wide width on a group whose shapes are not stroked",
       Svg("<g stroke-width=\"101\"><line x2=\"9\"/></g>"), ""},
      {"a width inherited by a stroked shape",
       Svg("<g stroke-width=\"101\"><line x2=\"9\" stroke=\"red\"/></g>"),
       "its <line> at line 2 has a stroke 101 wide; one as wide as twice the picture's shorter "
       "side (100) is the most that draws in time: make it narrower"},
      {"a wide stroke that is not drawn",
       Svg("<rect width=\"9\" height=\"9\" stroke-width=\"9e5\"/>"), ""},
      {"a width past what a number holds", Svg(Stroked("1e999")), TooLarge("line", "stroke-width")},
      {"a width too small for a number", Svg(Stroked("1e-999")), ""},
      // A gradient's numbers past a float crash the rasteriser: x1="1e90" did.
      {"numbers as large as they may be",
       Svg("<linearGradient id=\"g\" x1=\"-1000000\" x2=\"1e6\"/><rect width=\"1e6\" "
           "height=\"9\" fill=\"url(#g)\"/><path d=\"M-1e6 0 L1000000 9\"/>"),
       ""},
      {"a gradient's number past them", Svg("<linearGradient id=\"g\" x1=\"1000001\"/>"),
       TooLarge("linearGradient", "x1")},
      {"a path's number past them", Svg("<path d=\"M0 0 L-1.5e6 0\"/>"), TooLarge("path", "d")},
      {"a number past them in a style", Svg("<rect style=\"width: 2e6\"/>"),
       TooLarge("rect", "width")},
      {"a colour is no number", Svg("<rect width=\"9\" height=\"9\" fill=\"#1e9999\"/>"), ""},
      {"transforms that enlarge as much as they may",
       Svg("<g transform=\"scale(1000)\"><rect width=\"9\" height=\"9\" "
           "transform=\"scale(1000)\"/></g>"),
       ""},
      {"transforms that enlarge more",
       Svg("<g transform=\"scale(1000)\"><rect width=\"9\" height=\"9\" "
           "transform=\"scale(1001)\"/></g>"),
       "its <rect> at line 2 is enlarged more than 1000000 times by its transforms and its "
       "groups', which the window's reader draws wrongly: enlarge less"},
      {"a gradient's transform counts",
       Svg("<radialGradient id=\"r\" gradientTransform=\"scale(999999) skewX(45)\"/>"),
       "its <radialGradient> at line 2 is enlarged more than 1000000 times by its transforms and "
       "its groups', which the window's reader draws wrongly: enlarge less"},
      {"a transform as long as it may be",
       Svg("<g transform=\"" + Repeat("rotate(9)", 27) + "     scale(1)\"/>"), ""},
      // The reader took minutes over "scale(" written 80,000 times.
      {"a transform one character longer",
       Svg("<g transform=\"" + Repeat("rotate(9)", 27) + "      scale(1)\"/>"),
       "its <g> at line 2 has a \"transform\" of 257 characters, which the window's reader reads "
       "again for every function in it: at most 256 fit"},
      {"a picture as small as it may be in its units",
       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"9\" height=\"9\" "
       "viewBox=\"0 0 1e-6 1\"></svg>",
       ""},
      {"a picture smaller than that",
       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"9\" height=\"9\" "
       "viewBox=\"0 0 9e-7 1\"></svg>",
       "its size in its own units (its viewBox, or its width and height) is less than 1/1000000 "
       "on a side, which the window's reader draws wrongly: give it larger units"},
      {"a picture without a size says so first",
       "<svg xmlns=\"http://www.w3.org/2000/svg\">" + Stroked("1") + "</svg>",
       "the <svg> element gives no size; add width and height, or a viewBox"},
      {"a font's size for a width", Svg(Stroked("2em")),
       "its <line> at line 2 gives its stroke's width in em, which a font size can make as wide "
       "as it likes: give it in the picture's units"},
      {"a dashed stroke", Svg(Stroked("1", " stroke-dasharray=\"0.02\"")),
       "its <line> at line 2 has a dashed stroke (stroke-dasharray), which takes a piece for "
       "every dash to draw: draw the dashes as shapes of their own"},
      {"a dashed stroke in a style", Svg(Stroked("1", " style=\"fill:red;stroke-dasharray:1 2\"")),
       "its <line> at line 2 has a dashed stroke (stroke-dasharray), which takes a piece for "
       "every dash to draw: draw the dashes as shapes of their own"},
      {"no dashes", Svg(Stroked("1", " stroke-dasharray=\"none\"")), ""},
      {"a sheet that dashes", Svg("<style>.a { stroke-dasharray: 0.02 }</style>" + Stroked("1")),
       "its <style> sheet has a dashed stroke (stroke-dasharray), which takes a piece for every "
       "dash to draw: draw the dashes as shapes of their own"},
      {"a sheet that widens a stroke",
       Svg(Stroked("1") + "<style>line { stroke-width: 300 }</style>"),
       "its <style> sheet gives a stroke 300 wide; one as wide as twice the picture's shorter "
       "side (100) is the most that draws in time: make it narrower"},
      {"a sheet that strokes a shape of a wide width",
       Svg("<rect width=\"9\" height=\"9\" stroke-width=\"500\"/><style>.s{stroke:red}</style>"),
       "its <style> sheet gives a stroke 500 wide; one as wide as twice the picture's shorter "
       "side (100) is the most that draws in time: make it narrower"},
      {"a sheet that transforms", Svg("<style>.t{transform:scale(9)}</style>" + Stroked("1")),
       "its <style> sheet transforms shapes, which cannot be weighed before they are drawn: put "
       "the transforms on the shapes"},
      // The sheet's text is the rules between the tags: "a{" and "}" and the declarations.
      {"a sheet as long as it may be",
       Svg("<style>a{" + Repeat("fill:#f00;", (content::kMostSvgSheetBytes - 3) / 10) +
           Repeat(" ", (content::kMostSvgSheetBytes - 3) % 10) + "}</style>"),
       ""},
      {"a sheet one byte longer",
       Svg("<style>a{" + Repeat("fill:#f00;", (content::kMostSvgSheetBytes - 3) / 10) +
           Repeat(" ", (content::kMostSvgSheetBytes - 3) % 10 + 1) + "}</style>"),
       "its <style> sheets hold more than 8192 bytes, which the window's reader reads again for "
       "every shape: keep them shorter, or put the properties on the shapes"},
      {"a sheet's rule left open", Svg("<style>.a{fill:red</style>" + Stroked("1", " class=\"a\"")),
       kOpenRule},
      {"a sheet's rule closed only after a comment",
       Svg("<style>.a{fill:red<!-- and -->}</style>" + Stroked("1", " class=\"a\"")), kOpenRule},
      {"a sheet's rules inside a rule", Svg("<style>@media x{.a{fill:red}}</style>"), kOpenRule},
      {"a sheet's stray close", Svg("<style>.a{fill:red}}</style>"), kOpenRule},
      {"a sheet of colours",
       Svg("<style>.a{fill:#f00;stroke:#000;stroke-width:2}</style>" +
           Stroked("1", " class=\"a\"")),
       ""},
      {"an <svg> inside", Svg("<svg width=\"1\" height=\"1\"/>"),
       "its <svg> at line 2 stands inside the picture, and the window's reader takes it for the "
       "picture's own size: draw its shapes in a <g>"},
      {"a comment", Svg("<!-- drawn by hand, < 1 hour -->" + Stroked("1")), ""},
      {"a comment that hides a tag", Svg("<!-- > " + PathOf(400000) + " -->"),
       "the comment at line 2 holds a '>', which the window's reader takes for the end of a "
       "tag: take it out"},
      {"a processing instruction that hides a tag", Svg("<?x > " + PathOf(9) + " ?>"),
       "the processing instruction at line 2 holds a '>', which the window's reader takes for "
       "the end of a tag: take it out"},
      {"CDATA", Svg("<style><![CDATA[ .a{fill:red} ]]></style>"),
       "the CDATA section at line 2 is read as tags by the window's reader: write its text as "
       "plain text"},
      {"a DOCTYPE",
       "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
       "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n" +
           Svg(Stroked("1")),
       ""},
      {"a DOCTYPE with declarations", "<!DOCTYPE svg [ <!ENTITY e \"> x\"> ]>\n" + Svg(""),
       "the DOCTYPE at line 1 holds declarations or a '>', which the window's reader takes for "
       "tags: take them out"},
      {"a reference", Svg("<path d=\"M1 1&#32;2&#32;3\"/>"),
       "a character or entity reference (\"&...;\") at line 2, column 14, which the window's "
       "reader does not decode; write the character itself"},
  };
  for (const auto& c : cases) {
    // Names the case in a failure, as the whole table runs inside one test.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(content::PictureFileProblem("p.svg", c.bytes), c.problem);
  }
}

// A picture that passes the limits can still be slow when many shapes cover a large box, so the
// box shrinks as the shapes grow in number. The cost weighed is shapes times width times height,
// and both sides shrink by the same factor so that the picture keeps its proportions.
TEST(SvgCost, AHeavyPictureIsDrawnInASmallerBox) {
  // The box asked for and the box expected back, in pixels.
  struct FitCase {
    const char* name;
    std::size_t shapes;
    int width, height;
    int fittedWidth, fittedHeight;
  };
  // Two limits take turns. Few shapes meet only the one on a side: 2000 by 1000 is cut to 720 by
  // 360. Many shapes meet the one on the cost: 16 * 700 * 700 = 7,840,000 stays below 8,000,000
  // and keeps its size, while 64 * 688 * 688 does not. Results are rounded down, which keeps them
  // within the limit: 353.5 becomes 353, and 688 * 0.953 = 655.7 becomes 655. An empty box still
  // comes back as one pixel by one.
  const FitCase cases[] = {
      {"a few shapes at the size asked", 3, 688, 400, 688, 400},
      {"no wider than the most pixels a side", 3, 2000, 1000, 720, 360},
      {"as many shapes as fill the pixels", 16, 700, 700, 700, 700},
      // 8,000,000 / 64 shapes: 125,000 pixels, 353 a side.
      {"more shapes, fewer pixels", 64, 688, 688, 353, 353},
      // sqrt(8,000,000 / (64 * 688 * 200)) = 0.953.
      {"the shape of the box kept", 64, 688, 200, 655, 190},
      {"a box of no pixels", 1, 0, 0, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Copies, because the call takes the size by reference and overwrites it, and the table is
    // const.
    int w = c.width, h = c.height;
    content::FitSvgWithinCost(c.shapes, w, h);
    EXPECT_EQ(w, c.fittedWidth);
    EXPECT_EQ(h, c.fittedHeight);
  }
  // What the file says it draws is what the box is fitted for.
  std::size_t shapes = 0;
  // The optional last argument receives the number of shapes, the same figure FitSvgWithinCost
  // takes first. ASSERT is used because the count is of interest only for a picture that draws.
  ASSERT_EQ(content::PictureFileProblem(
                "p.svg", Svg("<g><rect width=\"1\" height=\"1\"/><circle r=\"1\"/></g>"), &shapes),
            "");
  // The rectangle and the circle count, the group and the root do not. The limit on elements is
  // different: there the root takes one of the places.
  EXPECT_EQ(shapes, 2u);
}

}  // namespace
