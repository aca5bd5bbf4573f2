/*
 * Turns registered operations into requests left on the engine's App: a quit flag, or an address
 * added to urlsToOpen. Nothing here quits or opens a page itself. The three URL operations differ
 * only in the address and the names they hand to Open.
 */
#include "game/shell/app_requests.h"

#include "engine/engine.h"
#include "engine/registry.h"

namespace game {

void GameOut::GameQuit() {
  engine().app().quitRequested = true;
}

// The two names serve only the log line: Sorniapp with an empty address logs "URL.Sorniapp: no
// store address on", the object's path and "set sorniappUrl in the level pack", and queues
// nothing.
void URL::Open(const std::string& address, const char* operation, const char* field) {
  if (address.empty()) {
    engine().log().Write(std::string("URL.") + operation + ": no store address on " +
                         object().Path() + "; set " + field + " in the level pack");
    return;
  }
  engine().app().urlsToOpen.push_back(address);
}

void URL::ToviappEight() {
  Open(toviappEightUrl, "ToviappEight", "toviappEightUrl");
}
void URL::Kelvoapp() {
  Open(kelvoappUrl, "Kelvoapp", "kelvoappUrl");
}
void URL::Sorniapp() {
  Open(sorniappUrl, "Sorniapp", "sorniappUrl");
}

void GameOut::Reflect(engine::Registry& registry) {
  registry.Add<GameOut>("GameOut").Op("GameQuit", &GameOut::GameQuit);
}

void URL::Reflect(engine::Registry& registry) {
  registry.Add<URL>("URL")
      .Field("toviappEightUrl", &URL::toviappEightUrl)
      .Field("kelvoappUrl", &URL::kelvoappUrl)
      .Field("sorniappUrl", &URL::sorniappUrl)
      .Op("ToviappEight", &URL::ToviappEight)
      .Op("Kelvoapp", &URL::Kelvoapp)
      .Op("Sorniapp", &URL::Sorniapp);
}

}  // namespace game
