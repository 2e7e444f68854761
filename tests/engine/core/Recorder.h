/*
 * Provides a component that writes its hooks and Ping into one journal shared by all instances, so
 * a test can compare the order of calls across objects.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace testing_support {

// Appends "<name>.<hook>" to a shared journal for every lifecycle call it gets.
class Recorder : public engine::Component {
public:
    // Created on first use and kept for the whole process, so entries stay until a test clears
    // them.
    static std::vector<std::string>& Journal() {
        static std::vector<std::string> journal;
        return journal;
    }
    std::string label = "r";
    int updates = 0;
    int fixedUpdates = 0;
    int invoked = 0;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        ++updates;
        // Later updates are only counted, which keeps the journal short.
        if (updates == 1) Note("Update");
    }
    void FixedUpdate() override { ++fixedUpdates; }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Ping() {
        ++invoked;
        Note("Ping");
    }

private:
    void Note(const char* hook) { Journal().push_back(label + "." + hook); }
};

}  // namespace testing_support
