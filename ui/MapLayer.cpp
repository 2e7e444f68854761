/*
 * Fills the map of coming levels once, when the component awakes. Awake reads the next skill
 * unlock level first, because both the search for the middle entry and the hints compare against
 * it, and then Build fills the entries and the region from the shown big level. Without a
 * GameManager the map stays as the template left it.
 */
#include "ui/MapLayer.h"

#include <string>

#include "config/StringTemplate.h"
#include "core/TolvikUtils.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "skills/SkillManager.h"

namespace slingball {
namespace {

using engine::GameObject;

const engine::ComponentRegistration<MapLayer> kMapLayer("MapLayer", [](auto&) {});

constexpr int kRegions = 6;
constexpr int kDiamondEvery = 6;
constexpr int kSearchLimit = 8;

GameObject* Child(GameObject* parent, std::string_view path) {
    return TolvikUtils::FindObjectByName(parent, path);
}

}  // namespace

// The counter starts at b's last digit and equals the last digit of the level before the
// candidate, so the search ends before it reaches the next multiple of ten, which the final entry
// shows. With b = 14 and no unlock near, 15, 16 and 17 pass and 18 is returned; with b = 25 the
// counter is 9 at candidate 30, so the result is 0.
int MapLayer::NextNotableLevel(int b, int nextSkillLevel) {
    int counter = b % 10;
    for (int candidate = b + 1;; ++candidate) {
        if (counter > kSearchLimit) return 0;
        if (candidate % kDiamondEvery == 0) return candidate;
        ++counter;
        if (candidate == nextSkillLevel) return candidate;
    }
}

void MapLayer::Awake() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    SkillManager* skills = SkillManager::Instance();
    nextUnlcockSkillLevel = skills ? skills->GetNextCanUnlockSkillLevel() : 0;
    Build(gm->GetCurrentShowBigLevel());
}

void MapLayer::Build(int b) {
    GameObject* first = Child(gameObject(), "Map/1");
    GameObject* second = Child(gameObject(), "Map/2");
    GameObject* final = Child(gameObject(), "final");
    // On a multiple of ten b is itself the end of its stretch, while FinalLevel(20) would give 30,
    // so the final entry shows b as the current level.
    if (b % 10 == 0) {
        TolvikUtils::SetActive(first, false);
        TolvikUtils::SetActive(second, false);
        ShowEntry(final, b, true);
    } else {
        ShowEntry(first, b, true);
        int next = NextNotableLevel(b, nextUnlcockSkillLevel);
        if (next > 0)
            ShowEntry(second, next, false);
        else
            TolvikUtils::SetActive(second, false);
        ShowEntry(final, FinalLevel(b), false);
    }
    ShowRegion(b);
}

void MapLayer::ShowEntry(GameObject* entry, int level, bool now) {
    if (!entry) return;
    TolvikUtils::SetActive(entry, true);
    if (auto* num = TolvikUtils::FindComponent<engine::Text>(entry, "num"))
        num->text = std::to_string(level);
    TolvikUtils::SetActive(Child(entry, "now"), now);
    ShowHint(entry, level);
}

void MapLayer::ShowHint(GameObject* entry, int level) {
    GameObject* hint = Child(entry, "hint");
    // The chest wins when an unlock level is also a multiple of 6, so one hint never shows both
    // markers.
    bool chest = level == nextUnlcockSkillLevel;
    bool diamond = !chest && level % kDiamondEvery == 0;
    TolvikUtils::SetActive(hint, chest || diamond);
    TolvikUtils::SetActive(Child(hint, "chestbox"), chest);
    TolvikUtils::SetActive(Child(hint, "diamondbox"), diamond);
}

void MapLayer::ShowRegion(int b) {
    GameObject* next = Child(gameObject(), "Next");
    if (!next) return;
    // For b = 50 this gives region 6, and for b = 51 it wraps round to region 1.
    int region = NextRegion(b);
    for (int i = 1; i <= kRegions; ++i)
        TolvikUtils::SetActive(Child(next, std::to_string(i)), i == region);
    const StringTemplate* name = StringTemplate::Tem("mapname" + std::to_string(region));
    if (auto* label = TolvikUtils::FindComponent<engine::Text>(next, "mapname"))
        label->text = name ? name->text : "";
}

}  // namespace slingball
