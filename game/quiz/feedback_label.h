// The feedback label: shows the message of the first running feedback timer and counts that
// timer down frame by frame, so that every message fades out on its own.
#pragma once

#include "engine/object.h"

namespace engine {
class Label;
class Registry;
}  // namespace engine

namespace game {

class CorrectAnswerText : public engine::Component {
 public:
  engine::Label* correctanswer = nullptr;

  void Start() override;
  void Update() override;
  // While a message runs its timer, the front end keeps the frames coming.
  bool WantsFrames() const override;

  static void Reflect(engine::Registry& registry);
};

}  // namespace game
