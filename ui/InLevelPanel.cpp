/*
 * Runs the in-game screen: the home or continue overlay, the countdown and the level strip.
 * SuperOnAwake finds the parts and shows the home overlay, and SuperOnStart connects the player's
 * first move to OnContinueClick, which closes the overlay and lets play begin. ShowPauseUI opens
 * it again. Two flags carry the state: isShow says whether a move may close the overlay, and
 * isCurrentHomeShow says which overlay is up and so which closing animation fits.
 */
#include "ui/InLevelPanel.h"

#include <algorithm>
#include <string>

#include "ball/HandlePanel.h"
#include "config/StringTemplate.h"
#include "core/SampleSound2D.h"
#include "core/TolvikUtils.h"
#include "engine/anim/Animator.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/assets/RequiredAssets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "platform/GameApplication.h"
#include "platform/moregame/MoreGameLayer.h"
#include "skills/SkillManager.h"
#include "skills/SkillType.h"
#include "ui/CustomButton.h"
#include "ui/PauseLayer.h"

namespace slingball {
namespace {

using engine::GameObject;

const engine::ComponentRegistration<InLevelPanel> kInLevelPanel("InLevelPanel", [](auto& t) {
    t.template Base<EffectWidget>();
    // The map layer is registered as a field because FindParts does not look it up by name as it
    // does the other layers.
    t.Field("mMapLayerGo", &InLevelPanel::mMapLayerGo);
    t.Method("OnContinueClick", &InLevelPanel::OnContinueClick);
    t.Method("OnPauseClick", &InLevelPanel::OnPauseClick);
});

const engine::RequiredAsset<engine::PrefabAsset> kNeedsTemplate(InLevelPanel::kTemplate,
                                                                "InLevelPanel");

}  // namespace

void InLevelPanel::SuperOnAwake() {
    // Moves are ignored until SuperOnStart sets this to true, after the parts have been found.
    isShow = false;
    TolvikUtils::AutoSetLabel(gameObject());
    mAnimator = gameObject()->GetComponent<engine::Animator>();
    FindParts();
    ShowHomeState();
    needShowHome = false;
    // This must follow ShowHomeState, which has just switched the logo on; needShowLogo has the
    // last word. The flag is used once and then cleared.
    TolvikUtils::SetActive(mLogoLayerGo.Get(), needShowLogo);
    needShowLogo = false;
    // AddFor binds the handler to this panel, since the lambda uses `this`.
    if (GameManager* gm = GameManager::Instance())
        gm->OnLevelReborn.AddFor(*this, [this] { Reborn(); });
}

// Parents are found before their children: the hint, time and level layers serve as the roots of
// later searches, so moving a child lookup above its layer would search from an unset root.
void InLevelPanel::FindParts() {
    GameObject* go = gameObject();
    mLogoLayerGo = TolvikUtils::FindObject(go, "LogoLayer");
    mHintLayerGo = TolvikUtils::FindObject(go, "HintLayer");
    mHintStartGo = TolvikUtils::FindObject(mHintLayerGo.Get(), "@Inlevel:Hintstart");
    mHintContinueGo = TolvikUtils::FindObject(mHintLayerGo.Get(), "@Inlevel:HintContinue");
    mTimeLayerGo = TolvikUtils::FindObject(go, "TimeLayer");
    // Inside the time layer: the upgrade panel shows a time display of the same names.
    mTimeTextRootGo = TolvikUtils::FindObject(mTimeLayerGo.Get(), "TimeTextRoot");
    mUpgradeLayerGo = TolvikUtils::FindObject(go, "UpGradeLayer");
    mLevelLayerGo = TolvikUtils::FindObject(go, "LevelLayer");
    mSkillBoxGo = TolvikUtils::FindObject(go, "skillbox");
    mTimeText = TolvikUtils::FindComponent<engine::Text>(mTimeLayerGo.Get(), "Time");
    // Both number labels are called "num", so the path through "NowLevel" or "NextLevel" tells
    // them apart.
    mNowLevelNumText =
        TolvikUtils::FindComponent<engine::Text>(mLevelLayerGo.Get(), "NowLevel/num");
    mNextLevelNumText =
        TolvikUtils::FindComponent<engine::Text>(mLevelLayerGo.Get(), "NextLevel/num");
    if (GameObject* pause = TolvikUtils::FindObject(go, "pause")) {
        CustomButton* button = TolvikUtils::AddMissingComponent<CustomButton>(pause);
        button->onClick = [this] { OnPauseClick(); };
    }
    mTimeBars.Find(mTimeLayerGo.Get());
    mTimeTextRootAnimator =
        mTimeTextRootGo ? mTimeTextRootGo->GetComponent<engine::Animator>() : nullptr;
}

void InLevelPanel::SuperOnStart() {
    isShow = true;
    if (GameObject* handle = TolvikUtils::FindObject("Canvas", "HandlePanel")) {
        handelPanel = handle->GetComponent<HandlePanel>();
        // OnMoveStart can fire again during play; the isShow test in OnContinueClick drops those
        // calls.
        if (HandlePanel* panel = handelPanel.Get())
            panel->OnMoveStart.AddFor(*this, [this] { OnContinueClick(); });
    }
    if (!handelPanel)
        engine::Log::Write(
            "InLevelPanel: no \"HandlePanel\" under \"Canvas\"; the first touch "
            "cannot start the level");
    SetLevelInfo();
}

void InLevelPanel::PlayPanel(const char* state) {
    if (engine::Animator* animator = mAnimator.Get()) animator->Play(state, -1, 0);
}

void InLevelPanel::PlayTime(const char* state) {
    if (engine::Animator* animator = mTimeTextRootAnimator.Get()) animator->Play(state, -1, 0);
}

void InLevelPanel::HideChild(const char* name) {
    TolvikUtils::SetActive(TolvikUtils::FindObject(gameObject(), name), false);
}

// Besides the logo and start hint this opens the MoreGame display, which OnContinueClick hides
// again.
void InLevelPanel::ShowHomeState() {
    TolvikUtils::SetActive(mLogoLayerGo.Get(), true);
    TolvikUtils::SetActive(mHintLayerGo.Get(), true);
    TolvikUtils::SetActive(mHintStartGo.Get(), true);
    TolvikUtils::SetActive(mHintContinueGo.Get(), false);
    PlayPanel("InLevelPanel@HomeIn");
    isCurrentHomeShow = true;
    MoreGameLayer::ShowMoreGame();
}

// The counterpart of ShowHomeState for a level under way: the logo goes off and the continue hint
// replaces the start hint. Clearing isCurrentHomeShow makes the next close play "Out" instead of
// "HomeOut".
void InLevelPanel::ShowContinueState() {
    TolvikUtils::SetActive(mLogoLayerGo.Get(), false);
    TolvikUtils::SetActive(mHintLayerGo.Get(), true);
    TolvikUtils::SetActive(mHintStartGo.Get(), false);
    TolvikUtils::SetActive(mHintContinueGo.Get(), true);
    PlayPanel("InLevelPanel@In");
    isCurrentHomeShow = false;
}

void InLevelPanel::OnContinueClick() {
    if (!isShow) return;
    GameManager* gm = GameManager::Instance();
    GameApplication* app = GameApplication::Instance();
    // The hint layer carries the overlay's labels; it stays only as the how-to-play hint of the
    // very first level.
    bool howToPlay = isCurrentHomeShow && gm && gm->GetCurrentShowBigLevel() == 1 &&
                     gm->GetCurrentSubLevel() == 1;
    TolvikUtils::SetActive(mHintLayerGo.Get(), howToPlay);
    if (isCurrentHomeShow) {
        PlayPanel("InLevelPanel@HomeOut");
        if (app) app->EngineAnalyticsCustom("login");
    } else {
        PlayPanel("InLevelPanel@Out");
    }
    // From here further moves do nothing until ShowPauseUI sets isShow again.
    isShow = false;
    isCurrentHomeShow = false;
    MoreGameLayer::HideMoreGame();
    if (app) {
        app->TapticImpact(TapticImpactType::Light);
        app->ShowBanner(false);
    }
    SampleSound2D::PlayEffect("Button1");
    if (!gm) return;
    // Only sub level 1 starts the big level. Sub levels 2 and 3 skip the call, so the countdown is
    // neither restarted nor redrawn here. The time is drawn after BigLevelStart so that it shows
    // the value left by that call.
    if (gm->GetCurrentSubLevel() == 1) {
        gm->BigLevelStart();
        SetTimeText(gm->mCurrentLeftTime);
    }
    // Unlike the start above, the slow-time value is taken afresh on every sub level.
    gm->CurrentSlowTime = gm->GetCurrentSlowTime();
}

void InLevelPanel::ShowPauseUI() {
    // needShowHome asks for the home overlay once and is then cleared, so the next pause shows the
    // continue overlay. SuperOnAwake clears it too, so a request for this method must be made
    // after that. The home branch leaves the upgrade and map layers and the three named children
    // as they are.
    if (needShowHome) {
        ShowHomeState();
        needShowHome = false;
    } else {
        ShowContinueState();
        TolvikUtils::SetActive(mUpgradeLayerGo.Get(), false);
        TolvikUtils::SetActive(mMapLayerGo.Get(), false);
        for (const char* name : {"ranking", "cloth", "skill"}) HideChild(name);
    }
    isShow = true;
}

// Plays the closing animation only; isShow and the layers keep their state.
void InLevelPanel::HidePauseUI() {
    PlayPanel("InLevelPanel@Out");
}

void InLevelPanel::ShowTutorialUI() {
    TolvikUtils::SetActive(mHintLayerGo.Get(), false);
    for (const char* name : {"cloth", "ranking", "skill"}) HideChild(name);
}

void InLevelPanel::SetText(const std::string& text) {
    if (engine::Text* label = mTimeText.Get()) label->text = text;
}

void InLevelPanel::SetLevelInfo() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    int big = gm->GetCurrentShowBigLevel();
    int sub = gm->GetCurrentSubLevel();
    if (engine::Text* now = mNowLevelNumText.Get()) now->text = std::to_string(big);
    if (engine::Text* next = mNextLevelNumText.Get()) next->text = std::to_string(big + 1);
    // The first big level hides the upgrade and map layers.
    if (big == 1) {
        TolvikUtils::SetActive(mUpgradeLayerGo.Get(), false);
        TolvikUtils::SetActive(mMapLayerGo.Get(), false);
    }
    GameObject* levels = mLevelLayerGo.Get();
    // In sub level 2, dot 1 gets "fill", dot 2 gets "now" and dot 3 gets neither.
    for (int i = 1; i <= 3; ++i) {
        GameObject* dot = TolvikUtils::FindObjectByName(levels, std::to_string(i));
        TolvikUtils::SetActive(TolvikUtils::FindObjectByName(dot, "now"), i == sub);
        TolvikUtils::SetActive(TolvikUtils::FindObjectByName(dot, "fill"), i != sub && i < sub);
    }
    SkillManager* skills = SkillManager::Instance();
    // A skill waiting to be unlocked takes precedence over a diamond level, so one call switches
    // on at most one of the two boxes.
    if (skills && skills->GetNextCanUnlockSkill() != SkillType::None)
        TolvikUtils::SetActive(TolvikUtils::FindObjectByName(levels, "chestbox"), true);
    else if (gm->IsDiamondLevel())
        TolvikUtils::SetActive(TolvikUtils::FindObjectByName(levels, "diamondbox"), true);
}

