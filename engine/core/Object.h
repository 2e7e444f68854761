#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/Contract.h"
#include "engine/core/ObjectMemory.h"
#include "engine/core/Subscription.h"

namespace engine {

namespace detail {
// The anchor every weak handle shares with its object; cleared when the object is gone. It
// also holds the event subscriptions bound to the object, which go with it.
struct ObjectLink {
    using SubscriptionList = std::vector<Subscription, ObjectAllocator<Subscription>>;

    bool alive = true;
    SubscriptionList subscriptions;

    void Own(Subscription subscription) {
        // Subscriptions to events that have gone hold nothing: drop them so the list stays short.
        std::erase_if(subscriptions, [](const Subscription& s) { return s.Expired(); });
        subscriptions.push_back(std::move(subscription));
    }
};
}  // namespace detail

// Base of every engine object (game object, component, asset): a process-unique id and the
// anchor for weak handles. A copy is a new object with a new id. Objects made with `new` take
// their memory from ObjectMemory, so making and destroying them in play leaves the heap alone.
class Object {
public:
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, std::align_val_t alignment);
    static void operator delete(void* memory, std::size_t size);
    static void operator delete(void* memory, std::size_t size, std::align_val_t alignment);

    Object();
    Object(const Object&);
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    // The process-unique id; in decimal it is the object's identity number.
    uint64_t GetInstanceID() const { return mId; }

    const std::shared_ptr<detail::ObjectLink>& Link() const { return mLink; }

private:
    uint64_t mId;
    std::shared_ptr<detail::ObjectLink> mLink;
};

// A weak handle: empty once its object has been destroyed. Keep one instead of a pointer for
// anything you do not own that must outlive the current call.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object) {
            mLink = object->Link();
            mObject = object;
        }
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return mLink && mLink->alive ? mObject : nullptr; }
    // Using a handle whose object has gone (or that was never set) breaks a contract: test the
    // handle first, or call Get() and check for null.
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { *this = Ref(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* Checked() const {
        T* object = Get();
        SB_EXPECT(object, "Ref: the object is gone; test the handle (if (ref)) or use Get()");
        return object;
    }

    std::shared_ptr<detail::ObjectLink> mLink;
    T* mObject = nullptr;
};

}  // namespace engine
