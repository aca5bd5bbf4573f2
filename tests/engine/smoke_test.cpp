/*
 * Steps an engine with no scene added and expects one frame.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"

TEST(EngineSmoke, StepsAnEmptyScene) {
  engine::Engine e;
  e.Step(0.1f);
  EXPECT_EQ(e.frameCount(), 1u);
}
