// tovi check in the calling process: the same check as the program's, with its report handed
// over line by line, so that several checks (or a check and a game) may run in one process.
#pragma once

#include <functional>
#include <string>

namespace content {
struct Diagnostic;
}
namespace frontend::sdl {
struct PictureCheck;
}

namespace app {

// Checks the pack in `packDirectory` (empty: the built-in one) and gives each line of the
// report to `line`, in the report's order, as soon as its place there is settled; `line` is
// called on the calling thread only. `pictures` draws the pack's pictures; nullptr: the window's
// media module beside the program, opened only for a pack that has pictures. Returns the number
// of errors.
// `finding`, when given, takes each finding whole instead of `line`, which then gets only the
// last line, the verdict.
int CheckPack(const std::string& packDirectory, const std::function<void(const std::string&)>& line,
              const frontend::sdl::PictureCheck* pictures = nullptr,
              const std::function<void(const content::Diagnostic&)>& finding = {});

}  // namespace app
