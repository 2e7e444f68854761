#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

// Identifies one subscription of an Event; pass it to Remove.
using EventHandle = unsigned long long;

// A multicast callback list. Handlers run in subscription order; raising an event without
// handlers does nothing. A handler may add or remove handlers (itself included) while the event
// is being raised: removed ones that have not run yet are skipped, added ones run from the next
// raise on.
template <class R, class... Args>
class BasicEvent {
public:
    using Handler = std::function<R(Args...)>;

    EventHandle Add(Handler handler) {
        EventHandle id = ++mNextId;
        mEntries.push_back(std::make_shared<Entry>(Entry{id, std::move(handler), true}));
        return id;
    }
    EventHandle operator+=(Handler handler) { return Add(std::move(handler)); }

    // Removes the subscription; unknown or already removed handles are ignored.
    void Remove(EventHandle id) {
        for (auto it = mEntries.begin(); it != mEntries.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->live = false;
                mEntries.erase(it);
                return;
            }
        }
    }
    void operator-=(EventHandle id) { Remove(id); }
    void Clear() {
        for (auto& entry : mEntries) entry->live = false;
        mEntries.clear();
    }

    bool Empty() const { return mEntries.empty(); }
    size_t Count() const { return mEntries.size(); }

    // Calls every handler. For events with a result, the last handler's result is returned
    // (nothing when there is no handler), as a multicast delegate does.
    auto Invoke(Args... args) const {
        auto snapshot = mEntries;
        if constexpr (std::is_void_v<R>) {
            for (auto& entry : snapshot)
                if (entry->live) entry->handler(args...);
        } else {
            std::optional<R> result;
            for (auto& entry : snapshot)
                if (entry->live) result = entry->handler(args...);
            return result;
        }
    }
    auto operator()(Args... args) const { return Invoke(std::forward<Args>(args)...); }

private:
    struct Entry {
        EventHandle id;
        Handler handler;
        bool live;
    };
    std::vector<std::shared_ptr<Entry>> mEntries;
    EventHandle mNextId = 0;
};

template <class... Args>
using Event = BasicEvent<void, Args...>;

}  // namespace engine
