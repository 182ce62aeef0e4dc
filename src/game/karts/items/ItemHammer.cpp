/*
 * Swings a hammer round the kart it is parented to and strikes with the position of its head.
 * Initialize finds the parts and sets the lifetime that Update counts down, so an Update before it
 * finds no parent and ends the hammer. Karts are tested first; a block is looked for just when no
 * kart was struck in that frame.
 */
#include "game/karts/items/ItemHammer.h"

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "game/karts/KartController.h"
#include "game/karts/items/ItemBlock.h"
#include "game/karts/items/ItemRules.h"

namespace wk::game {

void ItemHammer::Initialize(Object* aParent, float aLifeTime, const std::string& anOriginController) {
    pRoot = &object();
    pHammer = object().FindChild("ItemHammer");
    pHitDummy = pHammer ? pHammer->FindChild("ItemHammerHit_Dummy") : nullptr;
    pParent = aParent;
    if (aParent) {
        object().SetParent(aParent, false);
        transform().localPosition = Vec3::Zero();
        transform().SetLocalEulerAngles({90, 0, 0});
    }
    originController = anOriginController;
    object().layer = Layers::Items;
    object().name = "ItemHammer";
    if (!items::RaceFinished()) items::PlayAt("Effects/Hammer", &object(), "Loop");
    pLifetime = aLifeTime;
    if (!aParent) engine().Destroy(&object());
}

void ItemHammer::Update() {
    const float dt = Time::deltaTime();
    pLifetime -= dt;
    pYAngle += 900 * dt;
    if (pHammer) pHammer->transform().SetLocalEulerAngles({-90, pYAngle, 0});
    if (pLifetime < 0 || !pParent) {
        engine().Destroy(&object());
        return;
    }
    // Without the dummy the hit point falls back to the hammer's own origin on the kart.
    const Vec3 head = pHitDummy ? pHitDummy->transform().Position() : transform().Position();
    bool struck = false;
    items::ForEachKart(originController, [&](KartController& aKart) {
        if (Distance(aKart.transform().Position(), head) >= pHitRadius) return false;
        items::HitOpponentMedal(originController, aKart);
        aKart.hitItemHammer();
        struck = true;
        return true;
    });
    if (struck) return;
    // One hit is enough for a fresh block: 100 - 200 leaves -100, and the block crumbles in its
    // own update.
    if (ItemBlock* block = items::BlockWithin(head, pHitRadius)) block->pHealth -= kBlockDamage;
}

}  // namespace wk::game
