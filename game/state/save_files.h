// The save file and its previous copy on disk. A save first refreshes the previous copy from a
// good save file and then replaces the save file, each by an atomic replace, so that at every
// instant one of the two holds a whole, recent save. A load that finds the save file damaged or
// gone takes the previous copy instead, and keeps every damaged file it met beside it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/files.h"
#include "engine/log.h"
#include "game/state/game_state.h"
#include "game/state/save_n_load.h"

namespace game {

// A save is about 300 bytes; a file a hundred times longer than any save with white space is
// not one, and is kept aside as damaged without being read whole.
inline constexpr std::size_t kMaxSaveFileBytes = 64 * 1024;

// `known` is the game's memory of the last good save file (GameState::knownGoodSave), which
// every write and read keeps up to date.

// Stops at the first failure; the save file then still holds what it held before.
engine::Status WriteSaveFiles(engine::FileSystem& fs, std::optional<KnownGoodFile>& known,
                              const std::string& path, std::string_view text);

enum class SaveFileFound {
  Missing,    // neither file: a first start
  Good,       // the save file
  Recovered,  // the previous copy, because the save file was damaged or gone
  Unusable,   // nothing that can be loaded
};

struct SaveFileRead {
  SaveFileFound found = SaveFileFound::Missing;
  SaveRecord record;  // for Good and Recovered
  // False while the bytes of a damaged file could not be kept aside: a save would destroy them.
  bool damageKept = true;
};

// Removes the temporary files that an interrupted save left, then reads the save file or, when
// it cannot be used, its previous copy. Each recovery, failure and removal is one log line; the
// "로드" of a load that found a file is the caller's. No symbolic link is followed: a link at one
// of the names counts as a damaged file and is moved aside, the link itself, unread.
SaveFileRead ReadSaveFiles(engine::FileSystem& fs, engine::Log& log,
                           std::optional<KnownGoodFile>& known, const std::string& path);

}  // namespace game
