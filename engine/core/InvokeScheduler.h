#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;

// Calls by registered method name after a delay of game time, once or repeating.
class InvokeScheduler {
public:
    void Add(Component& owner, std::string_view method, float delay, float rate);
    void Cancel(const Component& owner);
    void Cancel(const Component& owner, std::string_view method);
    bool IsPending(const Component& owner) const;
    bool IsPending(const Component& owner, std::string_view method) const;
    // Calls every due entry, in the order of their due times.
    void Run();

private:
    struct Entry {
        Ref<Component> owner;
        const Component* ownerKey;
        std::string method;
        double due;
        float rate;  // < 0: once
        uint64_t seq;
        bool cancelled = false;
    };
    std::vector<Entry> mEntries;
    uint64_t mNextSeq = 0;
};

}  // namespace engine
