#include "engine/prefs/PlayerPrefs.h"

#include <atomic>

namespace engine {
namespace {

PrefsStore& MemoryStore() {
    static PrefsStore* store = [] {
        // Never destroyed: objects destroyed at exit may still read or write saved state.
        auto* s = new PrefsStore();
        s->OpenMemory();
        return s;
    }();
    return *store;
}

std::atomic<PrefsStore*> sCurrent{nullptr};

}  // namespace

void PlayerPrefs::Use(PrefsStore* store) {
    sCurrent = store;
}

PrefsStore& PlayerPrefs::Current() {
    PrefsStore* store = sCurrent.load();
    return store ? *store : MemoryStore();
}

}  // namespace engine
