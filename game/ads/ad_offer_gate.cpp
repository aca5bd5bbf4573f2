/*
 * Copies the ad's spent state onto the cover's active flag, writing only on a difference.
 */
#include "game/ads/ad_offer_gate.h"

#include "engine/registry.h"
#include "game/ads/g_admob.h"

namespace game {

void AdOfferGate::Follow() {
  // Without both references the cover keeps its scene state.
  if (!cover || !ads) return;
  const bool spent = ads->AdSpent();
  if (cover->activeSelf() != spent) cover->SetActive(spent);
}

void AdOfferGate::Reflect(engine::Registry& registry) {
  registry.Add<AdOfferGate>("AdOfferGate")
      .Field("ads", &AdOfferGate::ads)
      .Field("cover", &AdOfferGate::cover);
}

}  // namespace game
