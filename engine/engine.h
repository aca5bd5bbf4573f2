// The engine: the current scene and the persistent root, the frame step, scene loads,
// routines, the main-thread queue and the app services that game code may use.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/main_thread_queue.h"
#include "engine/object.h"
#include "engine/prefs.h"
#include "engine/registry.h"
#include "engine/routine.h"

namespace engine {

class AdService;

// The frame time of every loop that runs on a fixed clock (the driver, the terminal, the
// tests): one frame of the game's 30 frames a second.
inline constexpr float kFixedFrameTime = 1.0f / 30.0f;

// What the platform gives the game, and what the game asks of it.
// The screen's edges that a notch, rounded corners or a home indicator keep from the game's
// controls, in pixels; what lies under them shows the scene's background.
struct SafeInsets {
  int top = 0, right = 0, bottom = 0, left = 0;
  friend bool operator==(const SafeInsets&, const SafeInsets&) = default;
};

struct App {
  int targetFrameRate = -1;  // -1: the front end's own pace
  bool quitRequested = false;
  std::vector<std::string> urlsToOpen;  // the front end opens them and empties the list
  std::string dataDirectory;            // persistent, without a trailing separator
  int screenWidth = 540;
  int screenHeight = 960;
  SafeInsets safeInsets;
};

// A celebration as the front ends find it (Engine::Celebrate). The objects are those of the
// scene shown now: a new scene, or the destruction of either, lets go of them.
struct Celebration {
  std::uint64_t count = 0;  // grows with each one, so a front end plays each once
  const Object* from = nullptr;
  const Object* to = nullptr;
  bool grand = false;  // a larger one (the last level of a category)
};

// The state of the game that plays in an engine. The engine knows nothing of it: it holds the
// game's own state (derived from this) for the game's components, which reach it through their
// engine, so that every engine of a process plays a game of its own.
class GameStateBase {
 public:
  virtual ~GameStateBase() = default;
};

class AsyncOperation {
 public:
  explicit AsyncOperation(std::string sceneName) : sceneName_(std::move(sceneName)) {}
  bool allowSceneActivation = true;
  bool isDone() const { return done_; }
  const std::string& sceneName() const { return sceneName_; }

 private:
  friend class Engine;
  std::string sceneName_;
  bool done_ = false;
  // A request made inside a frame (from queued work, say) waits for the next frame boundary.
  std::uint64_t requestedInFrame_ = 0;
};

class Engine {
 public:
  // Builds a scene's objects under the given root; the engine wakes them afterwards.
  using SceneBuilder = std::function<void(Object& root)>;

  explicit Engine(std::unique_ptr<FileSystem> fs = std::make_unique<PosixFileSystem>());
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Services.
  Log& log() { return log_; }
  MainThreadQueue& mainThread() { return mainThread_; }
  App& app() { return app_; }
  FileSystem& files() { return *fs_; }
  Registry& registry() { return registry_; }
  // The pack's pictures and sounds; nothing until the program sets the pack's.
  const Assets& assets() const { return *assets_; }
  void SetAssets(std::shared_ptr<const Assets> assets);
  // Sets the persistent data directory, opens it for the file system and opens the preference
  // store in it. An engine never given one keeps its preferences in memory only.
  static constexpr const char* kPreferenceFileName = "prefs.json";
  void SetDataDirectory(std::string directory);
  PreferenceStore& prefs();
  // The rewarded-ad service; scripted (engine/scripted_ads.h) until the program sets another.
  AdService& ads() { return *ads_; }
  void SetAds(std::unique_ptr<AdService> ads);
  // The game's state, which its owner keeps alive while the engine runs; nullptr until set.
  GameStateBase* gameState() const { return gameState_; }
  void SetGameState(GameStateBase* state) { gameState_ = state; }

  // Scenes.
  void AddScene(std::string name, SceneBuilder build);
  bool HasScene(std::string_view name) const;
  std::vector<std::string> SceneNames() const;
  const std::string& sceneName() const { return sceneName_; }
  // Grows with every scene replacement: a front end that holds scene objects lets them go.
  std::uint64_t sceneLoads() const { return sceneLoads_; }
  Object& sceneRoot() { return *sceneRoot_; }
  Object& persistentRoot() { return *persistentRoot_; }

  // Replaces the scene at the end of the current frame (or of the next one, between frames).
  void LoadScene(std::string_view name);
  // Activates at a frame boundary after the request, in request order, while allowed.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  // Replaces the scene right now; for start-up and tools, never from inside a frame.
  bool LoadSceneNow(std::string_view name);
  bool loading() const { return pendingSync_.has_value() || !pendingAsync_.empty(); }

