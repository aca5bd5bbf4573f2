// The save file: the wallet and the sixteen progress counters, as Base64 of the UTF-8 bytes of
// a compact JSON object, in Saves/SaveFile.txt under the persistent data directory. What a save
// and a load do with the files on disk is the save file machine's (save_machine.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/object.h"
#include "game/state/categories.h"
#include "game/state/game_state.h"

namespace engine {
class Engine;
class Registry;
}  // namespace engine

namespace game {

// The saved fields, in the order of their keys in the file: meso, hint, then the progress
// counters at the places the category table gives them. Each is copied to and from the state
// field of the same name; copies go by name, never by position in the state.
struct SaveField {
  std::string_view key;
  std::int32_t GameState::*field;
};
inline constexpr std::size_t kSaveFieldCount = 2 + kCategories.size();
const std::array<SaveField, kSaveFieldCount>& SaveFields();

// The saved record, in file order. A new record holds 0 everywhere.
struct SaveRecord {
  std::int32_t meso = 0;
  std::int32_t hint = 0;
  std::array<std::int32_t, kCategories.size()> counters{};  // the fields after meso and hint

  // The value of the save field at `index` in SaveFields(), or of a key of the file ("count18");
  // an unknown key or index throws.
  std::int32_t& At(std::size_t index);
  std::int32_t At(std::size_t index) const;
  std::int32_t& operator[](std::string_view key);
  std::int32_t operator[](std::string_view key) const;
  friend bool operator==(const SaveRecord&, const SaveRecord&) = default;
};

SaveRecord CaptureState(const GameState& state);
void ApplyState(const SaveRecord& record, GameState& state);

// The file's text for a record, and back. DecodeSave returns the reason it refused, or "".
std::string EncodeSave(const SaveRecord& record);
std::string DecodeSave(std::string_view fileText, SaveRecord& record);

// Loads the save file of the engine's data directory into its game's state, as the program does
// once at start.
void LoadSaveFileAtStart(engine::Engine& engine);

class SaveNLoad : public engine::Component {
 public:
  void Start() override;
  // The operations a control calls, on the state of this component's game.
  void SaveData();
  void LoadData();
  // The same on a state at hand: a save writes the record of `state` and says whether it is on
  // disk whole (a failure has been told to the player); a load replaces its wallet and counters,
  // unless the game's save file machine keeps the state (save_machine.h).
  bool Save(GameState& state);
  void Load(GameState& state);

  const SaveRecord& savedata() const { return savedata_; }
  // The save file's path, for messages.
  std::string path() const;

  static void Reflect(engine::Registry& registry);

 private:
  bool Started(const char* what);
  SaveRecord savedata_;
  // Set when the component starts, which makes the save directory: before that a save or a load
  // has no place that is certainly the data directory's.
  bool started_ = false;
};

}  // namespace game
