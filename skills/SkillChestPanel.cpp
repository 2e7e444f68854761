/*
 * Runs the chest panel as a one-way sequence guarded by mUnlocked, mClosing and mClosed. Before
 * the unlock the player can leave through Discard or ask for the video through Get; the reward
 * calls Unlock, after which Use is the way out. Both exits set mClosing and play an out animation,
 * whose event reaches OnAnimationEvent and destroys the panel. When that animation does not exist,
 * PlayState takes the closing step itself.
 */
#include "skills/SkillChestPanel.h"

#include <string>
#include <string_view>

#include "core/TolvikUtils.h"
#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "platform/GameApplication.h"
#include "skills/SkillDisplay.h"
#include "skills/SkillHintLayer.h"
#include "skills/SkillManager.h"
#include "ui/AnimationEventCallback.h"
#include "ui/CustomButton.h"

namespace slingball {

static const engine::ComponentRegistration<SkillChestPanel> kSkillChestPanel(
    "SkillChestPanel", [](auto& t) { t.template Base<EffectWidget>(); });

namespace {

void Report(const std::string& name, const engine::AnalyticsParams& params = {}) {
    if (GameApplication* app = GameApplication::Instance())
        app->EngineAnalyticsCustom(name, params);
}

}  // namespace

void SkillChestPanel::SuperOnAwake() {
    engine::GameObject* root = gameObject();
    TolvikUtils::AutoSetLabel(root);
    mAnimator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
    if (AnimationEventCallback* callback =
            TolvikUtils::AddMissingComponent<AnimationEventCallback>(root)) {
        animationEvenCallback = engine::Ref<AnimationEventCallback>(callback);
        callback->onAnimationEventCallback.AddFor(*this, [this] { OnAnimationEvent(); });
    }
    // Finds a child by name, stores it and sends its click to the given method, adding a
    // CustomButton when there is none. A child that is not found leaves its field empty, which is
    // why later uses go through null checks.
    auto bind = [&](engine::Ref<engine::GameObject>& field, const char* name,
                    void (SkillChestPanel::*handler)()) {
        field =
            engine::Ref<engine::GameObject>(TolvikUtils::FindObjectByNameInAllChildren(root, name));
        if (engine::GameObject* go = field.Get())
            TolvikUtils::AddMissingComponent<CustomButton>(go)->onClick = [this, handler] {
                (this->*handler)();
            };
    };
    bind(mDiscardBtn, "Discard", &SkillChestPanel::Discard);
    bind(mGetBtn, "Get", &SkillChestPanel::Get);
    // The chest is a second button for Get, so both share its "Get" cooldown.
    bind(mBoxBtn, "Box", &SkillChestPanel::Get);
    bind(mUseBtn, "USE", &SkillChestPanel::Use);
    skillImage = engine::Ref<engine::Image>(SkillDisplay::FindImage(root, "SkillImage"));
    skillDescText = engine::Ref<engine::Text>(SkillDisplay::FindText(root, "SkillDes"));

    // The skill is chosen once, here; unlocking, using and reporting all refer to this value.
    if (SkillManager* skills = SkillManager::Instance())
        skillType = skills->GetNextCanUnlockSkill();
    if (skillType == SkillType::None) {
        // Opened without a skill to unlock: only the way out is left.
        TolvikUtils::SetActive(mGetBtn.Get(), false);
        SetButtonEnabled(mBoxBtn.Get(), false);
    } else {
        SkillDisplay::ShowIcon(skillImage.Get(), skillType);
        SkillDisplay::SetText(skillDescText.Get(), SkillDisplay::Desc(skillType));
    }
    Report("SkillChestGet");
}

engine::AnalyticsParams SkillChestPanel::SkillParams() const {
    GameManager* gm = GameManager::Instance();
    return {{"unlockedSkill", SkillTypeName(skillType)},
            {"unlockSkillLevel", gm ? gm->GetCurrentShowBigLevel() : 0}};
}

void SkillChestPanel::Discard() {
    // CanClick comes last, so it is consulted only when the panel's state allows the click at all.
    if (mClosing || mUnlocked || !TolvikUtils::CanClick("Discard", kCooldown)) return;
    // Must be set before PlayState, which may call OnAnimationEvent directly, and that returns
    // early unless the panel is closing.
    mClosing = true;
    PlayState(kOutState);
    SetButtonEnabled(mBoxBtn.Get(), false);
    TolvikUtils::SetActive(mDiscardBtn.Get(), false);
    Report("discardSkill", SkillParams());
}

void SkillChestPanel::Get() {
    GameManager* gm = GameManager::Instance();
    if (mClosing || mUnlocked || skillType == SkillType::None || !gm ||
        !TolvikUtils::CanClick("Get", kCooldown))
        return;
    // The panel may be destroyed before the reward arrives; the Ref then yields null and nothing
    // is unlocked.
    engine::Ref<SkillChestPanel> self(this);
    gm->WatchVideo(
        [self] {
            if (SkillChestPanel* panel = self.Get()) panel->Unlock();
        },
        kUnlockVideo, SkillParams());
}

void SkillChestPanel::Unlock() {
    // Checked again because the state can change between the request and the reward. A repeated
    // reward does not unlock or report a second time.
    if (mClosing || mUnlocked) return;
    mUnlocked = true;
    TolvikUtils::SetActive(mGetBtn.Get(), false);
    SetButtonEnabled(mBoxBtn.Get(), false);
    SetButtonEnabled(mDiscardBtn.Get(), false);
    TolvikUtils::SetActive(mDiscardBtn.Get(), false);
    PlayState(kOpenState);
    if (SkillManager* skills = SkillManager::Instance())
        skills->UnlockSkill(SkillTypeName(skillType));
    Report("SkillChestOpen", SkillParams());
}

void SkillChestPanel::Use() {
    if (mClosing || !mUnlocked || !TolvikUtils::CanClick("Use", kUseCooldown)) return;
    // Blocks further clicks, so the level is added once per panel.
    mClosing = true;
    if (SkillManager* skills = SkillManager::Instance()) skills->AddSkill(skillType, 1);
    SkillHintLayer::ShowSkillHint(skillType);
    PlayState(kOpenOutState);
}

void SkillChestPanel::OnAnimationEvent() {
    // Only the out animations raise the event; the panel closes once.
    if (!mClosing || mClosed) return;
    mClosed = true;
    // Listeners are called before the destruction, while the panel still exists.
    if (!OnEventClose.Empty()) OnEventClose.Invoke();
    DirectDestroy();
}

// A missing open state is passed over without closing, because the panel must stay for Use. The
// string_view makes the comparison one of text, not of pointers.
void SkillChestPanel::PlayState(const char* state) {
    engine::Animator* animator = mAnimator.Get();
    if (animator && animator->HasState(state)) {
        animator->Play(state, -1, 0);
        return;
    }
    // Without the clip nothing would raise the closing event: close at once.
    if (std::string_view(state) != kOpenState) OnAnimationEvent();
}

// A button object may carry a CustomButton, a Selectable or both, so each one found is switched.
void SkillChestPanel::SetButtonEnabled(engine::GameObject* button, bool enabled) {
    if (!button) return;
    if (CustomButton* custom = button->GetComponent<CustomButton>()) custom->SetEnabled(enabled);
    if (engine::Selectable* selectable = button->GetComponent<engine::Selectable>())
        selectable->interactable = enabled;
}

}  // namespace slingball
