/*
 * Runs a crate by distance alone, without a collider. While the respawn time counts down Update
 * does nothing else; otherwise it moves the crate and measures the distance to each kart, and a
 * hit hides the crate and starts the countdown. Initialize must come before the first Update, as
 * it finds the parts and the rest position.
 */
#include "game/race/PickupItem.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/data/Data.h"
#include "game/data/Loader.h"
#include "game/karts/KartController.h"
#include "game/karts/items/ItemRules.h"

namespace wk::game {

// A random phase keeps the crates from bobbing in step.
void PickupItem::Awake() { pSinOffset = Random::Range(0.0f, 360.0f); }

void PickupItem::Initialize() {
    pRoot = &object();
    pItem = object().FindChild("PickupItem");
    pShadow = object().FindChild("PickupItemShadow");
    // The height is always computed from this stored position, so the bobbing, at most 0.5 up or
    // down, does not add up over time.
    pRootPosition = pItem ? pItem->transform().Position() : transform().Position();
}

void PickupItem::Update() {
    if (Data::pause) return;
    if (pReactivateTime > 0) {
        pReactivateTime -= Time::deltaTime();
        // The frame that uses up the time still ends here, so the crate shows again one frame
        // later.
        return;
    }
    if (pItem) {
        pItem->SetActive(true);
        pItem->transform().Rotate(Vec3::Forward(), 2, Space::Self);
        pItem->transform().SetPosition(pRootPosition + Vec3{0, 0.5f * std::sin(4 * Time::time() + pSinOffset), 0});
    }
    if (pShadow) pShadow->SetActive(false);

    const Vec3 at = transform().Position();
    items::ForEachKart("", [&](KartController& aKart) {
        const float reach = aKart.isAIController ? kComputerReach : kHumanReach;
        // Measured from the root, which does not bob. A human kart at exactly 3.75 is still out of
        // reach.
        if (Distance(aKart.transform().Position(), at) >= reach) return false;
        aKart.hitPickupItem();
        pReactivateTime = kRespawnTime;
        if (pItem) pItem->SetActive(false);
        if (pShadow) pShadow->SetActive(false);
        if (!aKart.isAIController && !items::RaceFinished()) items::PlayAt("Interface/Item", &object());
        if (Object* burst = Loader::LoadSceneObject("Shared", "Effects/PickupItem_PS")) {
            burst->transform().SetPosition(at);
            // Hung on the root, because the crate part has just been hidden and would hide the
            // burst with it.
            burst->SetParent(&object(), true);
            burst->transform().localRotation = Quat::Identity();
            engine().Destroy(burst, 1);
        }
        return false;
    });
}

}  // namespace wk::game
