#include "game/navigation/level_locks.h"

#include <string>

#include "engine/engine.h"
#include "engine/registry.h"
#include "engine/widgets.h"
#include "game/state/game_state.h"

namespace game {
namespace {

// Hidden, not destroyed: the lock's object and everything under it stay in the scene.
void HideWhenReached(engine::Object& lock, std::int32_t counter, std::int32_t levelcount) {
  if (counter >= levelcount) lock.SetActive(false);
}

// A lock knows only the seven main categories' codes (the table marks them), so a lock in a
// page of the 101-and-up categories goes by `count`.
std::int32_t LockCounterFor(const GameState& state, std::int32_t code) {
  for (const Category& row : kCategories)
    if (row.lockedByCode && row.code == code) return state.Counter(row);
  return state.count;
}

}  // namespace

void LevelLockOff::Start() {
  HideWhenReached(object(), LockCounterFor(State(engine()), code), levelcount);
}
void LevelLockOff2::Start() {
  HideWhenReached(object(), State(engine()).count2, levelcount);
}
void LevelLockOff34::Start() {
  HideWhenReached(object(), State(engine()).count34, levelcount);
}
void TevelLockOff::Start() {
  HideWhenReached(object(), State(engine()).count, levelcount);
}

void DirectLevelOff::Update() {
  // `level` comes from the scene and may be any 32-bit value; the level before it wraps like
  // every other counter arithmetic of the game.
  if (State(engine()).count >= WrapSub(level, 1)) engine().Destroy(object());
}

void ClearNoClaer::Start() {
  if (mylevel < State(engine()).count) {
    noclear->SetActive(false);
    clear->SetActive(true);
  }
}

void CorrectLevelText::Start() {
  correctlevel = object().Get<engine::Label>();
}

void CorrectLevelText::Update() {
  if (lockofflevel >= State(engine()).count) return;
  time = 1 - 0.3f * engine().deltaTime();
  if (time > 0) {
    correctlevel->SetText(std::to_string(WrapSub(lockofflevel, 1)) +
                          " 레벨 클리어시 잠금 해제됩니다.");
    // Only a frame of about 3.32 seconds gets here; every shorter one keeps the message.
    if (time <= 0.005f) {
      correctlevel->SetText("");
      time = 0;
    }
  }
}

void LevelLockOff::Reflect(engine::Registry& registry) {
  registry.Add<LevelLockOff>("LevelLockOff")
      .Field("code", &LevelLockOff::code)
      .Field("levelcount", &LevelLockOff::levelcount);
}

void LevelLockOff2::Reflect(engine::Registry& registry) {
  registry.Add<LevelLockOff2>("LevelLockOff2").Field("levelcount", &LevelLockOff2::levelcount);
}

void LevelLockOff34::Reflect(engine::Registry& registry) {
  registry.Add<LevelLockOff34>("LevelLockOff34").Field("levelcount", &LevelLockOff34::levelcount);
}

void TevelLockOff::Reflect(engine::Registry& registry) {
  registry.Add<TevelLockOff>("TevelLockOff").Field("levelcount", &TevelLockOff::levelcount);
}

void DirectLevelOff::Reflect(engine::Registry& registry) {
  registry.Add<DirectLevelOff>("DirectLevelOff").Field("level", &DirectLevelOff::level);
}

void ClearNoClaer::Reflect(engine::Registry& registry) {
  registry.Add<ClearNoClaer>("ClearNoClaer")
      .Field("mylevel", &ClearNoClaer::mylevel)
      .Field("noclear", &ClearNoClaer::noclear)
      .Field("clear", &ClearNoClaer::clear);
}

void CorrectLevelText::Reflect(engine::Registry& registry) {
  registry.Add<CorrectLevelText>("CorrectLevelText")
      .Field("correctlevel", &CorrectLevelText::correctlevel)
      .Field("lockofflevel", &CorrectLevelText::lockofflevel);
}

void LockNotice::Show(std::string text) {
  auto* label = object().Get<engine::Label>();
  if (!label) return;
  label->SetText(std::move(text));
  left_ = kSeconds;
}

void LockNotice::Update() {
  if (left_ <= 0) return;
  auto* label = object().Get<engine::Label>();
  left_ -= engine().deltaTime();
  if (left_ <= 0 || (feedback && !feedback->text().empty())) {
    left_ = 0;
    if (label) label->SetText("");
  }
}

void LockNotice::Reflect(engine::Registry& registry) {
  registry.Add<LockNotice>("LockNotice").Field("feedback", &LockNotice::feedback);
}

void LockedTile::Tell() {
  if (notice && !why.empty()) notice->Show(why);
}

void LockedTile::Reflect(engine::Registry& registry) {
  registry.Add<LockedTile>("LockedTile")
      .Field("notice", &LockedTile::notice)
      .Field("why", &LockedTile::why)
      .Op("Tell", &LockedTile::Tell);
}

}  // namespace game
