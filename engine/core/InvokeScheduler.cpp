/*
 * Queues calls of component methods by name and makes them once their due time is reached. Cancel
 * only flags entries; Run makes the due calls one at a time, earliest first, then sweeps out
 * flagged entries and those whose owner is gone. Each entry keeps its owner twice: a Ref that
 * tells whether it still exists, and a raw address used only for comparing.
 */
#include "engine/core/InvokeScheduler.h"

#include <algorithm>
#include <set>

#include "engine/core/CallbackScope.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
// Absorbs rounding in repeated float steps: 0.1f is slightly above 0.1, so ten steps from 0 reach
// about 1.000000015, which must still count as due at 1.0.
constexpr double kTimeEpsilon = 1e-7;
// A repeating call with a tiny rate catches up at most this often in one frame.
constexpr int kMaxCatchUp = 1000;

const MethodInfo* FindMethod(Component& owner, const std::string& method) {
    const ComponentType* type = owner.Type();
    const MethodInfo* fn = type ? type->FindMethod(method) : nullptr;
    if (!fn) {
        static std::set<std::string> reported;
        std::string typeName = type ? type->name : "an unregistered component";
        if (reported.insert(typeName + "." + method).second)
            Log::Error("Invoke: " + typeName + " on '" + owner.name() + "' has no method '" +
                       method + "'");
    }
    return fn;
}
}  // namespace

void InvokeScheduler::Add(Component& owner, std::string_view method, float delay, float rate) {
    mEntries.push_back(Entry{Ref<Component>(&owner), &owner, std::string(method),
                             Time::timeAsDouble() + std::max(0.f, delay), rate, mNextSeq++});
}

void InvokeScheduler::Cancel(const Component& owner) {
    for (auto& e : mEntries)
        if (e.ownerKey == &owner) e.cancelled = true;
}

void InvokeScheduler::Cancel(const Component& owner, std::string_view method) {
    for (auto& e : mEntries)
        if (e.ownerKey == &owner && e.method == method) e.cancelled = true;
}

// Testing the Ref as well keeps a dead owner's entry from counting for a new component at the same
// address.
bool InvokeScheduler::IsPending(const Component& owner) const {
    return std::any_of(mEntries.begin(), mEntries.end(), [&](const Entry& e) {
        return !e.cancelled && e.ownerKey == &owner && e.owner;
    });
}

bool InvokeScheduler::IsPending(const Component& owner, std::string_view method) const {
    return std::any_of(mEntries.begin(), mEntries.end(), [&](const Entry& e) {
        return !e.cancelled && e.ownerKey == &owner && e.owner && e.method == method;
    });
}

void InvokeScheduler::Run() {
    const double now = Time::timeAsDouble() + kTimeEpsilon;
    for (int round = 0; round < kMaxCatchUp; ++round) {
        // The earliest due entry; entries added by the calls join in later rounds.
        Entry* next = nullptr;
        for (auto& e : mEntries) {
            if (e.cancelled || !e.owner || e.due > now) continue;
            if (!next || e.due < next->due || (e.due == next->due && e.seq < next->seq)) next = &e;
        }
        if (!next) break;
        // Copied because the called method may add entries, which can reallocate mEntries and
        // leave next dangling.
        Ref<Component> owner = next->owner;
        std::string method = next->method;
        // The entry moves on before the call, so the method can cancel its own repeats. With due
        // 1.0, rate 0.25 and time 1.6, calls are made for 1.0, 1.25 and 1.5, leaving 1.75. A
        // negative rate means a single call.
        if (next->rate >= 0)
            next->due += std::max(next->rate, 1e-4f);
        else
            next->cancelled = true;
        if (owner->IsDestroyed()) continue;
        if (const MethodInfo* fn = FindMethod(*owner, method)) {
            CallbackScope running(*owner->gameObject());
            (*fn)(*owner, MethodArg{});
        }
    }
    std::erase_if(mEntries, [](const Entry& e) { return e.cancelled || !e.owner; });
}

}  // namespace engine
