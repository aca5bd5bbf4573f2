/*
 * Decides from a picture file's bytes whether it can serve as a picture, and words the reason when
 * it cannot. The size limit comes first, then the name's ending picks the check. An SVG is run
 * whole through expat, whose start-element callback notes the root's name and size for the verdict
 * afterwards. A PNG is judged by its signature and header alone; its pixel data is not decoded.
 */
#include "content/picture_file.h"

#include <expat.h>  // Required for: checking that an SVG is well-formed XML

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/assets.h"

namespace content {
namespace {

struct SvgRoot {
  bool seen = false;
  bool isSvg = false;
  double width = 0, height = 0;  // from width/height, or else from the viewBox
};

// "300", "300px", "12.5": the number in front; 0 for anything else (percentages included).
double Length(const char* text) {
  char* end = nullptr;
  double v = std::strtod(text, &end);
  // Only "px" may follow the number: "300px" gives 300, while "100%" stops at "%" and gives 0,
  // which counts as no size.
  if (end == text || (*end && std::strcmp(end, "px") != 0)) return 0;
  return v;
}

void XMLCALL StartElement(void* data, const XML_Char* name, const XML_Char** attributes) {
  auto& root = *static_cast<SvgRoot*>(data);
  // Expat calls this for each element in document order, so the first call is the outermost one
  // and the rest are ignored.
  if (root.seen) return;
  root.seen = true;
  // With namespaces on, expat names the element "namespace-URI|local-name".
  std::string_view element = name;
  root.isSvg = element == "http://www.w3.org/2000/svg|svg" || element == "svg";
  double viewW = 0, viewH = 0;
  for (int i = 0; attributes[i]; i += 2) {
    std::string_view key = attributes[i];
    if (key == "width") root.width = Length(attributes[i + 1]);
    if (key == "height") root.height = Length(attributes[i + 1]);
    if (key == "viewBox") {
      // "min-x min-y width height", separated by spaces or commas.
      double box[4] = {};
      const char* at = attributes[i + 1];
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
  // One unusable side discards both: width="100%" height="200" with viewBox "0 0 300 150" ends as
  // 300 x 150, not as a mix of the two.
  if (root.width <= 0 || root.height <= 0) {
    root.width = viewW;
    root.height = viewH;
  }
}

std::string SvgProblem(std::string_view bytes) {
  std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(
      XML_ParserCreateNS("UTF-8", '|'), &XML_ParserFree);
  if (!parser) return "no memory to read it";
  SvgRoot root;
  XML_SetUserData(parser.get(), &root);
  XML_SetStartElementHandler(parser.get(), StartElement);
  // XML_TRUE marks these bytes as the last, so a file that breaks off inside an element is an
  // error and not a wait for more. Expat counts columns from 0, hence the + 1 in the message.
  if (XML_Parse(parser.get(), bytes.data(), static_cast<int>(bytes.size()), XML_TRUE) ==
      XML_STATUS_ERROR)
    return "not well-formed SVG at line " + std::to_string(XML_GetCurrentLineNumber(parser.get())) +
           ", column " + std::to_string(XML_GetCurrentColumnNumber(parser.get()) + 1) + ": " +
           XML_ErrorString(XML_GetErrorCode(parser.get()));
  if (!root.isSvg) return "its outermost element is not <svg>";
  if (root.width <= 0 || root.height <= 0)
    return "the <svg> element gives no size; add width and height, or a viewBox";
  return {};
}

// Reads four bytes, highest first: 00 00 01 2c gives 300. The caller makes sure that at + 4 lies
// within `bytes`. Without the cast to unsigned char, a byte above 7f could be sign-extended and
// spoil the higher bits.
std::uint32_t BigEndian(std::string_view bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

std::string PngProblem(std::string_view bytes) {
  constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
  if (bytes.size() < 8 || bytes.substr(0, 8) != kSignature) return "not a PNG file";
  // 33 bytes are the signature (8) and the whole IHDR chunk: length 4, type 4, data 13, checksum
  // 4. Width at 16 and height at 20 can then be read within bounds.
  if (bytes.size() < 33 || bytes.substr(12, 4) != "IHDR") return "a PNG file cut short";
  std::uint32_t width = BigEndian(bytes, 16), height = BigEndian(bytes, 20);
  if (width == 0 || height == 0 || width > engine::kMostPictureSide ||
      height > engine::kMostPictureSide)
    return "a PNG of " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels; from 1 to " + std::to_string(engine::kMostPictureSide) + " on a side fit";
  return {};
}

}  // namespace

std::string PictureFileProblem(std::string_view name, std::string_view bytes) {
  if (bytes.size() > engine::kMostAssetBytes)
    return "it has " + std::to_string(bytes.size()) + " bytes; at most " +
           std::to_string(engine::kMostAssetBytes) + " fit";
  if (name.ends_with(".svg")) return SvgProblem(bytes);
  if (name.ends_with(".png")) return PngProblem(bytes);
  return "a picture is an .svg or a .png file";
}

}  // namespace content
