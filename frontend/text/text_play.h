// The game in a terminal: the reachable texts, inputs and buttons of the scene, numbered (a
// control keeps its number while the scene lasts). A number presses a button; a number and text
// types the text into that input and presses Enter. A press is followed by frames of the fixed
// frame time.
#pragma once

#include <iosfwd>

namespace engine {
class Engine;
}

namespace frontend {

int RunTextPlay(engine::Engine& engine, std::istream& in, std::ostream& out);

}  // namespace frontend
