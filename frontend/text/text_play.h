// The game in a terminal: the visible texts, inputs and buttons of the scene, numbered. A number
// presses a button; a number and text types the text into that input and presses Enter.
#pragma once

#include <iosfwd>

namespace engine {
class Engine;
}

namespace frontend {

int RunTextPlay(engine::Engine& engine, std::istream& in, std::ostream& out);

}  // namespace frontend
