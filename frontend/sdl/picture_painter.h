// Draws an Image's picture fitted into its rectangle, centred, at the output's own pixels: each
// picture is decoded for the pixel size it is drawn at and kept while it stays on screen. A
// picture that cannot be read or decoded shows its alt text in its place, and the log says why
// once for each picture. Decoding runs on the frame loop's thread, so a draw decodes pictures
// only until it has spent kDecodingPerDraw on them: the others wait for the next draws (their
// place stays empty), and a scene of many pictures holds the loop, and with it the window's
// answer to a quit, no longer than that and one picture more.
#pragma once

#include <SDL.h>

#include <chrono>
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

  static constexpr std::chrono::milliseconds kDecodingPerDraw{100};

  // A Picture step of the paint list.
  void Paint(SDL_Renderer* renderer, TextRenderer& text, const canvas::PaintStep& step);
  // Frees the pictures that the draw now ending did not show.
  void EndDraw();
  // Whether the draw that ended left pictures to decode: the next draw is then needed.
  bool waiting() const { return waiting_; }
  // What a draw may spend on decoding before the rest wait (tests set none: one a draw).
  void SetDecodingPerDraw(std::chrono::steady_clock::duration most) { decodingPerDraw_ = most; }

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
  std::chrono::steady_clock::duration decodingPerDraw_ = kDecodingPerDraw;
  std::chrono::steady_clock::duration decoded_{};  // spent on decoding in this draw
  int decodes_ = 0;                                // pictures decoded in this draw
  bool wanted_ = false;                            // a picture of this draw waits
  bool waiting_ = false;                           // one of the last draw's did
};

}  // namespace frontend::sdl
