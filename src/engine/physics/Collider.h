#pragma once
// Base of the colliders. A collider belongs to the nearest Rigidbody on its
// object or an ancestor; without one it is static and follows its object's
// transform at each physics step. Shape values are in the object's local
// frame and scale with it. Without a Physics service it only holds data.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsMaterial.h"

namespace wk {

class Rigidbody;
class PhysicsWorld;

class Collider : public Component {
public:
    // A disabled collider takes no part in contacts or queries.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    const Vec3& center() const { return center_; }
    void SetCenter(const Vec3& c);

    const std::shared_ptr<PhysicsMaterial>& material() const { return material_; }
    void SetMaterial(std::shared_ptr<PhysicsMaterial> m);
    // The surface name a ray hit reports (see RaycastHit::materialName).
    const std::string& materialName() const { return materialName_; }
    void SetMaterialName(std::string n) { materialName_ = std::move(n); }

    // The body this collider moves with; null when static.
    Rigidbody* attachedRigidbody() const;
    // Enabled, and its object active in the hierarchy.
    bool Participates() const;

    // Counts changes to shape and settings; the world rebuilds on a change.
    unsigned version() const { return version_; }

    void OnAttach() override;
    void OnDetach() override;
    void OnHierarchyActiveChanged(bool active) override;

protected:
    void Changed();

private:
    friend class PhysicsWorld;
    bool enabled_ = true;
    Vec3 center_;
    std::shared_ptr<PhysicsMaterial> material_;
    std::string materialName_;
    unsigned version_ = 1;
    PhysicsWorld* world_ = nullptr;
};

}  // namespace wk
