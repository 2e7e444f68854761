#pragma once

#include <memory>
#include <utility>

namespace engine {

// Identifies one handler of an Event; pass it to Remove.
using EventHandle = unsigned long long;

namespace detail {
// What a subscription needs of its event's handler list: taking one handler out.
class HandlerList {
public:
    virtual ~HandlerList() = default;
    virtual void Remove(EventHandle id) = 0;
};
}  // namespace detail

// One handler of an Event, removed when this handle is destroyed or reset. Keep it as a member
// of the subscriber: the handler then cannot outlive what it calls. Either side may go first;
// a handle whose event has gone does nothing.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::HandlerList> list, EventHandle id)
        : mList(std::move(list)), mId(id) {}
    Subscription(Subscription&& other) noexcept
        : mList(std::move(other.mList)), mId(std::exchange(other.mId, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            mList = std::move(other.mList);
            mId = std::exchange(other.mId, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    // Removes the handler now; afterwards the handle is empty.
    void Reset() {
        if (auto list = mList.lock()) list->Remove(mId);
        mList.reset();
        mId = 0;
    }
    // True once the event has gone (or the handle was reset): the handle holds nothing.
    bool Expired() const { return mList.expired(); }

private:
    std::weak_ptr<detail::HandlerList> mList;
    EventHandle mId = 0;
};

}  // namespace engine
