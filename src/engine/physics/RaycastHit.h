#pragma once
// What a ray or sphere cast found.
#include <string>

#include "engine/core/Math.h"

namespace wk {

class Collider;
class Object;
class Rigidbody;

struct RaycastHit {
    Vec3 point;
    Vec3 normal;       // unit, facing the ray's origin
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's body, null for static colliders
    Object* object = nullptr;        // the collider's object
    // Triangle of a mesh collider (index into its indices / 3); -1 for other shapes.
    int triangleIndex = -1;
    // Interpolated texture coordinate of a mesh hit (zero when the mesh has none).
    Vec2 textureCoord;
    Vec3 barycentric;  // weights of the triangle's three corners

    // The hit submesh's material name when the mesh names its submeshes,
    // else the collider's material name; "" without a collider.
    const std::string& materialName() const;
};

}  // namespace wk
