#include "game/state/save_n_load.h"

#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/codec.h"
#include "engine/engine.h"
#include "engine/registry.h"
#include "game/state/direct_script.h"
#include "game/state/save_files.h"

namespace game {
namespace {

bool loadedThisProcess = false;

std::string SaveDirectoryOf(const std::string& dataDirectory) {
  return dataDirectory + "/Saves/";
}

void LoadInto(engine::Engine& engine, const std::string& path, game::SaveData& record) {
  SaveFileRead read = ReadSaveFiles(engine.files(), engine.log(), path);
  if (read.found == SaveFileFound::Good || read.found == SaveFileFound::Recovered) {
    record = read.record;
    ApplyState(record);
    engine.log().Write("로드");
  }
  // A damaged file whose bytes are not safe elsewhere must not be saved over yet; the next load
  // tries to keep them again.
  if (read.damageKept) loadedThisProcess = true;
}

}  // namespace

const std::array<SaveField, 18>& SaveFields() {
  using D = DirectScript;
  using S = game::SaveData;
  static const std::array<SaveField, 18> fields{{
      {"meso", &S::meso, &D::meso},
      {"hint", &S::hint, &D::hint},
      {"count", &S::count, &D::count},
      {"count2", &S::count2, &D::count2},
      {"count34", &S::count34, &D::count34},
      {"count56", &S::count56, &D::count56},
      {"count78", &S::count78, &D::count78},
      {"count9", &S::count9, &D::count9},
      {"count8", &S::count8, &D::count8},
      {"count18", &S::count18, &D::count18},
      {"count0", &S::count0, &D::count0},
      {"count02", &S::count02, &D::count02},
      {"count034", &S::count034, &D::count034},
      {"count056", &S::count056, &D::count056},
      {"count078", &S::count078, &D::count078},
      {"count09", &S::count09, &D::count09},
      {"count08", &S::count08, &D::count08},
      {"count018", &S::count018, &D::count018},
  }};
  return fields;
}

game::SaveData CaptureState() {
  game::SaveData record;
  for (const auto& f : SaveFields()) record.*f.field = *f.state;
  return record;
}

void ApplyState(const game::SaveData& record) {
  for (const auto& f : SaveFields()) *f.state = record.*f.field;
}

std::string EncodeSave(const game::SaveData& record) {
  std::string json = "{";
  for (const auto& f : SaveFields()) {
    if (json.size() > 1) json += ',';
    json += '"';
    json += f.key;
    json += "\":";
    json += std::to_string(record.*f.field);
  }
  json += '}';
  return engine::Base64Encode(json);
}

std::string DecodeSave(std::string_view fileText, game::SaveData& record) {
  if (fileText.empty()) return "the file is empty";
  auto bytes = engine::Base64Decode(fileText);
  if (!bytes) return "the text is not Base64";
  if (!engine::IsValidUtf8(*bytes)) return "the decoded bytes are not UTF-8";
  auto json = nlohmann::json::parse(*bytes, nullptr, false);
  if (json.is_discarded()) return "the decoded text is not JSON";
  if (!json.is_object()) return "the decoded JSON is not an object";
  game::SaveData loaded;
  for (const auto& f : SaveFields()) {
    auto it = json.find(f.key);
    if (it == json.end()) continue;  // a missing key reads as 0
    bool fits = it->is_number_unsigned()
                    ? it->get<std::uint64_t>() <= INT32_MAX
                    : it->is_number_integer() && it->get<std::int64_t>() >= INT32_MIN &&
                          it->get<std::int64_t>() <= INT32_MAX;
    if (!fits) return "\"" + std::string(f.key) + "\" is not a 32-bit integer";
    loaded.*f.field = it->get<std::int32_t>();
  }
  record = loaded;
  return {};
}

std::string PreviousCopyPath(const std::string& savePath) {
  return savePath + ".bak";
}
std::string DamagedCopyPath(const std::string& savePath) {
  return savePath + ".damaged";
}

bool SaveFileLoadedThisProcess() {
  return loadedThisProcess;
}
void ForgetSaveFileLoad() {
  loadedThisProcess = false;
}

void LoadSaveFileAtStart(engine::Engine& engine) {
  game::SaveData record;
  LoadInto(engine, SaveDirectoryOf(engine.app().dataDirectory) + "/SaveFile.txt", record);
}

void SaveNLoad::Start() {
  SAVE_DATA_DIRECTORY = SaveDirectoryOf(engine().app().dataDirectory);
  auto& fs = engine().files();
  if (!fs.IsDirectory(SAVE_DATA_DIRECTORY)) {
    if (engine::Status made = fs.CreateDirectories(SAVE_DATA_DIRECTORY); !made)
      engine().log().Write("save directory not created: " + made.error);
  }
}

bool SaveNLoad::DirectorySet(const char* what) {
  // Before Start the directory is empty and the path would be "/SaveFile.txt", at the root of
  // the file system: nothing may ever be read or written outside the data directory.
  if (!SAVE_DATA_DIRECTORY.empty()) return true;
  engine().log().Write(std::string(what) + " refused: the save component on \"" + object().Path() +
                       "\" has not started, so its save directory is not set");
  return false;
}

void SaveNLoad::SaveData() {
  if (!DirectorySet("save")) {
    engine().Notify(kSaveFailedNotice + std::string("the game was not ready"));
    return;
  }
  if (!loadedThisProcess) {
    engine().log().Write("save refused: " + path() +
                         " has not been read in this process, and saving now would replace "
                         "the stored progress");
    engine().Notify(kSaveFailedNotice + std::string("the save file could not be read"));
    return;
  }
  savedata_ = CaptureState();
  if (engine::Status written = WriteSaveFiles(engine().files(), path(), EncodeSave(savedata_));
      !written) {
    engine().log().Write("save failed: " + written.error);
    engine().Notify(kSaveFailedNotice + written.error);
    return;
  }
  engine().log().Write("저장");
}

void SaveNLoad::LoadData() {
  if (!DirectorySet("load")) return;
  LoadInto(engine(), path(), savedata_);
}

void SaveNLoad::Reflect(engine::Registry& registry) {
  registry.Add<SaveNLoad>("SaveNLoad")
      .Op("SaveData", &SaveNLoad::SaveData)
      .Op("LoadData", &SaveNLoad::LoadData);
}

}  // namespace game
