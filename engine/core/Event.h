#pragma once

#include <functional>
#include <memory>
#include <memory_resource>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/ObjectMemory.h"
#include "engine/core/Subscription.h"

namespace engine {

// A multicast callback list. Handlers run in subscription order; raising an event without
// handlers does nothing. A handler may add or remove handlers (itself included) while the event
// is being raised: removed ones that have not run yet are skipped, added ones run from the next
// raise on. A copy of an event starts without handlers (a copied component has subscribed to
// nothing yet).
template <class R, class... Args>
class BasicEvent {
public:
    using Handler = std::function<R(Args...)>;

    BasicEvent() = default;
    BasicEvent(const BasicEvent&) {}
    BasicEvent& operator=(const BasicEvent&) { return *this; }

    // Subscribes until Remove is called with the returned handle.
    EventHandle Add(Handler handler) { return mList->Add(std::move(handler)); }
    EventHandle operator+=(Handler handler) { return Add(std::move(handler)); }

    // Subscribes until the returned subscription is destroyed or reset.
    [[nodiscard]] Subscription Subscribe(Handler handler) {
        EventHandle id = Add(std::move(handler));
        return Subscription(mList, id);
    }

    // Subscribes until `owner` is destroyed: the handler is removed with it, so it may call
    // the owner freely. The returned handle can still remove it earlier.
    EventHandle AddFor(const Object& owner, Handler handler) {
        EventHandle id = Add(std::move(handler));
        owner.Link()->Own(Subscription(mList, id));
        return id;
    }

    // Removes the subscription; unknown or already removed handles are ignored.
    void Remove(EventHandle id) { mList->Remove(id); }
    void operator-=(EventHandle id) { Remove(id); }
    void Clear() { mList->Clear(); }

    bool Empty() const { return Count() == 0; }
    size_t Count() const {
        size_t live = 0;
        for (const auto& entry : mList->entries) live += entry->live;
        return live;
    }

    // Calls every handler. For events with a result, the last handler's result is returned
    // (nothing when there is no handler), as a multicast delegate does.
    auto Invoke(Args... args) const {
        // The list is held for the raise, since a handler may destroy the event itself; removed
        // entries stay in it (switched off) until the outermost raise is over, and entries added
        // meanwhile sit past `count`. Nothing is copied, so raising allocates nothing.
        const std::shared_ptr<List> list = mList;
        const Raising raising(*list);
        const size_t count = list->entries.size();
        if constexpr (std::is_void_v<R>) {
            for (size_t i = 0; i < count; ++i)
                if (Entry& entry = *list->entries[i]; entry.live) entry.handler(args...);
        } else {
            std::optional<R> result;
            for (size_t i = 0; i < count; ++i)
                if (Entry& entry = *list->entries[i]; entry.live) result = entry.handler(args...);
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
    struct List final : detail::HandlerList {
        // On ObjectMemory, like the objects that subscribe: subscribing in play takes nothing
        // from the heap once as many handlers have been subscribed at once before.
        std::vector<std::shared_ptr<Entry>, ObjectAllocator<std::shared_ptr<Entry>>> entries;
        EventHandle nextId = 0;
        int raising = 0;          // raises under way (a handler may raise the event again)
        bool hasRemoved = false;  // switched-off entries wait for the raises to end

        EventHandle Add(Handler handler) {
            EventHandle id = ++nextId;
            entries.push_back(
                std::allocate_shared<Entry>(std::pmr::polymorphic_allocator<Entry>(ObjectMemory()),
                                            Entry{id, std::move(handler), true}));
            return id;
        }
        void Remove(EventHandle id) override {
            for (auto it = entries.begin(); it != entries.end(); ++it) {
                if ((*it)->id == id && (*it)->live) {
                    (*it)->live = false;
                    if (raising > 0)
                        hasRemoved = true;
                    else
                        entries.erase(it);
                    return;
                }
            }
        }
        void Clear() {
            for (auto& entry : entries) entry->live = false;
            if (raising > 0)
                hasRemoved = true;
            else
                entries.clear();
        }
    };
    // Counts a raise under way; the last to end drops the entries removed meanwhile.
    struct Raising {
        List& list;
        explicit Raising(List& l) : list(l) { ++list.raising; }
        ~Raising() {
            if (--list.raising > 0 || !list.hasRemoved) return;
            list.hasRemoved = false;
            std::erase_if(list.entries, [](const auto& entry) { return !entry->live; });
        }
        Raising(const Raising&) = delete;
        Raising& operator=(const Raising&) = delete;
    };
    // Shared with the subscriptions, which hold it weakly: a subscription outliving its event
    // finds nothing to remove.
    std::shared_ptr<List> mList = std::make_shared<List>();
};

template <class... Args>
using Event = BasicEvent<void, Args...>;

}  // namespace engine
