// prefs_trial: the writing child of tools/kill-trials. Writes bursts of related groups to a
// store through the game's own PrefsStore until it is killed: group i sets "slot<i % 16>.0" ..
// "slot<i % 16>.4" and "last" to i in one batch. After each burst it flushes and prints the last
// group it knows committed, one number a line, so the driver knows what must survive a kill.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/prefs/PrefsStore.h"

namespace {

constexpr int kSlots = 16;
constexpr int kKeysPerGroup = 5;
constexpr int kGroupsPerBurst = 8;

void WriteGroup(engine::PrefsStore& store, int group) {
    engine::PrefsBatch batch(store);
    const std::string slot = "slot" + std::to_string(group % kSlots) + ".";
    for (int key = 0; key < kKeysPerGroup; ++key) store.SetInt(slot + std::to_string(key), group);
    store.SetInt("last", group);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: prefs_trial DB\n");
        return 2;
    }
    engine::PrefsStore store;
    if (!store.Open(argv[1])) return 1;
    for (int group = store.GetInt("last", -1) + 1;; ++group) {
        WriteGroup(store, group);
        if (group % kGroupsPerBurst != kGroupsPerBurst - 1) continue;
        if (!store.Flush()) return 1;
        std::printf("%d\n", group);
        std::fflush(stdout);
    }
}
