/*
 * Turns Bullet's contact manifolds into enter, stay and exit calls on behaviours. GatherContacts
 * first collects all touching pairs, then compares them with the pairs of the step before, and
 * only then calls hooks, because a hook may destroy what is being reported. Deliver splits a pair
 * into its two sides, and DeliverSide fills one shared Collision from the receiver's point of
 * view. Pairs are matched by raw address, while Ref members tell whether a collider still exists.
 */
#include "engine/physics/PhysicsWorldImpl.h"

namespace wk {

// ---------------------------------------------------------------- contacts

namespace {

enum { kEnter, kStay, kExit };

// Order does not matter, as Bullet may list the same two colliders the other way round in a later
// step.
bool SamePair(const PairContact& p, const PairContact& q) {
    return (q.aRaw == p.aRaw && q.bRaw == p.bRaw) || (q.aRaw == p.bRaw && q.bRaw == p.aRaw);
}

Rigidbody* BodyOf(const btCollisionObject* o) {
    if (o->getUserIndex() == kStaticProxy) return nullptr;
    return static_cast<BodyState*>(o->getUserPointer())->body;
}

}  // namespace

// The pairs touching after this step, in manifold order, each with its
// points; then enter or stay for each, exit for the pairs of the last step
// that no longer touch, and the exits owed by colliders that went away.
// Hooks may destroy colliders meanwhile: this step's pairs are walked from
// `gathered`, which the world's removals leave alone.
void PhysicsWorld::Impl::GatherContacts() {
    // Only the first `count` entries of `gathered` belong to this step. Later ones are leftovers
    // kept for reuse, so their point vectors need not be allocated again.
    size_t count = 0;
    auto pairFor = [&](Collider* c0, Collider* c1, const btCollisionObject* o0,
                       const btCollisionObject* o1) -> PairContact& {
        for (size_t i = 0; i < count; ++i) {
            PairContact& p = gathered[i];
            if ((p.aRaw == c0 && p.bRaw == c1) || (p.aRaw == c1 && p.bRaw == c0)) return p;
        }
        if (count == gathered.size()) gathered.emplace_back();
        PairContact& p = gathered[count++];
        p.a = c0;
        p.b = c1;
        p.aRaw = c0;
        p.bRaw = c1;
        p.aBody = BodyOf(o0);
        p.bBody = BodyOf(o1);
        p.points.clear();
        return p;
    };
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // Points alone do not make a contact: a pair the dispatcher now refuses, or one with an
        // object that has no contact response, is left out and so counts as no longer touching.
        if (!dispatcher.needsCollision(o0, o1)) continue;
        if (!o0->hasContactResponse() || !o1->hasContactResponse()) continue;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            Collider* c0 = ColliderOf(o0, pt.m_index0);
            Collider* c1 = ColliderOf(o1, pt.m_index1);
            if (!c0 || !c1) continue;
            PairContact& pair = pairFor(c0, c1, o0, o1);
            // A pair keeps the order in which it was first seen. If it was stored as (A, B) and
            // this manifold gives (B, A), the normal is negated so that all its points agree on B
            // towards A.
            bool flip = pair.aRaw != c0;
            Vec3 normal = FromBt(pt.m_normalWorldOnB);  // from o1 towards o0
            ContactPoint cp;
            cp.point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
            cp.normal = flip ? -normal : normal;
            cp.separation = pt.getDistance();
            cp.thisCollider = pair.aRaw;
            cp.otherCollider = pair.bRaw;
            pair.points.push_back(cp);
        }
    }
    // The world keeps the touching pairs between steps without their points.
    previous.swap(contacts);
    contacts.clear();
    // The new list is complete before the first hook runs. Its empty point lists also mean that an
    // exit, delivered from `previous` a step later, has no points to pass on.
    for (size_t i = 0; i < count; ++i) {
        const PairContact& p = gathered[i];
        contacts.push_back({p.a, p.b, p.aRaw, p.bRaw, {}, p.aBody, p.bBody});
    }
    seenAgain.assign(previous.size(), 0);
    for (size_t i = 0; i < count; ++i) {
        const PairContact& p = gathered[i];
        bool existed = false;
        for (size_t j = 0; j < previous.size() && !existed; ++j)
            if (SamePair(previous[j], p)) {
                seenAgain[j] = 1;
                existed = true;
            }
        Deliver(p, existed ? kStay : kEnter);
    }
    for (size_t j = 0; j < previous.size(); ++j)
        if (!seenAgain[j]) Deliver(previous[j], kExit);
    std::vector<PairContact> owed;
    // Taken into a local list first, so a hook that causes further exits to be owed cannot disturb
    // this loop; those wait for the next gathering.
    owed.swap(exitsOwed);
    for (const PairContact& q : owed) Deliver(q, kExit);
}

