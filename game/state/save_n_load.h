// The save file: the wallet and the sixteen progress counters, as Base64 of the UTF-8 bytes of
// a compact JSON object, in Saves/SaveFile.txt under the persistent data directory.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/object.h"

namespace engine {
class Engine;
class Registry;
}  // namespace engine

namespace game {

// The saved record; keys in the file follow this declaration order.
struct SaveData {
  std::int32_t meso = 0;
  std::int32_t hint = 0;
  std::int32_t count = 0;
  std::int32_t count2 = 0;
  std::int32_t count34 = 0;
  std::int32_t count56 = 0;
  std::int32_t count78 = 0;
  std::int32_t count9 = 0;
  std::int32_t count8 = 0;
  std::int32_t count18 = 0;
  std::int32_t count0 = 0;
  std::int32_t count02 = 0;
  std::int32_t count034 = 0;
  std::int32_t count056 = 0;
  std::int32_t count078 = 0;
  std::int32_t count09 = 0;
  std::int32_t count08 = 0;
  std::int32_t count018 = 0;
  friend bool operator==(const SaveData&, const SaveData&) = default;
};

// Each record field with its key and the state field of the same name: copies go by name.
struct SaveField {
  std::string_view key;
  std::int32_t SaveData::*field;
  std::int32_t* state;
};
const std::array<SaveField, 18>& SaveFields();

SaveData CaptureState();
void ApplyState(const SaveData& record);

// The file's text for a record, and back. DecodeSave returns the reason it refused, or "".
std::string EncodeSave(const SaveData& record);
std::string DecodeSave(std::string_view fileText, SaveData& record);

// The last good save before the current one, beside the save file; a load falls back on it.
std::string PreviousCopyPath(const std::string& savePath);
// Where a damaged file that a load found is kept, so that no later save destroys it.
std::string DamagedCopyPath(const std::string& savePath);

// Whether this process has loaded the save file, or found that there is none. Until then a
// save would overwrite the stored progress with the start values, so saves are refused.
bool SaveFileLoadedThisProcess();
void ForgetSaveFileLoad();  // back to the state of a fresh process

// Loads the save file of a data directory into the state, as the program does once at start.
void LoadSaveFileAtStart(engine::Engine& engine);

// What the player reads when a save failed or was refused; the reason follows.
inline constexpr const char* kSaveFailedNotice = "Progress could not be saved: ";

class SaveNLoad : public engine::Component {
 public:
  void Start() override;
  void SaveData();
  void LoadData();

  const game::SaveData& savedata() const { return savedata_; }
  std::string path() const { return SAVE_DATA_DIRECTORY + SAVE_FILENAME; }

  static void Reflect(engine::Registry& registry);

 private:
  bool DirectorySet(const char* what);
  game::SaveData savedata_;
  std::string SAVE_DATA_DIRECTORY;
  std::string SAVE_FILENAME = "/SaveFile.txt";
};

}  // namespace game