  // Input (a press, a submit, a key) reaches the game only while every live component has woken
  // and started: from a scene's replacement until the start pass of the next frame has run, and
  // likewise after an object was shown (a level's panel, whose InputButton shows the clear
  // panel of a solved level as it starts) until its components have started. The engine
  // refuses such input and drops it with one log line, never holds it: the start pass may change
  // what lies under the pointer, so a held press could land on a control the player never saw.
  bool sceneStarted() const { return sceneStarted_; }
  bool InputOpen() const { return sceneStarted_ && WaitingForStart() == nullptr; }
  // Whether input for `target` may run now; logs the refusal of `what` ("press", "submit").
  bool AdmitInput(const Object& target, std::string_view what);

  // Whether the game has something to do in the next frame: a load waits, work waits in the
  // main-thread queue, a routine runs, a scene or a shown object waits for its start, a
  // started component asks for frames (Component::WantsFrames), or a notice is on screen. A front
  // end that may sleep (a window, a browser tab) steps only while this holds, or after an event.
  bool WantsFrames() const;

  // A line for the player that the game cannot show in its own scenes ("Progress could not be
  // saved: ..."): every front end shows it for `kNoticeSeconds` of frame time.
  static constexpr float kNoticeSeconds = 4.0f;
  // `good` marks news for the player (a reward paid) rather than a problem.
  void Notify(std::string text, bool good = false);
  const std::string& notice() const { return notice_; }
  bool noticeIsGood() const { return noticeGood_; }

  // A moment the front ends mark with motion of their own, painted over the scene and gone when
  // it is done (a level just cleared: a burst on `from`, coins flying from it to `to`). Nothing
  // of the game waits for it or reads it back; a front end with reduced motion leaves it out.
  void Celebrate(const Object& from, const Object* to, bool grand);
  const Celebration& celebration() const { return celebration_; }

  void DontDestroyOnLoad(Object& object);
  void Destroy(Object& object);  // at the end of the frame
  void StartRoutine(Component& owner, Routine routine);

  // Time.
  float deltaTime() const { return deltaTime_; }
  std::uint64_t frameCount() const { return frame_; }
  // The seconds of all frames so far: the clock of a loop that runs on frame time alone.
  double playedTime() const { return playedTime_; }

  // One frame: drain the main-thread queue, activate a finished load, wake, start, update,
  // resume routines, remove what was destroyed, apply a synchronous load.
  void Step(float deltaTime);

  // Grows whenever something a front end draws may have changed.
  std::uint64_t revision() const { return revision_; }
  void Touch() { ++revision_; }

  // Called by Object: components enter the per-frame order as they are created, and a shown
  // object may bring components to life.
  void Track(Component& component);
  void ActivityChanged() { ++activity_; }

 private:
  void ReplaceScene(const std::string& name);
  // The first live component that waits for its wake or its start, or nullptr.
  const Component* WaitingForStart() const;
  void WakePass();
  void StartPass();
  void UpdatePass();
  void RoutinePass();
  void DestroyPass();
  // Takes every component under `object` out of the per-frame lists.
  void Forget(const Object& object);
  friend class Object;
  static bool Live(const Component& c);
  static void InsertInOrder(std::vector<Component*>& list, Component* c);

  struct RunningRoutine {
    Component* owner;
    Routine routine;
    std::uint64_t pausedInFrame;
  };

  Log log_;
  MainThreadQueue mainThread_;
  App app_;
  std::unique_ptr<FileSystem> fs_;
  Registry registry_;
  std::unique_ptr<PreferenceStore> prefs_;
  std::unique_ptr<AdService> ads_;
  std::shared_ptr<const Assets> assets_ = std::make_shared<NoAssets>();
  GameStateBase* gameState_ = nullptr;

  std::map<std::string, SceneBuilder, std::less<>> scenes_;
  std::string sceneName_;
  std::unique_ptr<Object> persistentRoot_;
  std::unique_ptr<Object> sceneRoot_;

  // Components by the call they wait for, each list in creation order. A page scene holds
  // thousands of components, most of them hidden or without an Update: the passes look only
  // at the few that may need a call.
  std::vector<Component*> unwoken_;
  std::vector<Component*> unstarted_;  // woken; not yet enabled and live at a start pass
  std::vector<Component*> updating_;   // started, of a type with an Update of its own
  // Grows whenever a component may have become live (created, shown, moved, a new scene); the
  // wake pass has nothing to do while it stands still.
  std::uint64_t activity_ = 1;
  std::uint64_t wakePassAt_ = 0;
  std::uint64_t nextSequence_ = 1;
  std::vector<RunningRoutine> routines_;
  std::vector<Object*> toDestroy_;
  std::optional<std::string> pendingSync_;
  std::deque<std::shared_ptr<AsyncOperation>> pendingAsync_;

  bool sceneStarted_ = false;
  std::string notice_;
  bool noticeGood_ = false;
  Celebration celebration_;
  float noticeLeft_ = 0;

  float deltaTime_ = 0;
  double playedTime_ = 0;
  std::uint64_t frame_ = 0;
  std::uint64_t revision_ = 1;
  std::uint64_t sceneLoads_ = 0;
};

}  // namespace engine
