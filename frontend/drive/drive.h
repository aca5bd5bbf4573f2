// The JSON Lines driver: one command per line on input, one reply per line on output. See
// docs/drive.md for the commands and the reply.
#pragma once

#include <iosfwd>
#include <memory>

namespace engine {
class CaptureLogSink;
class Engine;
}  // namespace engine

namespace frontend {

// Replies once at start, then once per command, until the input ends or a "quit" command.
int RunDrive(engine::Engine& engine, engine::CaptureLogSink& log, std::istream& in,
             std::ostream& out);

}  // namespace frontend
