/*
 * Keeps the settings shared by colliders and tells the physics world about changes. Each setter
 * here ends in Changed(), which raises the version before marking the world dirty. Attaching joins
 * the Physics service's world and detaching leaves it; without a world the settings are simply
 * stored.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace wk {

void Collider::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    Changed();
}

void Collider::SetCenter(const Vec3& c) {
    center_ = c;
    Changed();
}

void Collider::SetMaterial(std::shared_ptr<PhysicsMaterial> m) {
    material_ = std::move(m);
    Changed();
}

Rigidbody* Collider::attachedRigidbody() const { return object().GetComponentInParent<Rigidbody>(); }

bool Collider::Participates() const { return enabled_ && object().activeInHierarchy(); }

void Collider::Changed() {
    ++version_;
    if (world_) world_->MarkDirty();
}

void Collider::OnAttach() {
    if (auto* p = engine().Get<Physics>()) {
        world_ = &p->world();
        world_->Add(*this);
    }
}

void Collider::OnDetach() {
    if (world_) world_->Remove(*this);
    world_ = nullptr;
}

// The version is left alone, since activity alters participation but not shape or settings.
void Collider::OnHierarchyActiveChanged(bool) {
    if (world_) world_->MarkDirty();
}

}  // namespace wk
