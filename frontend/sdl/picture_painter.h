// Draws an Image's picture fitted into its rectangle, centred, at the output's own pixels: each
// picture is decoded for the pixel size it is drawn at and kept while it stays on screen. A
// picture that cannot be read or decoded shows its alt text in its place, and the log says why
// once for each picture.
#pragma once

#include <SDL.h>

#include <map>
#include <set>
#include <string>
#include <tuple>

#include "engine/engine.h"
#include "engine/widgets.h"
#include "frontend/canvas/canvas_fit.h"
#include "frontend/canvas/paint_list.h"
#include "frontend/sdl/text_renderer.h"

namespace frontend::sdl {

class PicturePainter {
 public:
  // Reads through the engine's asset service and logs to its log.
  explicit PicturePainter(engine::Engine& engine) : engine_(engine) {}

  // A Picture step of the paint list.
  void Paint(SDL_Renderer* renderer, TextRenderer& text, const canvas::PaintStep& step);
  // Frees the pictures that the draw now ending did not show.
  void EndDraw();

  // Where the last Paint of `sprite` put its pixels (empty when it showed the alt text).
  SDL_Rect placed(const std::string& sprite) const;

 private:
  struct Cached {
    Texture texture;
    int width = 0, height = 0;
    bool used = true;
  };

  engine::Engine& engine_;
  std::map<std::tuple<std::string, int, int>, Cached> pictures_;  // by name and pixel box
  std::map<std::string, std::string> broken_;                     // name -> why
  std::map<std::string, SDL_Rect> placed_;
};

}  // namespace frontend::sdl
