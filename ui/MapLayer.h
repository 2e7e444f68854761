#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace slingball {

// The map of coming levels inside the in-level panel, built on creation from the shown big level
// b: entry "Map/1" shows b, entry "Map/2" the next notable level (a diamond level on a multiple
// of 6 or the next skill unlock), "final" the end of the current stretch of ten, and "Next" the
// region that follows, with its name from the string table ("mapname" + region).
// Each entry holds a "num" text, a "now" marker and a "hint" with "chestbox" and "diamondbox".
class MapLayer : public engine::Component {
public:
    // The shown big level at which the next skill unlocks.
    int nextUnlcockSkillLevel = 0;

    // The level entry "2" shows after b, or 0 when the search gives up (b's last digit plus
    // the ordinary levels passed goes above 8 first).
    static int NextNotableLevel(int b, int nextSkillLevel);
    // The end of the stretch of ten levels that b lies in: (b / 10) × 10 + 10.
    static int FinalLevel(int b) { return b / 10 * 10 + 10; }
    // The region after b's stretch, 1 … 6.
    static int NextRegion(int b) { return ((b - 1) / 10 + 1) % 6 + 1; }

    void Awake() override;

    // Fills the map for shown big level b.
    void Build(int b);

private:
    void ShowEntry(engine::GameObject* entry, int level, bool now);
    void ShowHint(engine::GameObject* entry, int level);
    void ShowRegion(int b);
};

}  // namespace slingball