// Negative time is drawn as 0. isHurryColor remembers the side of the limit last seen, so an
// animation starts only on a crossing; without it every call below the limit would restart the
// shake. Exactly kHurrySeconds already counts as hurry.
void InLevelPanel::SetTimeText(float leftTime) {
    float t = std::max(leftTime, 0.f);
    if (t <= kHurrySeconds && !isHurryColor) {
        isHurryColor = true;
        PlayTime("TimeTextRoot@ShakeIn");
    } else if (t > kHurrySeconds && isHurryColor) {
        isHurryColor = false;
        PlayTime("TimeTextRoot@Idle");
    }
    mTimeBars.Draw(t);
}

void InLevelPanel::HideTime() {
    PlayTime("TimeTextRoot@SpecialIn");
    mTimeBars.Hide();
    // The label is switched on after the bars are hidden, because it now carries the bonus text in
    // place of the time. If the string table has no row, the key "BonusLevel" is shown.
    if (engine::Text* label = mTimeText.Get()) label->gameObject()->SetActive(true);
    TolvikUtils::SetActive(TolvikUtils::FindObject(mTimeLayerGo.Get(), "TimeBall"), false);
    const StringTemplate* bonus = StringTemplate::Tem("BonusLevel");
    SetText(bonus ? bonus->text : "BonusLevel");
}

void InLevelPanel::Reborn() {
    // Idle is played directly because SetTimeText does so only when it leaves the hurry state. The
    // time read next is the one FailPanel::Reborn refills before it calls LevelReborn.
    PlayTime("TimeTextRoot@Idle");
    if (GameManager* gm = GameManager::Instance()) SetTimeText(gm->mCurrentLeftTime);
}

void InLevelPanel::OnPauseClick() {
    if (!TolvikUtils::CanClick("PauseClick", kPauseCooldown)) return;
    PauseLayer::ShowPauseLayer();
}

}  // namespace slingball
