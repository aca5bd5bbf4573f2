// An object of a test's scene with a rectangle in canvas units, for the widgets the test adds.
#pragma once

#include <string>

#include "engine/object.h"

namespace testing_support {

inline engine::Object& Box(engine::Object& parent, const std::string& name, float x, float y,
                           float w, float h) {
  engine::Object& o = parent.AddChild(name);
  o.SetLocalPosition({x, y, 0});
  o.width = w;
  o.height = h;
  return o;
}

}  // namespace testing_support
