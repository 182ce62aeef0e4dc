/*
 * Turns a star and watches for human karts by distance. A collected star adds to
 * PickupsManager::starsCollected, which reaches the player's total only through
 * CalculateTotalStars, and then removes itself.
 */
#include "game/race/PickupStar.h"

#include "engine/core/Engine.h"
#include "game/data/Data.h"
#include "game/karts/KartController.h"
#include "game/karts/items/ItemRules.h"
#include "game/race/PickupsManager.h"

namespace wk::game {

void PickupStar::Initialize() {
    pRoot = &object();
    pStar = object().FindChild("PickupStar");
    pShadow = object().FindChild("PickupStarShadow");
    pRootPosition = pStar ? pStar->transform().Position() : transform().Position();
}

void PickupStar::Update() {
    if (Data::pause || pCollected) return;
    if (pStar) {
        pStar->SetActive(true);
        pStar->transform().Rotate(Vec3::Forward(), 2, Space::Self);
    }
    if (pShadow) pShadow->SetActive(false);

    const Vec3 at = transform().Position();
    items::ForEachKart("", [&](KartController& aKart) {
        // Computer karts drive through without taking it.
        if (aKart.isAIController || Distance(aKart.transform().Position(), at) >= kReach) return false;
        Object* glint = items::SpawnEffect("Effects/PickupStar_PS", at, 1);
        // After the race the star still bursts and disappears, but it counts for nothing and makes
        // no sound.
        if (!items::RaceFinished()) {
            PickupsManager::starsCollected += 1;
            items::PlayAt("Interface/Star", glint);
        }
        // Set along with the removal so that a further Update, should one come first, cannot count
        // the star twice.
        pCollected = true;
        engine().Destroy(&object());
        // Ends the walk over the karts: one star goes to one kart, unlike a crate.
        return true;
    });
}

}  // namespace wk::game
