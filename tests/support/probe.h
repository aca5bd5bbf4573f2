// A component that notes every engine call it receives in a shared journal, and a fixture that
// steps an engine frame by frame, so that a test compares the calls of each frame with a list.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/engine.h"

namespace testing_support {

class Journal {
 public:
  void Note(std::string entry) { entries_.push_back(std::move(entry)); }
  // What was noted since the last call.
  std::vector<std::string> Take() { return std::exchange(entries_, {}); }

 private:
  std::vector<std::string> entries_;
};

// Notes "<name>.wake", ".start", ".update" and ".gone" (when the engine frees it); each hook
// runs after its call is noted, so a test can make one component act on another mid-frame.
class Probe : public engine::Component {
 public:
  Probe(Journal& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
  ~Probe() override { journal_.Note(name_ + ".gone"); }

  void Awake() override { Call("wake", onWake); }
  void Start() override { Call("start", onStart); }
  void Update() override { Call("update", onUpdate); }

  // Notes ".begin", then ".resume" after each of `pauses` one-frame pauses, then ".end"; notes
  // ".freed" if the engine drops it before the end. Reading name_ after each pause makes a
  // resume after the component was freed an error under AddressSanitizer.
  engine::Routine Walk(int pauses) {
    Farewell farewell{journal_, name_};
    journal_.Note(name_ + ".begin");
    for (int i = 0; i < pauses; ++i) {
      co_await engine::NextFrame{};
      journal_.Note(name_ + ".resume");
    }
    journal_.Note(name_ + ".end");
    farewell.finished = true;
  }

  const std::string& name() const { return name_; }
  std::function<void()> onWake, onStart, onUpdate;

 private:
  struct Farewell {
    Journal& journal;
    std::string name;
    bool finished = false;
    ~Farewell() {
      if (!finished) journal.Note(name + ".freed");
    }
  };

  void Call(std::string_view what, const std::function<void()>& hook) {
    journal_.Note(name_ + "." + std::string(what));
    if (hook) hook();
  }

  Journal& journal_;
  std::string name_;
};

// The entries of `entries` that belong to the probe named `name`.
inline std::vector<std::string> Of(std::string_view name, const std::vector<std::string>& entries) {
  std::vector<std::string> mine;
  std::string prefix = std::string(name) + ".";
  for (auto& e : entries)
    if (e.starts_with(prefix)) mine.push_back(e);
  return mine;
}

// A hook that acts on its first call only.
inline std::function<void()> Once(std::function<void()> act) {
  auto done = std::make_shared<bool>(false);
  return [done, act = std::move(act)] {
    if (!std::exchange(*done, true)) act();
  };
}

// Public, so that tables of cases outside the fixture can reach the engine.
class EngineFixture : public ::testing::Test {
 public:
  static constexpr float kFrameTime = engine::kFixedFrameTime;

  EngineFixture() { engine_.log().SetSink(log_); }

  Probe& AddProbe(engine::Object& object, std::string name) {
    return static_cast<Probe&>(
        object.AddComponent(std::make_unique<Probe>(journal_, std::move(name))));
  }

  // Registers a scene and makes it current at once, as start-up does; returns what the load
  // noted: the old scene's components going, then the new scene's wakes.
  std::vector<std::string> Open(const std::string& name, engine::Engine::SceneBuilder build) {
    engine_.AddScene(name, std::move(build));
    EXPECT_TRUE(engine_.LoadSceneNow(name));
    return journal_.Take();
  }

  // One frame step; what it noted.
  std::vector<std::string> Frame() {
    engine_.Step(kFrameTime);
    return journal_.Take();
  }

  engine::Object* Find(std::string_view path) { return engine_.sceneRoot().Find(path); }

  // Declared before the engine: probes note into the journal when the engine frees them.
  Journal journal_;
  std::shared_ptr<engine::CaptureLogSink> log_ = std::make_shared<engine::CaptureLogSink>();
  engine::Engine engine_;
};

}  // namespace testing_support
