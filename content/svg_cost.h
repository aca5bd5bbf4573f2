// What drawing an SVG costs the rasteriser that draws it in the window and in `tovi check`
// (SDL2_image's), measured while expat reads the file, so that a picture that would take too
// long is refused before anything draws it. That rasteriser spends on one path time that grows
// faster than its segments, on a stroke's round joins and caps time that grows with the
// stroke's width, on a dash pattern a piece for every dash, and on every shape a pass over the
// picture's pixels. Its own reader also takes a '>' in a comment, a processing instruction,
// CDATA or a DOCTYPE for the end of a tag and decodes no references, so that it would draw what
// expat reads as text: a file that holds those is refused too.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace content {

class SvgCost {
 public:
  // The file's bytes, for the references the rasteriser's reader would not decode.
  explicit SvgCost(std::string_view bytes);

  // The root's size in its own units (its viewBox, or else its width and height), which a
  // stroke's width is measured against.
  void Root(double width, double height);
  // An element as expat names it ("namespace|local" or "local") with its attributes, at `line`.
  void StartElement(std::string_view name, const char* const* attributes, int line);
  void EndElement();
  // Character data: a <style> sheet's rules are read from it.
  void Text(std::string_view text);
  // The parts of the file that the rasteriser's reader splits at every '>'.
  void Comment(std::string_view text, int line);
  void ProcessingInstruction(std::string_view data, int line);
  void CdataSection(int line);
  void Doctype(std::string_view systemId, bool ownDeclarations, int line);

  // After the last element: weighs the <style> sheet's rules against every shape.
  void Finish();

  // Why the picture cannot be drawn in time, or empty; once it is not, the reading may stop.
  const std::string& problem() const { return problem_; }
  std::size_t shapes() const { return shapes_; }

 private:
  struct Inherited {
    double strokeWidth = 1;  // in the element's own units
    bool stroked = false;
    double scale = 1;      // the most its transforms and its ancestors' enlarge
    bool inStyle = false;  // text here is a <style> sheet's
  };
  struct Stroke {
    bool given = false;
    double width = 0;
    bool stroked = false;
    bool paintGiven = false;
  };
  void Declare(std::string_view name, std::string_view value, Stroke& stroke, double& scale,
               const std::string& where);
  void Segments(std::size_t count, const std::string& where);
  void Numbers(std::string_view name, std::string_view value, const std::string& where);
  void Refuse(std::string why);
  // A tag or the end: the sheet's text since the last one is read as a whole.
  void EndOfText();

  double shorterSide_ = 0, longerSide_ = 0;
  std::vector<Inherited> open_;
  std::size_t elements_ = 0, shapes_ = 0, segments_ = 0;
  std::string sheet_;           // the text of the <style> elements
  std::string run_;             // of it, what stands since the last tag
  double widestStroked_ = 0;    // a stroked shape's stroke, in the root's units
  double widestUnstroked_ = 0;  // what a sheet's stroke would make of an unstroked shape's width
  double mostScale_ = 0;        // of any shape
  std::string problem_;
};

}  // namespace content
