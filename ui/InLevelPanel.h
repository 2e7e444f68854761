#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "ui/EffectWidget.h"
#include "ui/TimeBars.h"

namespace engine {
class Animator;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace slingball {

class HandlePanel;

// The in-level HUD: level number and sub-level dots, the countdown as three time bars, the pause
// button, and the home / continue overlay that waits for the first touch of a level.
//
// Template: "UI/Prefabs/InLevelPanel", instantiated by the game scene file under "Canvas" as the
// object "InLevelPanel" (beside "HandlePanel", whose OnMoveStart is the first touch). Children it
// looks up by name (anywhere below the panel unless a path is given):
//   "LogoLayer", "HintLayer" (with the labels "@Inlevel:Hintstart", "@Inlevel:HintContinue"),
//   "TimeLayer" (with "Time" text, "TimeBall", "TimeBar", "TimeBar2", "TimeBar3", each bar with a
//   "BarFire" tip), "TimeTextRoot" inside "TimeLayer" (with its own animator), "UpGradeLayer"
//   (holding the upgrade panel, UpgradeLayer), "MapLayer",
//   "LevelLayer" (with "NowLevel/num", "NextLevel/num", dots "1", "2", "3" each holding "now" and
//   "fill", and the hidden markers "chestbox", "diamondbox"), "skillbox", "pause" (button),
//   "cloth", "ranking", "skill".
// Animator states of the panel: "InLevelPanel@HomeIn", "@HomeOut", "@In", "@Out"; of
// "TimeTextRoot": "TimeTextRoot@ShakeIn", "@Idle", "@SpecialIn", "@Die".
// A level object sends its collected skill box's icon flying to SkillBoxMarker(), so world
// positions of the canvas have to line up with the world: "Canvas" (and "TopCanvas", where
// coins fly to the coin bar) are ScreenSpaceCamera canvases.
class InLevelPanel : public EffectWidget {
public:
    static constexpr const char* kTemplate = "UI/Prefabs/InLevelPanel";
    // The countdown is drawn as three bars of this many seconds each.
    static constexpr float kSecondsPerBar = TimeBars::kSecondsPerBar;
    // At or below this many seconds left the time display is in its hurry state.
    static constexpr float kHurrySeconds = 3;
    static constexpr float kPauseCooldown = 0.5f;

    // The logo is shown on the first in-level panel of the process only.
    static inline bool needShowLogo = true;

    // The overlay (home or continue) is up and waits for the first touch.
    bool isShow = false;
    // The next showing uses the home overlay.
    bool needShowHome = true;
    // The overlay now up is the home overlay.
    bool isCurrentHomeShow = false;
    // The time display is in its hurry state.
    bool isHurryColor = false;
    // The level map inside the panel, set on the template.
    engine::Ref<engine::GameObject> mMapLayerGo;

    void SuperOnAwake() override;
    void SuperOnStart() override;

    // Draws the countdown of `leftTime` seconds (below 0 counts as 0) on the three bars, and
    // enters or leaves the hurry state at 3 s. The text "Time" is not touched.
    void SetTimeText(float leftTime);
    // Bonus sub level: the bars and the time ball go, the text shows "BonusLevel".
    void HideTime();
    // Level number, next level number, sub-level dots and the chest / diamond markers.
    void SetLevelInfo();
    // After a level change: the home overlay when due, else the continue overlay (meta buttons
    // hidden); the next first touch starts play again.
    void ShowPauseUI();
    // Plays "InLevelPanel@Out".
    void HidePauseUI();
    // The first tutorial is up: the how-to-play hint and the meta buttons go.
    void ShowTutorialUI();
    // Shows `text` in the text "Time".
    void SetText(const std::string& text);

    // The first touch on the play area; nothing while no overlay is up.
    void OnContinueClick();
    // The pause button, at most once per 0.5 s.
    void OnPauseClick();
    // The countdown was refilled by a rebirth.
    void Reborn();

    // The collected-skill-box icon "skillbox" (shown when the ball takes a skill box).
    engine::GameObject* SkillBoxMarker() const { return mSkillBoxGo.Get(); }
    // The start hint label "@Inlevel:Hintstart".
    engine::GameObject* StartHint() const { return mHintStartGo.Get(); }
    // The continue hint label "@Inlevel:HintContinue".
    engine::GameObject* ContinueHint() const { return mHintContinueGo.Get(); }

private:
    void FindParts();
    void ShowHomeState();
    void ShowContinueState();
    void PlayPanel(const char* state);
    void PlayTime(const char* state);
    void HideChild(const char* name);

    engine::Ref<HandlePanel> handelPanel;
    engine::Ref<engine::GameObject> mLogoLayerGo, mHintLayerGo, mHintStartGo, mHintContinueGo;
    engine::Ref<engine::GameObject> mTimeLayerGo, mTimeTextRootGo, mUpgradeLayerGo;
    engine::Ref<engine::GameObject> mLevelLayerGo, mSkillBoxGo;
    engine::Ref<engine::Text> mTimeText, mNowLevelNumText, mNextLevelNumText;
    TimeBars mTimeBars;
    engine::Ref<engine::Animator> mAnimator, mTimeTextRootAnimator;
};

}  // namespace slingball
