// tovi check's pictures and sounds: every picture and sound clip that a built scene names is
// read through the pack's asset service, every picture decoded and drawn at the pixel size of
// its rectangle (on the reference canvas and on a 4K portrait screen) within the limits, and
// every picture has its alt text. Each picture is judged against what the layout check saw
// behind it: an icon's ink meets 3:1, and a picture whose edge meets a background of nearly its
// colour has an outline.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "check/layout_check.h"
#include "content/diagnostics.h"
#include "content/pack.h"
#include "content/pack_source.h"
#include "engine/object.h"

#include "frontend/sdl/picture_check.h"

namespace check {

// The window's picture decoder, which lives in a module of the program: nullptr with `error` set
// when it cannot be had. Asked for only when a pack has pictures.
using OpenPictureCheck = std::function<const frontend::sdl::PictureCheck*(std::string& error)>;

class MediaCheck {
 public:
  // Notes what the built scene `sceneName` shows and plays.
  void Collect(const std::string& sceneName, const engine::Object& root);
  // Notes what `later` collected from scenes that come after this one's.
  void Add(const MediaCheck& later);
  // Notes pictures as the layout check saw them, each judged once by place and background.
  void Seen(const std::vector<PictureSeen>& seen);
  // Reads, decodes and draws each of them once, with `drawer` (nullptr: the window's media
  // module); problems go to `diagnostics` at the level's picture line, or at the scene for
  // pictures and sounds a scene file names itself.
  void Check(const content::Pack& pack, const content::PackSource& source,
             const OpenPictureCheck& openPictureCheck, content::Diagnostics& diagnostics) const;
  std::size_t pictures() const { return pictures_.size(); }

 private:
  struct Use {
    std::string file;   // the scene file or prefab that names it
    std::string where;  // "Level: Levels/L1/Picture", for messages
    float width = 0, height = 0;
    bool hasAlt = true;
    // A later use of the same picture: its largest rectangle, and alt text on every use.
    void Widen(float w, float h, bool alt);
  };
  void CollectObject(const std::string& sceneName, const engine::Object& object);
  // Reads and draws one picture; what is wrong goes to `found`.
  static void CheckPicture(const std::string& name, const Use& use, bool ofALevel,
                           const content::Position& at, const content::PackSource& source,
                           const frontend::sdl::PictureCheck* pictureCheck,
                           const std::string& moduleError, content::Diagnostics& found,
                           std::optional<frontend::sdl::PictureLook>& look);
  // Warns of each seen picture that does not stand out from what is behind it.
  void Judge(const std::map<std::string, frontend::sdl::PictureLook>& looks,
             content::Diagnostics& diagnostics) const;

  std::map<std::string, Use> pictures_;  // by name: its largest rectangle
  std::vector<PictureSeen> seen_;
  std::set<std::string> seenKeys_;
  std::map<std::string, Use> sounds_;
};

}  // namespace check
