/*
 * Splits a scene file's call text into three views of the given text, which must outlive them;
 * parts may be empty.
 */
#include "engine/binding.h"

namespace engine {

std::optional<CallText> ParseCall(std::string_view text) {
  const std::size_t colon = text.rfind(':');
  const std::size_t dot = text.rfind('.');
  if (colon == std::string_view::npos || dot == std::string_view::npos || dot < colon)
    return std::nullopt;
  return CallText{text.substr(0, colon), text.substr(colon + 1, dot - colon - 1),
                  text.substr(dot + 1)};
}

}  // namespace engine
