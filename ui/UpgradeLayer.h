#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "ui/TimeBars.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace slingball {

class GameManager;

// The upgrade panel on the start screen: "Time" lengthens the countdown of every big level
// (LifeTimeTemplate), "Slow" the slow motion one touch may hold (SlowTimeTemplate), one level at
// a time from 1 to 101. A level is bought with the next row's coins or, when the player cannot
// pay, by a rewarded video. The stored levels change at once; the countdown takes its new length
// at the next start of a big level, the slow motion at the next continue.
//
// Template "UI/Prefabs/UpGradeLayer", hosted by the in-level panel's "UpGradeLayer". Children:
// the buttons "Slow" and "Time", each with "coinLayer" (price text "num"), "videoLayer", the
// title text ("@upgrade:slow" / "@upgrade:time") and the marker "@upgrade:max"; "TimeTextRoot"
// holding "UpGradeTimeLayer" with the bars "TimeBar", "TimeBar2", "TimeBar3" (each with
// "BarFire"). Every redraw reads the stored levels and the wallet again; any change of coins
// redraws.
class UpgradeLayer : public engine::Component {
public:
    static constexpr int kMaxLevel = 101;
    static constexpr const char* kTemplate = "UI/Prefabs/UpGradeLayer";
    static constexpr const char* kParticle = "Effect/UpGradeParticle";

    int currentLifeTimeLevel = 1;
    int currentSlowTimeLevel = 1;

    void Awake() override;
    void Start() override;

    // Redraws both buttons and the time display.
    void Refresh();
    // Buys the next level (coins, else video when the coin layer is hidden).
    void OnSlowBtnClick();
    void OnTimeBtnClick();
    // Draws `leftTime` seconds on the three bars.
    void SetTimeText(float leftTime);

private:
    // What tells one upgrade from the other: its video type, its report, its stored level.
    struct UpgradeKind {
        const char* videoType;
        const char* report;
        int (GameManager::*level)() const;
        void (GameManager::*upgrade)();
    };
    // One upgrade's button and its parts.
    struct Upgrade {
        const UpgradeKind* kind = nullptr;
        engine::Ref<engine::GameObject> coinLayer, videoLayer, maxMarker;
        engine::Ref<engine::Button> button;
        engine::Ref<engine::Text> title, price;
    };
    static const UpgradeKind kSlowKind, kTimeKind;

    void FindUpgrade(Upgrade& upgrade, const char* name, const char* titleKey);
    // Title, price, layers and marker of `upgrade` at `level`; the seconds of that level.
    template <class Table>
    float Draw(Upgrade& upgrade, const char* titleKey, int level);
    template <class Table>
    void Buy(Upgrade& upgrade);
    void BoughtByVideo(bool isTime, int level);
    void Bought(Upgrade& upgrade, int level, const char* type);

    Upgrade mSlow, mTime;
    TimeBars mTimeBars;
};

}  // namespace slingball
