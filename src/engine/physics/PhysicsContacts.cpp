#include "engine/physics/PhysicsWorldImpl.h"

namespace wk {

// ---------------------------------------------------------------- contacts

void PhysicsWorld::Impl::GatherContacts() {
    std::vector<PairContact> now;
    auto findPair = [&](Collider* a, Collider* b) -> PairContact* {
        for (auto& p : now)
            if ((p.aRaw == a && p.bRaw == b) || (p.aRaw == b && p.bRaw == a)) return &p;
        return nullptr;
    };
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (!dispatcher.needsCollision(o0, o1)) continue;
        if (!o0->hasContactResponse() || !o1->hasContactResponse()) continue;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            Collider* c0 = ColliderOf(o0, pt.m_index0);
            Collider* c1 = ColliderOf(o1, pt.m_index1);
            if (!c0 || !c1) continue;
            PairContact* pair = findPair(c0, c1);
            if (!pair) {
                now.push_back({c0, c1, c0, c1, {}});
                pair = &now.back();
            }
            bool flip = pair->aRaw != c0;
            Vec3 normal = FromBt(pt.m_normalWorldOnB);  // from o1 towards o0
            ContactPoint cp;
            cp.point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
            cp.normal = flip ? -normal : normal;
            cp.separation = pt.getDistance();
            cp.thisCollider = pair->aRaw;
            cp.otherCollider = pair->bRaw;
            pair->points.push_back(cp);
        }
    }
    std::vector<PairContact> before;
    before.swap(contacts);
    contacts = now;
    enum { kEnter, kStay, kExit };
    for (const PairContact& p : now) {
        bool existed = std::any_of(before.begin(), before.end(), [&](const PairContact& q) {
            return (q.aRaw == p.aRaw && q.bRaw == p.bRaw) || (q.aRaw == p.bRaw && q.bRaw == p.aRaw);
        });
        Deliver(p, existed ? kStay : kEnter);
    }
    for (const PairContact& q : before) {
        bool still = std::any_of(now.begin(), now.end(), [&](const PairContact& p) {
            return (q.aRaw == p.aRaw && q.bRaw == p.bRaw) || (q.aRaw == p.bRaw && q.bRaw == p.aRaw);
        });
        if (!still) Deliver(q, kExit);
    }
    std::vector<PairContact> owed;
    owed.swap(exitsOwed);
    for (const PairContact& q : owed) Deliver(q, kExit);
}

void PhysicsWorld::Impl::Deliver(const PairContact& p, int kind) {
    if (p.a) DeliverSide(p.a, p.b, p.points, false, kind);
    if (p.b) DeliverSide(p.b, p.a, p.points, true, kind);
}

void PhysicsWorld::Impl::DeliverSide(const Ref<Collider>& selfRef, const Ref<Collider>& otherRef,
                                     const std::vector<ContactPoint>& points, bool flip, int kind) {
    Collider& self = *selfRef;
    Collider* other = otherRef.get();
    Rigidbody* mine = self.attachedRigidbody();
    // Nothing on either receiver can hear of it (the ground, walls).
    if (!self.object().hasBehaviours() && !(mine && mine->object().hasBehaviours())) return;
    Collision col;
    col.collider = other;
    col.object = other ? &other->object() : nullptr;
    col.rigidbody = other ? other->attachedRigidbody() : nullptr;
    col.thisCollider = &self;
    Vec3 theirs = col.rigidbody ? col.rigidbody->velocity() : Vec3{};
    col.relativeVelocity = theirs - (mine ? mine->velocity() : Vec3{});
    if (kind != 2)
        for (ContactPoint cp : points) {
            if (flip) {
                cp.normal = -cp.normal;
                std::swap(cp.thisCollider, cp.otherCollider);
            }
            col.contacts.push_back(cp);
        }
    std::vector<Ref<Object>> receivers{&self.object()};
    if (mine && &mine->object() != &self.object()) receivers.emplace_back(&mine->object());
    for (auto& r : receivers) {
        Object* o = r.get();
        if (!o || !o->activeInHierarchy()) continue;
        const auto& comps = o->Components();
        for (size_t i = 0; i < comps.size(); ++i) {
            Behaviour* beh = comps[i]->asBehaviour();
            if (!beh || !beh->Alive() || !beh->isActiveAndEnabled()) continue;
            if (!otherRef) {
                col.collider = nullptr;
                col.object = nullptr;
                col.rigidbody = nullptr;
            }
            const char* hook = kind == 0 ? "OnCollisionEnter" : kind == 1 ? "OnCollisionStay" : "OnCollisionExit";
            Engine::Guard(hook, *beh, [&] {
                if (kind == 0) beh->OnCollisionEnter(col);
                else if (kind == 1) beh->OnCollisionStay(col);
                else beh->OnCollisionExit(col);
            });
            if (!selfRef.get()) return;
        }
    }
}

}  // namespace wk
