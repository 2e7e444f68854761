#pragma once

#include <string>
#include <string_view>

#include "engine/prefs/PrefsStore.h"

namespace engine {

// The static saved-state calls the game makes. They go to the store chosen with Use (the file
// store in the data directory, opened by the app); until one is chosen, and after Use(nullptr),
// they go to a process-wide in-memory store, so tests and tools need no files.
// Every write is taken at once and committed in order; every read sees the newest write (see
// PrefsStore for durability and for reading a key stored as another kind). Writes that belong
// together are grouped with Batch:
//     auto batch = PlayerPrefs::Batch();  // the writes until `batch` ends: all saved or none
class PlayerPrefs {
public:
    // The caller keeps `store` alive while it is in use; nullptr returns to the in-memory store.
    static void Use(PrefsStore* store);
    // The store in use now (never null).
    static PrefsStore& Current();

    static int GetInt(std::string_view key, int defaultValue = 0) {
        return Current().GetInt(key, defaultValue);
    }
    static float GetFloat(std::string_view key, float defaultValue = 0.f) {
        return Current().GetFloat(key, defaultValue);
    }
    static std::string GetString(std::string_view key, std::string_view defaultValue = "") {
        return Current().GetString(key, defaultValue);
    }
    static void SetInt(std::string_view key, int value) { Current().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Current().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) {
        Current().SetString(key, value);
    }
    static bool HasKey(std::string_view key) { return Current().HasKey(key); }
    static void DeleteKey(std::string_view key) { Current().DeleteKey(key); }
    static void DeleteAll() { Current().DeleteAll(); }
    // Groups the writes made while it lives into one transaction on the store in use.
    [[nodiscard]] static PrefsBatch Batch() { return PrefsBatch(Current()); }
};

}  // namespace engine
