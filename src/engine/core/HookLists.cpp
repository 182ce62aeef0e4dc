/*
 * Each hook's list stays sorted by object serial, so a place in it is found by binary search. The
 * bits in an object's hookLists_ record which lists it belongs to. While a pass runs no entry
 * shifts: Add parks the object in owed_, Drop blanks entries in place, and Settle, called as a
 * pass begins, applies both.
 */
#include "engine/core/HookLists.h"

#include <algorithm>

namespace wk {

void HookLists::Add(Object& o) {
    if (passes_ > 0) {
        owed_.push_back(&o);
        return;
    }
    for (int h = 0; h < kCount; ++h) Insert(static_cast<Hook>(h), o);
}

void HookLists::Insert(Hook h, Object& o) {
    // The bit makes a repeated Add harmless, since an object already listed is not entered twice.
    if (o.hookLists_ & Bit(h)) return;
    o.hookLists_ |= Bit(h);
    std::vector<Entry>& list = lists_[h];
    // Nearly always the newest object: at the end.
    auto at = list.empty() || list.back().serial < o.serial_
                  ? list.end()
                  : std::upper_bound(list.begin(), list.end(), o.serial_,
                                     [](unsigned long long s, const Entry& e) { return s < e.serial; });
    list.insert(at, Entry{o.serial_, &o});
}

HookLists::Entry* HookLists::Find(Hook h, const Object& o) {
    std::vector<Entry>& list = lists_[h];
    auto it = std::lower_bound(list.begin(), list.end(), o.serial_,
                               [](const Entry& e, unsigned long long s) { return e.serial < s; });
    return it != list.end() && it->serial == o.serial_ ? &*it : nullptr;
}

void HookLists::Drop(Object& o) {
    // An object still waiting must go too, or Settle would insert it after it has gone away.
    owed_.erase(std::remove(owed_.begin(), owed_.end(), &o), owed_.end());
    for (int h = 0; h < kCount; ++h) {
        if (!(o.hookLists_ & Bit(static_cast<Hook>(h)))) continue;
        if (Entry* e = Find(static_cast<Hook>(h), o)) {
            e->object = nullptr;
            ++holes_[h];
        }
    }
    o.hookLists_ = 0;
}

void HookLists::Settle() {
    // A nested pass must not erase here, because the outer pass is walking these vectors by index.
    if (passes_ > 0) return;
    for (int h = 0; h < kCount; ++h) {
        if (holes_[h] == 0) continue;
        std::vector<Entry>& list = lists_[h];
        list.erase(std::remove_if(list.begin(), list.end(), [](const Entry& e) { return !e.object; }), list.end());
        holes_[h] = 0;
    }
    std::vector<Object*> owed;
    owed.swap(owed_);
    for (Object* o : owed)
        for (int h = 0; h < kCount; ++h) Insert(static_cast<Hook>(h), *o);
}

}  // namespace wk
