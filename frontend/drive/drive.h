// The JSON Lines driver: one command per line on input, one reply per line on output. See
// docs/drive.md for the commands and the reply.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class CaptureLogSink;
class Engine;
}  // namespace engine

namespace frontend::canvas {
class Focus;
}  // namespace frontend::canvas

namespace frontend {

// Replies once at start, then once per command, until the input ends or a "quit" command.
int RunDrive(engine::Engine& engine, engine::CaptureLogSink& log, std::istream& in,
             std::ostream& out);

// One command line in, its reply line out (without the line break), as RunDrive speaks them;
// the browser's core speaks the same. `quit` (when given) tells whether it was a "quit" that ran.
std::string DriveReply(engine::Engine& engine, engine::CaptureLogSink& log, canvas::Focus& focus,
                       std::string_view line, bool* quit = nullptr);

}  // namespace frontend
