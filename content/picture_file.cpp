/*
 * Judges a picture from its bytes and works out how large to rasterise an SVG. PictureFileProblem
 * bounds the size and chooses the SVG or PNG check by the name's ending; an empty string means
 * accepted. For an SVG, expat calls handlers that share one SvgRead: the first element gives the
 * size, and each handler passes its event to the SvgCost inside it. SvgProblem then picks which
 * finding to report. The shape count it hands back is what FitSvgWithinCost takes.
 */
#include "content/picture_file.h"

#include <expat.h>  // Required for: checking that an SVG is well-formed XML

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "content/svg_cost.h"
#include "engine/assets.h"

namespace content {
namespace {

struct SvgRead {
  explicit SvgRead(std::string_view bytes) : cost(bytes) {}
  // Borrowed from the unique_ptr in SvgProblem and set before parsing starts, because Line() and
  // StopOnceRefused() use it inside the handlers.
  XML_Parser parser = nullptr;
  bool seen = false;
  bool isSvg = false;
  double width = 0, height = 0;  // from width/height, or else from the viewBox
  SvgCost cost;

  int Line() const { return static_cast<int>(XML_GetCurrentLineNumber(parser)); }
  // Reading on would only cost more: the picture is refused already.
  void StopOnceRefused() {
    // XML_FALSE makes the stop final, and XML_Parse then returns an error status. Expat may still
    // deliver a pending event, such as the end of an empty element.
    if (!cost.problem().empty()) XML_StopParser(parser, XML_FALSE);
  }
};

// "300", "300px", "12.5": the number in front; 0 for anything else (percentages included).
double Length(const char* text) {
  char* end = nullptr;
  double v = std::strtod(text, &end);
  // "300px" stops at "px" and gives 300; "50%" stops at "%" and gives 0, which sends ReadRoot to
  // the viewBox.
  if (end == text || (*end && std::strcmp(end, "px") != 0)) return 0;
  return v;
}

void ReadRoot(SvgRead& read, const XML_Char* name, const XML_Char** attributes) {
  read.seen = true;
  // With namespaces on, expat names the element "namespace-URI|local-name".
  std::string_view element = name;
  read.isSvg = element == "http://www.w3.org/2000/svg|svg" || element == "svg";
  double viewW = 0, viewH = 0;
  // Expat lists names and values in turn and ends with a null, hence the step of two.
  for (int i = 0; attributes[i]; i += 2) {
    std::string_view key = attributes[i];
    if (key == "width") read.width = Length(attributes[i + 1]);
    if (key == "height") read.height = Length(attributes[i + 1]);
    if (key == "viewBox") {
      // "min-x min-y width height", separated by spaces or commas.
      double box[4] = {};
      const char* at = attributes[i + 1];
      // Where no number is left, strtod gives 0 and does not advance, so "0 0 24" yields a height
      // of 0.
      for (double& v : box) {
        char* end = nullptr;
        v = std::strtod(at, &end);
        at = end;
        while (*at == ',' || *at == ' ') ++at;
      }
      viewW = box[2];
      viewH = box[3];
    }
  }
  // One missing side drops both, so the two sources never mix: width 100 alone with viewBox "0 0
  // 24 12" gives 24 x 12.
  if (read.width <= 0 || read.height <= 0) {
    read.width = viewW;
    read.height = viewH;
  }
  // Strokes are as wide as the units the shapes are drawn in: the viewBox's when there is one.
  if (viewW > 0 && viewH > 0)
    read.cost.Root(viewW, viewH);
  else
    read.cost.Root(read.width, read.height);
}

void XMLCALL StartElement(void* data, const XML_Char* name, const XML_Char** attributes) {
  auto& read = *static_cast<SvgRead*>(data);
  // Only the outermost element sets the size, so a nested <svg> cannot replace it. The cost gets
  // the root's units before it counts any element.
  if (!read.seen) ReadRoot(read, name, attributes);
  read.cost.StartElement(name, attributes, read.Line());
  read.StopOnceRefused();
}

void XMLCALL EndElement(void* data, const XML_Char*) {
  static_cast<SvgRead*>(data)->cost.EndElement();
}

void XMLCALL Text(void* data, const XML_Char* text, int length) {
  static_cast<SvgRead*>(data)->cost.Text({text, static_cast<std::size_t>(length)});
}

void XMLCALL Comment(void* data, const XML_Char* text) {
  auto& read = *static_cast<SvgRead*>(data);
  read.cost.Comment(text, read.Line());
  read.StopOnceRefused();
}

void XMLCALL Instruction(void* data, const XML_Char*, const XML_Char* text) {
  auto& read = *static_cast<SvgRead*>(data);
  read.cost.ProcessingInstruction(text, read.Line());
  read.StopOnceRefused();
}

void XMLCALL Cdata(void* data) {
  auto& read = *static_cast<SvgRead*>(data);
  read.cost.CdataSection(read.Line());
  read.StopOnceRefused();
}

void XMLCALL Doctype(void* data, const XML_Char*, const XML_Char* systemId, const XML_Char*,
                     int ownDeclarations) {
  auto& read = *static_cast<SvgRead*>(data);
  read.cost.Doctype(systemId ? systemId : "", ownDeclarations != 0, read.Line());
  read.StopOnceRefused();
}

std::string SvgProblem(std::string_view bytes, std::size_t* shapes) {
  // Frees the parser on every return. The encoding named here overrides the one in the file's XML
  // declaration.
  std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(
      XML_ParserCreateNS("UTF-8", '|'), &XML_ParserFree);
  if (!parser) return "no memory to read it";
  SvgRead read(bytes);
  if (!read.cost.problem().empty()) return read.cost.problem();
  read.parser = parser.get();
  XML_SetUserData(parser.get(), &read);
  XML_SetElementHandler(parser.get(), StartElement, EndElement);
  XML_SetCharacterDataHandler(parser.get(), Text);
  XML_SetCommentHandler(parser.get(), Comment);
  XML_SetProcessingInstructionHandler(parser.get(), Instruction);
  XML_SetStartCdataSectionHandler(parser.get(), Cdata);
  XML_SetStartDoctypeDeclHandler(parser.get(), Doctype);
  // XML_TRUE says no more bytes follow, so a truncated document is an error. The cast relies on
  // the byte limit PictureFileProblem has already applied.
  const XML_Status status =
      XML_Parse(parser.get(), bytes.data(), static_cast<int>(bytes.size()), XML_TRUE);
  // What the root says comes first: the cost is weighed against its size.
  if (read.seen && !read.isSvg) return "its outermost element is not <svg>";
  // Without `seen`, a file that breaks before its root would be told it has no size instead of
  // where it is malformed.
  if (read.seen && (read.width <= 0 || read.height <= 0))
    return "the <svg> element gives no size; add width and height, or a viewBox";
  // Must come before the status check: a parse stopped for its cost also ends in an error, and
  // expat's message would only say it was aborted.
  if (!read.cost.problem().empty()) return read.cost.problem();
  // Expat counts lines from 1 but columns from 0, so only the column gets 1 added.
  if (status == XML_STATUS_ERROR)
    return "not well-formed SVG at line " + std::to_string(XML_GetCurrentLineNumber(parser.get())) +
           ", column " + std::to_string(XML_GetCurrentColumnNumber(parser.get()) + 1) + ": " +
           XML_ErrorString(XML_GetErrorCode(parser.get()));
  read.cost.Finish();
  if (!read.cost.problem().empty()) return read.cost.problem();
  // Written only when the SVG is accepted; otherwise the caller's value stays as it was.
  if (shapes) *shapes = read.cost.shapes();
  return {};
}

// The caller guarantees four bytes from `at`. Bytes 0 0 1 0 give 256. The cast to unsigned char
// keeps bytes of 0x80 and above from being sign-extended over the higher ones.
std::uint32_t BigEndian(std::string_view bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

std::string PngProblem(std::string_view bytes) {
  constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
  if (bytes.size() < 8 || bytes.substr(0, 8) != kSignature) return "not a PNG file";
  // 33 bytes are the signature (8) and the whole IHDR chunk: length 4, type 4, data 13, checksum
  // 4. That puts the width at 16 and the height at 20, both within reach of BigEndian.
  if (bytes.size() < 33 || bytes.substr(12, 4) != "IHDR") return "a PNG file cut short";
  std::uint32_t width = BigEndian(bytes, 16), height = BigEndian(bytes, 20);
  if (width == 0 || height == 0 || width > engine::kMostPictureSide ||
      height > engine::kMostPictureSide)
    return "a PNG of " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels; from 1 to " + std::to_string(engine::kMostPictureSide) + " on a side fit";
  return {};
}

}  // namespace

std::string PictureFileProblem(std::string_view name, std::string_view bytes, std::size_t* shapes) {
  if (bytes.size() > engine::kMostAssetBytes)
    return "it has " + std::to_string(bytes.size()) + " bytes; at most " +
           std::to_string(engine::kMostAssetBytes) + " fit";
  // The ending is matched by case, so "A.PNG" is refused.
  if (name.ends_with(".svg")) return SvgProblem(bytes, shapes);
  if (name.ends_with(".png")) return PngProblem(bytes);
  return "a picture is an .svg or a .png file";
}

// Shrinking both sides by `fit` shrinks the area by its square, hence the root. For 100 shapes in
// 600 x 600, 8e6 / 3.6e7 has the root 0.471, giving 282 x 282. The factor never exceeds 1, so a
// box is not enlarged.
void FitSvgWithinCost(std::size_t shapes, int& width, int& height) {
  const double w = std::max(width, 1), h = std::max(height, 1);
  double fit = std::min(1.0, kMostSvgSide / std::max(w, h));
  if (shapes > 0)
    fit = std::min(fit, std::sqrt(kMostSvgShapePixels / (static_cast<double>(shapes) * w * h)));
  // Rounding down stays within the limits, and the floor of 1 keeps thin boxes drawable: 1440 x 1
  // becomes 720 x 1.
  width = std::max(1, static_cast<int>(w * fit));
  height = std::max(1, static_cast<int>(h * fit));
}

}  // namespace content
