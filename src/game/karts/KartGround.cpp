// The kart body on the ground: the ray under the kart, the model and shadow
// tilted onto the surface, and what the surface is (puddle, turbo pad,
// hazard, or a street material that may count as slow ground).
#include <algorithm>

#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/data/Data.h"
#include "game/karts/KartController.h"
#include "game/karts/KartData.h"
#include "game/karts/KartScript.h"

namespace wk::game {

namespace {

std::optional<RaycastHit> GroundRay(const Transform& aRoot) {
    return Physics::Raycast(aRoot.Position() + Vec3::Up(), Vec3::Down(), 20, KartScript::kGroundRayMask);
}

bool Contains(const std::string& aText, const std::string& aPart) { return aText.find(aPart) != std::string::npos; }

// Submesh holding the triangle: the first whose running triangle count
// exceeds the index (-1, from a shape that is no mesh, gives 0); -1 beyond
// the last submesh.
int SubmeshOfTriangle(const Mesh& aMesh, int aTriangle) {
    int total = 0;
    for (int k = 0; k < aMesh.SubMeshCount(); ++k) {
        total += aMesh.TriangleCount(k);
        if (total > aTriangle) return k;
    }
    return -1;
}

}  // namespace

void KartScript::OrientHelper(const Vec3& aNormal) {
    Transform& helper = pHelper->transform();
    Vec3 modelPosition = kart->transform().Position();
    helper.SetPosition(modelPosition);
    helper.LookAt(modelPosition + Cross(-transform().Right(), aNormal), aNormal);
    helper.Rotate(Vec3(-90, 0, 0), Space::Self);
}

void KartScript::GroundCheckAndAlignment() {
    auto hit = GroundRay(transform());
    pGroundHit = hit;
    pGroundHitFrom = transform().Position();
    pGroundHitFresh = true;
    if (!hit) return;
    if (pHelper) {
        OrientHelper(hit->normal);
        Transform& model = kart->transform();
        model.SetRotation(Quat::Slerp(model.Rotation(), pHelper->transform().Rotation(), 0.25f));
    }
    pRayPosition = hit->point;
    ClassifySurface(*hit);
}

void KartScript::ClassifySurface(const RaycastHit& aHit) {
    KartController& c = *controller;
    const std::string name = aHit.object ? aHit.object->name : std::string();
    if (Contains(name, "Puddle")) {
        c.hitPuddle(name);
        c.pDrivingOffTrack = false;
    } else if (Contains(name, "Turbo")) {
        c.hitTurboPad();
        c.pDrivingOffTrack = false;
    } else if (Contains(name, "Hazard")) {
        c.hitHazard(name);
        c.pDrivingOffTrack = false;
    } else {
        ReadStreetMaterial(aHit);
    }
}

void KartScript::ReadStreetMaterial(const RaycastHit& aHit) {
    auto* renderer = aHit.object ? aHit.object->GetComponent<MeshRenderer>() : nullptr;
    int submesh = renderer && renderer->mesh ? SubmeshOfTriangle(*renderer->mesh, aHit.triangleIndex) : -1;
    // No mesh, no renderer, or a triangle beyond the last submesh: no material to read.
    if (submesh < 0 || renderer->materials.empty()) {
        pCurrentStreetMaterial = pCurrentStreetTexture = "Default";
        return;
    }
    const auto& material = renderer->materials[std::min(static_cast<size_t>(submesh), renderer->materials.size() - 1)];
    pCurrentStreetMaterial = material ? material->name : "Default";
    auto texture = material ? material->mainTexture() : nullptr;
    pCurrentStreetTexture = texture ? texture->name : "Default";
    pTexturePosition = aHit.textureCoord.x > 0.5f ? DirectionEnum::RIGHT : DirectionEnum::LEFT;

    const DicEntry& slow = SharedEntry({"Tracks", Data::track, "SlowMaterials"});
    for (const DicEntryPtr& entry : *slow.l())
        controller->pDrivingOffTrack = Contains(pCurrentStreetMaterial, entry->s());
}

void KartScript::AlignShadowOnGround() {
    const bool again = pGroundHitFresh && pGroundHitFrom == transform().Position();
    pGroundHitFresh = false;
    if (!pKartShadow) return;
    Transform& shadow = pKartShadow->transform();
    if (auto hit = again ? pGroundHit : GroundRay(transform()); hit && pHelper) {
        OrientHelper(hit->normal);
        Transform& helper = pHelper->transform();
        AddYaw(helper, 20 * pDriftDirection);
        shadow.SetRotation(helper.Rotation());
        AddYaw(shadow, 20 * pDriftDirection);
        pRayPosition = hit->point;
    }
    shadow.localPosition = Vec3(0, (pRayPosition.y - transform().Position().y) * 0.9f + 0.1f, 0);
}

}  // namespace wk::game
