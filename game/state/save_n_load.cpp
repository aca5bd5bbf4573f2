/*
 * Moves the saved part of a GameState between memory, a flat record and the text of the save file,
 * and lets controls do this through a component. One table of keys and member pointers sets the
 * order that capture, apply, encode and decode share. Both saving and loading capture the state
 * and pass it to state.saveFile; a load applies the record it gets only when that machine answers
 * true. The component refuses both until its Start has run, while the load at program start goes
 * straight to the machine.
 */
#include "game/state/save_n_load.h"

#include <cstdint>
#include <stdexcept>

#include "engine/codec.h"
#include "engine/engine.h"
#include "engine/json_record.h"
#include "engine/registry.h"
#include "game/state/save_files.h"

namespace game {
namespace {

constexpr std::array<SaveField, kSaveFieldCount> kSaveFields = [] {
  std::array<SaveField, kSaveFieldCount> all{};
  all[0] = {"meso", &GameState::meso};
  all[1] = {"hint", &GameState::hint};
  // savePosition counts from 1 and includes meso and hint, so position 3 goes to index 2.
  // Positions must be distinct and run from 3 to kSaveFieldCount: 1 or 2 would replace meso or
  // hint, and a repeated one would leave an entry with an empty key and a null member pointer.
  for (const Category& row : kCategories)
    all[static_cast<std::size_t>(row.savePosition) - 1] = {row.counterName, row.counter};
  return all;
}();

}  // namespace

const std::array<SaveField, kSaveFieldCount>& SaveFields() {
  return kSaveFields;
}

namespace {
std::array<std::string_view, kSaveFieldCount> SaveKeys() {
  std::array<std::string_view, kSaveFieldCount> keys{};
  for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = SaveFields()[i].key;
  return keys;
}

std::size_t SaveFieldIndex(std::string_view key) {
  for (std::size_t i = 0; i < kSaveFieldCount; ++i)
    if (SaveFields()[i].key == key) return i;
  throw std::out_of_range("no save field \"" + std::string(key) + "\"");
}
}  // namespace

std::int32_t& SaveRecord::At(std::size_t index) {
  if (index == 0) return meso;
  if (index == 1) return hint;
  // Index 2 is counters[0]; at() throws once the index reaches kSaveFieldCount.
  return counters.at(index - 2);
}
std::int32_t SaveRecord::At(std::size_t index) const {
  // The other overload only picks a reference and this one returns a copy, so nothing is written
  // through the cast.
  return const_cast<SaveRecord&>(*this).At(index);
}
std::int32_t& SaveRecord::operator[](std::string_view key) {
  return At(SaveFieldIndex(key));
}
std::int32_t SaveRecord::operator[](std::string_view key) const {
  return At(SaveFieldIndex(key));
}

SaveRecord CaptureState(const GameState& state) {
  SaveRecord record;
  for (std::size_t i = 0; i < kSaveFieldCount; ++i) record.At(i) = state.*kSaveFields[i].field;
  return record;
}

void ApplyState(const SaveRecord& record, GameState& state) {
  for (std::size_t i = 0; i < kSaveFieldCount; ++i) state.*kSaveFields[i].field = record.At(i);
}

std::string EncodeSave(const SaveRecord& record) {
  // Built once, on the first call. Keys and values pair up by position, so both must follow
  // SaveFields().
  static const auto keys = SaveKeys();
  std::array<std::int32_t, kSaveFieldCount> values{};
  for (std::size_t i = 0; i < kSaveFieldCount; ++i) values[i] = record.At(i);
  return engine::Base64Encode(engine::EncodeIntRecord(keys, values));
}

std::string DecodeSave(std::string_view fileText, SaveRecord& record) {
  static const auto keys = SaveKeys();
  if (fileText.empty()) return "the file is empty";
  auto bytes = engine::Base64Decode(fileText);
  if (!bytes) return "the text is not Base64";
  if (!engine::IsValidUtf8(*bytes)) return "the decoded bytes are not UTF-8";
  // Values land here first, so a refused text leaves the caller's record untouched.
  std::array<std::int32_t, kSaveFieldCount> values{};
  if (std::string refused = engine::DecodeIntRecord(*bytes, keys, values); !refused.empty())
    return refused;
  for (std::size_t i = 0; i < kSaveFieldCount; ++i) record.At(i) = values[i];
  return {};
}

void LoadSaveFileAtStart(engine::Engine& engine) {
  GameState& state = State(engine);
  if (SaveRecord loaded; state.saveFile.Load(engine, CaptureState(state), loaded)) {
    ApplyState(loaded, state);
    engine.log().Write("로드");
  }
}

std::string SaveNLoad::path() const {
  return SaveFilePath(engine().app().dataDirectory, kSaveFileName);
}

void SaveNLoad::Start() {
  // Set before the directory is tried: if that fails, later saves still reach the machine and
  // report their own failure.
  started_ = true;
  // An existing directory stays untouched; one removed later is not made again by a save.
  if (engine::Status made = engine().files().CreateDirectory(kSaveDirectoryName); !made)
    engine().log().Write("save directory not created: " + made.error);
}

bool SaveNLoad::Started(const char* what) {
  // Before Start the save directory may not have been made: saves and loads wait for it, as
  // every caller is a press or a later notification.
  if (started_) return true;
  engine().log().Write(std::string(what) + " refused: the save component on \"" + object().Path() +
                       "\" has not started, so its save directory is not set");
  return false;
}

void SaveNLoad::SaveData() {
  Save(State(engine()));
}

void SaveNLoad::LoadData() {
  Load(State(engine()));
}

bool SaveNLoad::Save(GameState& state) {
  if (!Started("save")) {
    engine().Notify(kSaveFailedNotice + std::string("the game was not ready"));
    return false;
  }
  // Taken before the write, so after a failed save savedata_ holds what was attempted.
  savedata_ = CaptureState(state);
  return state.saveFile.Save(engine(), savedata_);
}

void SaveNLoad::Load(GameState& state) {
  if (!Started("load")) return;
  SaveRecord loaded;
  if (!state.saveFile.Load(engine(), CaptureState(state), loaded)) return;
  savedata_ = loaded;
  ApplyState(savedata_, state);
  engine().log().Write("로드");
}

void SaveNLoad::Reflect(engine::Registry& registry) {
  registry.Add<SaveNLoad>("SaveNLoad")
      .Op("SaveData", &SaveNLoad::SaveData)
      .Op("LoadData", &SaveNLoad::LoadData);
}

}  // namespace game
