#pragma once
// A block dropped behind a kart: a heavy obstacle that settles at once,
// slows every kart pressing on it and wears by 0.5 per contact point and
// physics step; a rocket or hammer takes 200, a kart with the tank knocks
// it away. At 0 health it crumbles into debris. Listed in
// TrackData::blockList while it stands.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace wk {
class Rigidbody;
}

namespace wk::game {

class ItemBlock : public Behaviour {
public:
    float pHealth = 100;
    float pGravity = 100;
    float pSoundDelay = 0;
    Ref<Object> pRoot, pBlock;
    std::string originController = "NotSet";
    Ref<ItemBlock> script;
    Ref<Rigidbody> pRigidBody;  // the template's

    static constexpr float kContactWear = 0.5f;
    static constexpr float kBounceSoundDelay = 0.4f;

    void Initialize(const Vec3& aSpawnPosition, const std::string& anOriginController);
    // Once per frame: settling, then crumbling when worn out.
    void Update() override;
    // The first step of a contact: the bounce sound, at most every 0.4 s.
    void OnCollisionEnter(const Collision& aCollision) override;
    // Every later step of a contact: the karts pressing on it.
    void OnCollisionStay(const Collision& aCollision) override;
    // Off the list whichever way it goes.
    void OnDestroy() override;

private:
    void Crumble();
    bool pDone = false;
};

}  // namespace wk::game
