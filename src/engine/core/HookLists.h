#pragma once
// The objects that the frame's passes visit, one list per per-frame hook
// (FixedUpdate, Update, LateUpdate) and one for any hook, each in the order
// the objects were created. An object joins every list when it gains a
// behaviour and leaves a hook's list once a pass finds that none of its
// behaviours has that hook (a behaviour that leaves a hook as Behaviour has
// it marks itself the first time it is called), so that scenery whose only
// behaviours are renderers costs the passes nothing.
//
// Changes made during a pass keep every index of the pass in place: a
// leaving object leaves a hole, and objects that gain their first behaviour
// join once no pass is under way (their new behaviours have not woken yet,
// so no pass would have called them).
#include <cstddef>
#include <vector>

#include "engine/core/Object.h"

namespace wk {

class HookLists {
public:
    enum Hook { kFixedUpdate, kUpdate, kLateUpdate, kAny, kCount };
    static constexpr unsigned char Bit(Hook h) { return static_cast<unsigned char>(1u << h); }

    // `o` gained a behaviour.
    void Add(Object& o);
    // `o` goes away: no pass visits it again.
    void Drop(Object& o);

    // Visits the objects of one hook's list in creation order; `visit`
    // returns false when the object no longer needs that hook.
    template <class F>
    void ForEach(Hook h, F&& visit);

private:
    struct Entry {
        unsigned long long serial;
        Object* object;  // null: a hole
    };
    void Settle();
    void Insert(Hook h, Object& o);
    Entry* Find(Hook h, const Object& o);

    std::vector<Entry> lists_[kCount];
    size_t holes_[kCount] = {};
    std::vector<Object*> owed_;  // gained a behaviour during a pass
    int passes_ = 0;
};

template <class F>
void HookLists::ForEach(Hook h, F&& visit) {
    Settle();
    ++passes_;
    std::vector<Entry>& list = lists_[h];
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Object* o = list[i].object;
        if (!o || visit(*o)) continue;
        list[i].object = nullptr;
        o->hookLists_ &= static_cast<unsigned char>(~Bit(h));
        ++holes_[h];
    }
    --passes_;
}

}  // namespace wk
