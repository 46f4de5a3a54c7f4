#pragma once
// Weak handles: a Ref reads as empty from the moment its target is destroyed, so game code can
// hold on to managers, body parts and effects without ever following a dead pointer.
#include <memory>

namespace tr {

/// Shared liveness flag of one engine object; outlives the object itself.
struct Lifetime {
    bool alive = true;
};

/// Base of everything a Ref can point at (entities and components).
class Object {
public:
    Object() : life_(std::make_shared<Lifetime>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { life_->alive = false; }

    /// False once destroyed, even while the memory is still held until the end of the frame.
    bool alive() const { return life_->alive; }
    const std::shared_ptr<Lifetime>& lifetime() const { return life_; }

    /// Engine use: the object is being destroyed.
    void markDead() { life_->alive = false; }

private:
    std::shared_ptr<Lifetime> life_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : life_(target ? target->lifetime() : nullptr), ptr_(target) {}
    template <class U>
    Ref(const Ref<U>& other) : life_(other.lifetime_()), ptr_(other.raw_()) {}

    /// The target, or nullptr once it is gone.
    T* get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() {
        life_.reset();
        ptr_ = nullptr;
    }
    /// True when the Ref was never set (as opposed to set and since destroyed).
    bool unset() const { return !life_; }

    // For converting constructors only.
    const std::shared_ptr<Lifetime>& lifetime_() const { return life_; }
    T* raw_() const { return ptr_; }

private:
    std::shared_ptr<Lifetime> life_;
    T* ptr_ = nullptr;
};

} // namespace tr
