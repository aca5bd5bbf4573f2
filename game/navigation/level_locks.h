// Locks, cleared marks and the unlock message of a level scene. They follow the progress
// counters and never write them: a lock hides or destroys its own object once its category
// has got far enough.
#pragma once

#include <cstdint>
#include <string>

#include "engine/object.h"

namespace engine {
class Label;
class Registry;
}  // namespace engine

namespace game {

// Knows only the seven categories of the main game; every other code, the codes from 101 on
// included, is locked by `count`.
class LevelLockOff : public engine::Component {
 public:
  std::int32_t code = 1;
  std::int32_t levelcount = 0;

  void Start() override;
  static void Reflect(engine::Registry& registry);
};

class LevelLockOff2 : public engine::Component {
 public:
  std::int32_t levelcount = 0;

  void Start() override;
  static void Reflect(engine::Registry& registry);
};

class LevelLockOff34 : public engine::Component {
 public:
  std::int32_t levelcount = 0;

  void Start() override;
  static void Reflect(engine::Registry& registry);
};

// Sits in the "Tevel" pages but follows `count`, not `count34`.
class TevelLockOff : public engine::Component {
 public:
  std::int32_t levelcount = 0;

  void Start() override;
  static void Reflect(engine::Registry& registry);
};

// Follows `count` live and goes one level before a LevelLockOff of the same number.
class DirectLevelOff : public engine::Component {
 public:
  std::int32_t level = 0;

  void Update() override;
  static void Reflect(engine::Registry& registry);
};

class ClearNoClaer : public engine::Component {
 public:
  std::int32_t mylevel = 0;
  engine::Object* noclear = nullptr;
  engine::Object* clear = nullptr;

  void Start() override;
  static void Reflect(engine::Registry& registry);
};

// Tells the player which level lifts a lock, once `count` has passed `lockofflevel`.
class CorrectLevelText : public engine::Component {
 public:
  engine::Label* correctlevel = nullptr;
  std::int32_t lockofflevel = 0;

  void Start() override;
  void Update() override;
  static void Reflect(engine::Registry& registry);

 private:
  float time = 0;
};

// The page's line that says why a tile is locked, for kSeconds of frame time after a tap. The
// page's feedback messages win: while its feedback label has text, this one is empty.
class LockNotice : public engine::Component {
 public:
  static constexpr float kSeconds = 2.5f;
  engine::Label* feedback = nullptr;

  void Show(std::string text);
  void Update() override;
  bool WantsFrames() const override { return left_ > 0; }
  static void Reflect(engine::Registry& registry);

 private:
  float left_ = 0;
};

// On a locked tile: a tap says why it is locked ("Clear level 11 to open level 12."). Nothing
// else changes: no coins move, no counter is written.
class LockedTile : public engine::Component {
 public:
  LockNotice* notice = nullptr;
  std::string why;

  void Tell();
  static void Reflect(engine::Registry& registry);
};

}  // namespace game
