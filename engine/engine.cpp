/*
 * Runs scenes of objects frame by frame. Step is the heart: queued work and a due asynchronous
 * load come first, then components move from unwoken_ to unstarted_ to updating_ as they are woken
 * and started; after the updates, routines resume, destroyed objects are freed and a synchronous
 * load is applied. The lists hold bare pointers, so DestroyPass calls Forget before it frees an
 * object. The activity_ counter tells WakePass whether something may have come to life, and frame_
 * keeps new routines and load requests waiting for a later frame.
 */
#include "engine/engine.h"

#include <algorithm>

#include "engine/scripted_ads.h"
#include "engine/widgets.h"

namespace engine {

Engine::Engine(std::unique_ptr<FileSystem> fs)
    : fs_(std::move(fs)),
      ads_(std::make_unique<ScriptedAdService>()),
      persistentRoot_(std::make_unique<Object>(*this, "", nullptr)),
      sceneRoot_(std::make_unique<Object>(*this, "", nullptr)) {
  RegisterWidgets(registry_);
}

Engine::~Engine() {
  // Routines may refer to their components: end them before the objects go.
  routines_.clear();
  // The roots go while the lists they leave are still here.
  sceneRoot_.reset();
  persistentRoot_.reset();
}

void Engine::SetDataDirectory(std::string directory) {
  app_.dataDirectory = std::move(directory);
  if (Status opened = fs_->OpenDataDirectory(app_.dataDirectory);
      !opened && !app_.dataDirectory.empty())
    log_.Write("no file of the game can be kept: " + opened.error);
  // The store is made even when opening failed. It replaces the earlier one, so a reference got
  // from prefs() before this call is no longer valid.
  prefs_ = std::make_unique<PreferenceStore>(*fs_, log_, kPreferenceFileName);
}

PreferenceStore& Engine::prefs() {
  // Without a data directory the preferences live in memory only.
  if (!prefs_) prefs_ = std::make_unique<PreferenceStore>();
  return *prefs_;
}

void Engine::SetAds(std::unique_ptr<AdService> ads) {
  ads_ = std::move(ads);
}

void Engine::SetAssets(std::shared_ptr<const Assets> assets) {
  assets_ = assets ? std::move(assets) : std::make_shared<NoAssets>();
}

void Engine::AddScene(std::string name, SceneBuilder build) {
  scenes_[std::move(name)] = std::move(build);
}

bool Engine::HasScene(std::string_view name) const {
  return scenes_.find(name) != scenes_.end();
}

std::vector<std::string> Engine::SceneNames() const {
  std::vector<std::string> names;
  for (auto& [name, build] : scenes_) names.push_back(name);
  return names;
}

static std::string MissingScene(std::string_view name, const std::string& current) {
  return "scene \"" + std::string(name) + "\" is not in this build; staying in \"" + current + "\"";
}

void Engine::LoadScene(std::string_view name) {
  if (!HasScene(name)) {
    log_.Write(MissingScene(name, sceneName_));
    return;
  }
  pendingSync_ = std::string(name);
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(std::string_view name) {
  auto operation = std::make_shared<AsyncOperation>(std::string(name));
  if (!HasScene(name)) {
    log_.Write(MissingScene(name, sceneName_));
    // Already done, so that a caller waiting on isDone() does not wait forever for a scene that
    // cannot come.
    operation->done_ = true;
    return operation;
  }
  // Step raises frame_ first: a request made between frames 7 and 8 can be served in frame 8, one
  // made during frame 8 not before frame 9.
  operation->requestedInFrame_ = frame_;
  pendingAsync_.push_back(operation);
  return operation;
}

bool Engine::LoadSceneNow(std::string_view name) {
  if (!HasScene(name)) {
    log_.Write(MissingScene(name, sceneName_));
    return false;
  }
  ReplaceScene(std::string(name));
  return true;
}

void Engine::DontDestroyOnLoad(Object& object) {
  Object* parent = object.parent_;
  if (!parent || parent == persistentRoot_.get()) return;
  // Taken before the move, while the old parents still count, and stored below as the local
  // position, since those parents no longer add to it.
  Vec3 world = object.WorldPosition();
  auto& siblings = parent->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(),
                         [&](auto& child) { return child.get() == &object; });
  persistentRoot_->children_.push_back(std::move(*it));
  siblings.erase(it);
  object.parent_ = persistentRoot_.get();
  object.position_ = world;
  ActivityChanged();
}

void Engine::Destroy(Object& object) {
  if (object.destroyed_ || !object.parent_) return;
  // Live() turns false for the whole subtree at once, so the passes skip it from now on; the
  // memory goes in DestroyPass.
  object.destroyed_ = true;
  toDestroy_.push_back(&object);
  ActivityChanged();
  Touch();
}

void Engine::StartRoutine(Component& owner, Routine routine) {
  if (routine.done()) return;
  // The current frame counts as the one it paused in, so RoutinePass first resumes the routine in
  // the next one.
  routines_.push_back({&owner, std::move(routine), frame_});
}

void Engine::Track(Component& component) {
  component.sequence_ = nextSequence_++;
  unwoken_.push_back(&component);
  ActivityChanged();
}

void Engine::InsertInOrder(std::vector<Component*>& list, Component* c) {
  // Track hands out rising sequence numbers, so a component shown late still gets its place in
  // creation order: number 5 goes between 3 and 8.
  auto later = [](const Component* a, const Component* b) { return a->sequence_ < b->sequence_; };
  list.insert(std::upper_bound(list.begin(), list.end(), c, later), c);
}

// Walks up to the root: one inactive or destroyed object on the way is enough to say no. The
// component's own enabled flag is not looked at; callers that need it test it themselves.
bool Engine::Live(const Component& c) {
  for (const Object* o = c.object_; o; o = o->parent_)
    if (!o->active_ || o->destroyed_) return false;
  return true;
}

void Engine::Step(float deltaTime) {
  ++frame_;
  deltaTime_ = deltaTime;
  playedTime_ += deltaTime;

  mainThread_.Drain();

  // Only the front request is looked at and at most one is served in a frame, so a request that is
  // not allowed yet holds back the ones behind it.
  if (!pendingAsync_.empty() && pendingAsync_.front()->allowSceneActivation &&
      pendingAsync_.front()->requestedInFrame_ < frame_) {
    auto operation = pendingAsync_.front();
    pendingAsync_.pop_front();
    ReplaceScene(operation->sceneName_);
    operation->done_ = true;
  }

  WakePass();
  StartPass();
  sceneStarted_ = true;
  UpdatePass();
  RoutinePass();
  DestroyPass();

  if (!notice_.empty()) {
    // With frames of 0.5 seconds, a notice of 4 seconds goes at the eighth.
    noticeLeft_ -= deltaTime;
    if (noticeLeft_ <= 0) {
      notice_.clear();
      Touch();
    }
  }

  if (pendingSync_) {
    // Taken out before the scene is replaced: a LoadScene call from an Awake of the new scene then
    // leaves a fresh request for the next frame instead of being cleared.
    std::string name = std::move(*pendingSync_);
    pendingSync_.reset();
    ReplaceScene(name);
  }
}

const Component* Engine::WaitingForStart() const {
  // A page holds a thousand components under hidden panels; only the live ones count.
  for (const Component* c : unstarted_)
    if (c->enabled && Live(*c)) return c;
  // While the counter stands still, what the last wake pass left in unwoken_ is still not live,
  // and the long list need not be searched.
  if (activity_ != wakePassAt_)
    for (const Component* c : unwoken_)
      if (Live(*c)) return c;
  return nullptr;
}

bool Engine::AdmitInput(const Object& target, std::string_view what) {
  std::string why;
  if (!sceneStarted_) {
    why = "scene \"" + sceneName_ + "\" has not started yet";
  } else if (const Component* waiting = WaitingForStart()) {
    why = "\"" + waiting->object().Path() + "\" was shown and has not started yet";
  } else {
    return true;
  }
  log_.Write(std::string(what) + " on \"" + target.Path() + "\" dropped: " + why);
  return false;
}

bool Engine::WantsFrames() const {
  if (loading() || !sceneStarted_ || mainThread_.Pending() > 0 || !notice_.empty()) return true;
  // A routine of a hidden component waits without frames until it is shown again.
  for (const RunningRoutine& r : routines_)
    if (!r.routine.done() && Live(*r.owner)) return true;
  for (const Component* c : updating_)
    if (c->enabled && c->WantsFrames() && Live(*c)) return true;
  // Something shown or created since the last wake pass, or woken and not yet started.
  return activity_ != wakePassAt_ || WaitingForStart() != nullptr;
}

void Engine::Notify(std::string text, bool good) {
  notice_ = std::move(text);
  noticeGood_ = good;
  noticeLeft_ = kNoticeSeconds;
  Touch();
}

void Engine::Celebrate(const Object& from, const Object* to, bool grand) {
  celebration_ = {celebration_.count + 1, &from, to, grand};
  Touch();
}

void Engine::WakePass() {
  if (activity_ == wakePassAt_) return;
  // What an Awake shows or creates counts for the next pass (or, when it lies ahead in the
  // list, already for this one).
  wakePassAt_ = activity_;
  bool woke = false;
  // By index, as an Awake may create components and so grow unwoken_; iterators would not survive
  // that.
  for (std::size_t i = 0; i < unwoken_.size(); ++i) {
    Component* c = unwoken_[i];
    if (Live(*c)) {
      c->woken_ = true;
      woke = true;
      c->Awake();
    }
  }
  if (!woke) return;
  for (Component* c : unwoken_)
    if (c->woken_) InsertInOrder(unstarted_, c);
  std::erase_if(unwoken_, [](const Component* c) { return c->woken_; });
}

void Engine::StartPass() {
  if (unstarted_.empty()) return;
  // Only what is ready as the pass begins starts in this frame: a component that an earlier
  // Start shows or enables waits for the next frame, as it would had an Update done it.
  std::vector<Component*> ready;
  for (Component* c : unstarted_)
    if (c->enabled && Live(*c)) ready.push_back(c);
  for (Component* c : ready) {
    // Checked again, because an earlier Start in this pass may have disabled, hidden or destroyed
    // it. Such a component stays in unstarted_.
    if (c->enabled && Live(*c)) {
      c->started_ = true;
      c->Start();
      if (c->updates_) InsertInOrder(updating_, c);
    }
  }
  std::erase_if(unstarted_, [](const Component* c) { return c->started_; });
}

void Engine::UpdatePass() {
  for (std::size_t i = 0; i < updating_.size(); ++i) {
    Component* c = updating_[i];
    if (c->enabled && Live(*c)) c->Update();
  }
}

void Engine::RoutinePass() {
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    auto& r = routines_[i];
    // A routine started during this loop carries the current frame and is not resumed yet. One
    // whose owner is not live keeps its place in the list.
    if (r.pausedInFrame < frame_ && !r.routine.done() && Live(*r.owner)) {
      r.pausedInFrame = frame_;
      r.routine.Resume();
    }
  }
  std::erase_if(routines_, [](const RunningRoutine& r) { return r.routine.done(); });
}

