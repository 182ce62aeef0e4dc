#pragma once
// Moves and scales its object (and sizes its sprite) for the brandings or
// platforms named in `branding` and `platform` (each matched as a part of
// the name, so one field may list several); with both empty, always.
// Applied on creation, before the first frame and every frame.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace wk::game {

class Retransform : public Behaviour {
public:
    std::string branding;
    std::string platform;
    Vec3 newPosition;
    Vec3 newScale = Vec3::One();
    bool useFullScreenDimension = false;
    Vec2 newDimensions;

    void Awake() override { CheckTransform(); }
    void Start() override { CheckTransform(); }
    void Update() override { CheckTransform(); }
    void CheckTransform();
    void ChangeTransform();
};

}  // namespace wk::game
