#pragma once
// Sizes of the pools Bullet sets aside for contact manifolds and collision
// algorithms. Its defaults (4096 of each, about 4 MB) are far beyond what a
// scene of a few dozen bodies touches; past a pool's end Bullet allocates
// one at a time, so a busier scene still runs.
#include <btBulletDynamicsCommon.h>

namespace wk {

inline btDefaultCollisionConstructionInfo PhysicsPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

}  // namespace wk