// Points are stored from a's side, so b's side asks for them flipped. Testing p.b after the first
// call also catches a hook of a's that destroyed b.
void PhysicsWorld::Impl::Deliver(const PairContact& p, int kind) {
    if (p.a) DeliverSide(p.a, p.b, p.aBody.get(), p.bBody.get(), p.points, false, kind);
    if (p.b) DeliverSide(p.b, p.a, p.bBody.get(), p.aBody.get(), p.points, true, kind);
}

void PhysicsWorld::Impl::DeliverSide(const Ref<Collider>& selfRef, const Ref<Collider>& otherRef, Rigidbody* mine,
                                     Rigidbody* theirs, const std::vector<ContactPoint>& points, bool flip, int kind) {
    Collider& self = *selfRef;
    Collider* other = otherRef.get();
    // Nothing on either receiver can hear of it (the ground, walls).
    if (!self.object().hasBehaviours() && !(mine && mine->object().hasBehaviours())) return;
    Collision& col = delivery;
    col.collider = other;
    col.object = other ? &other->object() : nullptr;
    col.rigidbody = other ? theirs : nullptr;
    col.thisCollider = &self;
    // A static or vanished party counts as standing still: theirs at (3, 0, 0) against mine at (1,
    // 0, 0) gives (2, 0, 0), but (-1, 0, 0) once the other collider is gone.
    col.relativeVelocity = (col.rigidbody ? col.rigidbody->velocity() : Vec3{}) - (mine ? mine->velocity() : Vec3{});
    col.contacts.clear();
    if (kind != kExit)
        for (ContactPoint cp : points) {
            if (flip) {
                cp.normal = -cp.normal;
                std::swap(cp.thisCollider, cp.otherCollider);
            }
            col.contacts.push_back(cp);
        }
    // The body's object is listed only when it differs from the collider's, otherwise its
    // behaviours would be called twice.
    const Ref<Object> receivers[2] = {&self.object(), mine && &mine->object() != &self.object() ? &mine->object() : nullptr};
    const char* hook = kind == kEnter ? "OnCollisionEnter" : kind == kStay ? "OnCollisionStay" : "OnCollisionExit";
    for (const Ref<Object>& r : receivers) {
        Object* o = r.get();
        if (!o || !o->activeInHierarchy()) continue;
        const auto& comps = o->Components();
        // The size is read again on each pass because a hook may add or remove components.
        for (size_t i = 0; i < comps.size(); ++i) {
            Behaviour* beh = comps[i]->asBehaviour();
            if (!beh || !beh->Alive() || !beh->isActiveAndEnabled()) continue;
            if (!otherRef) {
                col.collider = nullptr;
                col.object = nullptr;
                col.rigidbody = nullptr;
            }
            // One captured reference: the call is stored in place, not on the heap.
            struct Call {
                Behaviour* beh;
                const Collision* col;
                int kind;
            } call{beh, &col, kind};
            Engine::Guard(hook, *beh, [&call] {
                if (call.kind == kEnter) call.beh->OnCollisionEnter(*call.col);
                else if (call.kind == kStay) call.beh->OnCollisionStay(*call.col);
                else call.beh->OnCollisionExit(*call.col);
            });
            // Once the receiving collider is gone, `self` and the Collision's thisCollider dangle,
            // so the remaining receivers are skipped.
            if (!selfRef.get()) return;
        }
    }
}

}  // namespace wk