void Engine::Forget(const Object& object) {
  auto under = [&](const Component* c) { return c->object_->IsWithin(object); };
  std::erase_if(routines_, [&](const RunningRoutine& r) { return under(r.owner); });
  std::erase_if(unwoken_, under);
  std::erase_if(unstarted_, under);
  std::erase_if(updating_, under);
}

void Engine::DestroyPass() {
  if (toDestroy_.empty()) return;
  // Swapped out, so that anything queued while objects are being freed lands in a fresh list for
  // the next pass.
  auto doomed = std::exchange(toDestroy_, {});
  // An object under another doomed object goes with it: keep only the topmost ones, decided
  // before anything is freed.
  std::erase_if(doomed, [](const Object* object) {
    for (const Object* o = object->parent_; o; o = o->parent_)
      if (o->destroyed_) return true;
    return false;
  });
  for (Object* object : doomed) {
    Forget(*object);
    if ((celebration_.from && celebration_.from->IsWithin(*object)) ||
        (celebration_.to && celebration_.to->IsWithin(*object)))
      celebration_.from = celebration_.to = nullptr;
    auto& siblings = object->parent_->children_;
    std::erase_if(siblings, [&](auto& child) { return child.get() == object; });
  }
}

void Engine::ReplaceScene(const std::string& name) {
  // These objects are freed with the old root, so their pointers must leave the queue first;
  // persistent ones stay for DestroyPass.
  std::erase_if(toDestroy_, [&](const Object* o) { return o->IsWithin(*sceneRoot_); });
  celebration_.from = celebration_.to = nullptr;
  sceneRoot_ = std::make_unique<Object>(*this, "", nullptr);
  ActivityChanged();
  sceneName_ = name;
  sceneStarted_ = false;
  ++sceneLoads_;
  // at() throws for an unknown name; the callers checked it with HasScene when they took the
  // request.
  scenes_.at(name)(*sceneRoot_);
  Touch();
  // Awake runs right here. Start waits for the next StartPass: in the same Step for an
  // asynchronous load, in the following one for a synchronous load.
  WakePass();
}

}  // namespace engine
