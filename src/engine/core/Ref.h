#pragma once
// Weak references to scene objects and components. Destroying an object
// marks its lifetime dead; every Ref to it (or to its components) then
// reads as null, so game code can hold references across frames safely.
#include <memory>

namespace wk {

struct Lifetime {
    bool alive = true;
};

class Tracked {
public:
    Tracked() : life_(std::make_shared<Lifetime>()) {}
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked() { life_->alive = false; }

    bool Alive() const { return life_->alive; }
    std::shared_ptr<const Lifetime> Token() const { return life_; }

protected:
    void MarkDead() { life_->alive = false; }

private:
    std::shared_ptr<Lifetime> life_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), life_(p ? p->Token() : nullptr) {}
    template <class U>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

    T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { ptr_ = nullptr; life_.reset(); }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<const Lifetime> life_;
};

}  // namespace wk
