// The Select scene's view of each category, named by its page prefix: how many of its written
// levels are solved ("12 / 45", and a tick once all are), and, for the seven categories from
// code 101 on that have no entry component of their own, an entry by progress: the save file
// loaded first, then the page that the page rule picks from the counter (with the page count of
// their back operation, so that entering and coming back land on the same page).
#pragma once

#include <cstdint>
#include <string>

#include "engine/object.h"

namespace engine {
class Registry;
}

namespace game {

class SaveNLoad;

class CategoryProgress : public engine::Component {
 public:
  std::string prefix = "Level";    // the category's first page scene
  std::int32_t levels = 0;         // the levels the pack has written for it
  engine::Object* done = nullptr;  // shown once every written level is solved (a tick)

  void Start() override;
  static void Reflect(engine::Registry& registry);
};

class ProgressEntry : public engine::Component {
 public:
  std::string prefix = "Level";
  SaveNLoad* theSaveNLoad = nullptr;

  void LevelSceneMove();
  static void Reflect(engine::Registry& registry);
};

}  // namespace game
