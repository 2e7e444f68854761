#pragma once

#include "engine/core/Object.h"
#include "ui/EffectWidget.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace slingball {

class DailyTemplate;

// The daily reward: diamonds once per day played, on a cycle of five days (DailyTemplate rows
// "1" to "5"), doubled by a "doubleDaily" video. The cycle counts days played, not calendar
// days: play day d is position ((d − 1) mod 5) + 1, and earlier positions show as taken.
//
// Template "UI/Prefabs/Daily/DailyUI", spawned under "Canvas" (ShowDailyUI). Children: "daylayer"
// (the day tiles go there: "UI/Prefabs/Daily/day_skiped", "day_now", "day_future", each with the
// texts "day" and "num"), the buttons "get", "getX2" (while today's reward is waiting) and
// "geted" (once taken). Animator states "DailyUI@In" and "DailyUI@Out" (which ends with
// DirectDestroy). Each claim sends "DailyGet" with "day" and "isDouble".
class DailyUI : public EffectWidget {
public:
    static constexpr const char* kTemplate = "UI/Prefabs/Daily/DailyUI";
    static constexpr const char* kSkipedTile = "UI/Prefabs/Daily/day_skiped";
    static constexpr const char* kNowTile = "UI/Prefabs/Daily/day_now";
    static constexpr const char* kFutureTile = "UI/Prefabs/Daily/day_future";
    static constexpr const char* kOutState = "DailyUI@Out";
    static constexpr int CIRCLE_DAY = 5;

    // The number of the current play day.
    int realDay = 1;

    // Spawns the panel under "Canvas" as "DailyUI"; none (logged) without "Canvas" or template.
    static DailyUI* ShowDailyUI();
    // The position of play day `day` in the five-day cycle, 1 to 5.
    static int CyclePosition(int day) { return (day - 1) % CIRCLE_DAY + 1; }

    void SuperOnAwake() override;
    // Lays out the day tiles and the buttons for the current play day.
    void SuperOnStart() override;

    // "get": today's diamonds fly in from the button.
    void OnGetClick();
    // "getX2": a watched video pays twice today's diamonds.
    void OnDoubleGetClick();
    // "geted": the panel closes.
    void OnClosedClick();

private:
    void SpawnTile(const char* path, int position, const DailyTemplate* row);
    void ShowButtons(bool claimed);
    void Claim(int diamonds, engine::GameObject* from, bool isDouble);
    void PlayOut();

    engine::Ref<engine::GameObject> daylayerGo, dayNowGo;
    const DailyTemplate* todayLaunchTem = nullptr;
    engine::Ref<engine::Animator> mAnimator;
    engine::Ref<engine::GameObject> mGetBtn, mDoubleGetBtn, mCloseBtn;
};

}  // namespace slingball
