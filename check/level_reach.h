// A check of a pack's level layout by the reachability rule: once a level shows its clear
// panel, nothing that acts on the level may stay in the player's reach. A control that calls
// Inputbutton, HintUse or HintUse34 of the level's answer component (InputButton, or InputButton2
// in the category that no code selects) must then be hidden or covered, and so must
// every control that may reveal a hidden part of the level holding one: a "show" binding to
// it, or an operation of a component on the level's own object (where the level's popups are
// opened, "Answer it" among them).
#pragma once

#include "content/diagnostics.h"
#include "content/game_content.h"

namespace engine {
class Engine;
}

namespace check {

// Warns, at the control's place in the level prefab, for each such control of the first page of
// every category; one warning per place.
void CheckClearedLevels(const content::GameContent& content, engine::Engine& scratch,
                        content::Diagnostics& diagnostics);

}  // namespace check
