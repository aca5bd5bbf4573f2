// The save file: the wallet and the sixteen progress counters, as Base64 of the UTF-8 bytes of
// a compact JSON object, in Saves/SaveFile.txt under the persistent data directory.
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

// The last good save before the current one, beside the save file; a load falls back on it.
std::string PreviousCopyPath(const std::string& savePath);
// Where a damaged file that a load found is kept, so that no later save destroys it.
std::string DamagedCopyPath(const std::string& savePath);

// Loads the save file of the engine's data directory into its game's state, as the program does
// once at start.
void LoadSaveFileAtStart(engine::Engine& engine);

// What the player reads when a save failed or was refused; the reason follows.
inline constexpr const char* kSaveFailedNotice = "Progress could not be saved: ";

class SaveNLoad : public engine::Component {
 public:
  void Start() override;
  // The operations a control calls, on the state of this component's game.
  void SaveData();
  void LoadData();
  // The same on a state at hand: a save writes the record of `state`, a load replaces its wallet
  // and counters.
  void Save(GameState& state);
  void Load(GameState& state);

  const SaveRecord& savedata() const { return savedata_; }
  std::string path() const { return saveDirectory_ + saveFileName_; }

  static void Reflect(engine::Registry& registry);

 private:
  bool DirectorySet(const char* what);
  SaveRecord savedata_;
  std::string saveDirectory_;  // set when the component starts: the data directory + "/Saves/"
  std::string saveFileName_ = "/SaveFile.txt";
};

}  // namespace game
