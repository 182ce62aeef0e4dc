#pragma once
// What every item shares: the karts and blocks it tests, the launcher rule,
// the hit-opponent medal, its sounds and effects, and the alignment of a
// flying item's model along the ground under it.
#include <string>

#include "engine/core/Math.h"
#include "game/karts/KartController.h"
#include "game/karts/KartScript.h"
#include "game/race/TrackData.h"

namespace wk {
class Object;
class Rigidbody;
class Transform;
}  // namespace wk

namespace wk::game {

class KartController;
class ItemBlock;

namespace items {

// The race has reached FINISHED: items play no sounds then.
bool RaceFinished();

// Calls aVisit for each kart of TrackData::kartList with a controller, in
// list order, skipping the launcher `anOrigin` unless it is empty; a visit
// returning true stops the walk. Inline: items walk the karts every frame.
template <class Visit>
void ForEachKart(const std::string& anOrigin, Visit&& aVisit) {
    // A hit may change the list (a reset, say): walk it by index.
    const auto& karts = TrackData::kartList;
    for (size_t i = 0; i < karts.size(); ++i) {
        KartScript* kart = karts[i].get();
        KartController* c = kart ? kart->controller.get() : nullptr;
        if (!c || (!anOrigin.empty() && c->controllerName == anOrigin)) continue;
        if (aVisit(*c)) return;
    }
}
// hitItemTornado on every kart (the launcher too) closer than aReach.
void ThrowKartsWithin(const Vec3& aPoint, float aReach);
// The first block of TrackData::blockList closer than aRadius to aPoint.
ItemBlock* BlockWithin(const Vec3& aPoint, float aRadius);

// Medal 5 when the one-player kart launched the item and the hit kart can
// still be hit (not finished, no tank, not already hit).
void HitOpponentMedal(const std::string& anOrigin, const KartController& aKart);

// A sound placed on an object (aSet "" uses the sound's own set).
void PlayAt(const std::string& aSound, Object* anObject, const std::string& aSet = "");
// A new instance of a Shared effect template at a world position with
// identity rotation, destroyed after aLifetime seconds; null when missing.
Object* SpawnEffect(const std::string& aPath, const Vec3& aPosition, float aLifetime);

// The hidden cube that tilts a model along the ground: renderer and
// collider disabled, kept under "KartAlignHelpers".
Object* MakeAlignHelper(Object& anOwner);
// A flying item set off from aSpawnPosition facing aDirection, numbered
// by ItemManager::itemRocketCount and named aName + that number, on the
// items layer, with an interpolated rigid body that neither turns nor falls
// by itself; aHelper, when given, is put back to the origin.
Rigidbody* Launch(Object& anItem, const std::string& aName, const Vec3& aSpawnPosition, const Vec3& aDirection,
                  Object* aHelper);
// Casts from anItem's position + (0, 1, 0) down aReach against the ground
// and, on a hit, turns aModel (and anExtra, when given) along the ground
// normal keeping anItem's heading. Returns the distance from the ray's
// origin to the hit, or a negative value without one.
float AlignToGround(const Transform& anItem, Object* aHelper, Transform& aModel, float aReach,
                    Transform* anExtra = nullptr);

}  // namespace items
}  // namespace wk::game
