#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

// Shared by an object and every Ref to it; cleared when the object is destroyed.
struct LifeToken {
    bool alive = true;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return instanceId_; }
    bool IsAlive() const { return token_->alive; }
    const std::shared_ptr<LifeToken>& Token() const { return token_; }

    // Moves whenever an object dies or leaves the active hierarchy: a check that an object is alive
    // (and active) made at one count still holds while the count has not moved.
    static unsigned long long GoneCount() { return goneCount_; }
    static void NoteGone() { ++goneCount_; }

protected:
    void MarkDead() {
        token_->alive = false;
        ++goneCount_;
    }

private:
    static inline unsigned long long goneCount_ = 0;
    std::shared_ptr<LifeToken> token_;
    int instanceId_;
};

// A non-owning reference to an engine object; tests false once the object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target), token_(target ? target->Token() : nullptr) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : ptr_(other.get()), token_(other.get() ? other.token() : nullptr) {}

    explicit operator bool() const { return ptr_ && token_->alive; }
    T* get() const { return *this ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    operator T*() const { return get(); }
    const std::shared_ptr<LifeToken>& token() const { return token_; }
    void reset() { ptr_ = nullptr; token_.reset(); }

    template <class U>
    bool operator==(const Ref<U>& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    bool operator==(std::nullptr_t) const { return !*this; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> token_;
};

template <class T, class U>
Ref<T> RefCast(const Ref<U>& r) {
    return Ref<T>(dynamic_cast<T*>(r.get()));
}

}  // namespace engine
