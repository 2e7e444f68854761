/*
 * Runs the choice of one skill card from the first offer to the closing of the panel. Draw fetches
 * an offer from the skill manager into skillTypeList, and the cards, the re-roll button and the
 * choice all work from that list. Draw runs on awake, on the panel's animation events and, when
 * there is no animator, straight after a re-roll video. Choose sets mClosing, which nothing
 * resets, and from then on further choices, re-rolls and late video rewards are ignored.
 */
#include "skills/SkillSelectPanel.h"

#include <string>

#include "core/TolvikUtils.h"
#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/GameManager.h"
#include "platform/GameApplication.h"
#include "skills/SkillDisplay.h"
#include "skills/SkillHintLayer.h"
#include "skills/SkillManager.h"
#include "ui/AnimationEventCallback.h"
#include "ui/CustomButton.h"

namespace slingball {

static const engine::ComponentRegistration<SkillSelectPanel> kSkillSelectPanel(
    "SkillSelectPanel", [](auto& t) { t.template Base<EffectWidget>(); });

namespace {

std::string CardName(int index) {
    // The code counts cards from 0, the object names from 1: index 0 is "Skill1".
    return "Skill" + std::to_string(index + 1);
}

CustomButton* ButtonOn(engine::GameObject* go) {
    return go ? TolvikUtils::AddMissingComponent<CustomButton>(go) : nullptr;
}

}  // namespace

void SkillSelectPanel::SuperOnAwake() {
    engine::GameObject* root = gameObject();
    mAnimator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
    if (AnimationEventCallback* callback =
            TolvikUtils::AddMissingComponent<AnimationEventCallback>(root)) {
        animationEventCallback = engine::Ref<AnimationEventCallback>(callback);
        callback->onAnimationEventCallback.AddFor(*this, [this] { Draw(); });
    }
    mReGetBtn =
        engine::Ref<engine::GameObject>(TolvikUtils::FindObjectByNameInAllChildren(root, "Get"));
    if (CustomButton* button = ButtonOn(mReGetBtn.Get())) button->onClick = [this] { ReRoll(); };
    TolvikUtils::AutoSetLabel(root);
    for (int i = 0; i < kCardCount; ++i) {
        CustomButton* button =
            ButtonOn(TolvikUtils::FindObjectByNameInAllChildren(root, CardName(i)));
        if (!button) continue;
        // i is captured by value, so each card keeps its own index after the loop has ended.
        button->onClick = [this, i] { Choose(i); };
    }
    // Comes last because Draw also switches the re-roll button, which has to be found first.
    Draw();
}

void SkillSelectPanel::Draw() {
    SkillManager* skills = SkillManager::Instance();
    if (!skills) return;
    std::vector<SkillType> offer = skills->GetRandomSKill(skillTypeList);
    // The list is passed in as the exclusion, so on the first draw nothing is excluded. An empty
    // offer is taken over only if the list is empty as well; otherwise the old cards stay and can
    // still be chosen.
    if (offer.empty() && !skillTypeList.empty())
        engine::Log::Write("SkillSelectPanel: no other skill to offer, the cards stay");
    else
        skillTypeList = std::move(offer);
    ShowCards();
    UpdateReRollButton();
}

void SkillSelectPanel::ShowCards() {
    engine::GameObject* root = gameObject();
    for (int i = 0; i < kCardCount; ++i) {
        engine::GameObject* card = TolvikUtils::FindObjectByNameInAllChildren(root, CardName(i));
        // An offer of fewer than three skills hides the cards beyond it: with two skills "Skill3"
        // is switched off.
        bool shown = i < static_cast<int>(skillTypeList.size());
        TolvikUtils::SetActive(card, shown);
        if (!shown) continue;
        SkillType skill = skillTypeList[static_cast<size_t>(i)];
        SkillDisplay::ShowIcon(SkillDisplay::FindImage(card, "img"), skill);
        SkillDisplay::SetText(SkillDisplay::FindText(card, "name"), SkillDisplay::Name(skill));
        std::string descName = "skillDescText" + std::to_string(i + 1);
        // The description is searched from the panel's root and not from the card, so its name
        // needs the card's number, unlike "img" and "name".
        SkillDisplay::SetText(SkillDisplay::FindText(root, descName.c_str()),
                              SkillDisplay::Desc(skill));
    }
}

void SkillSelectPanel::UpdateReRollButton() {
    SkillManager* skills = SkillManager::Instance();
    // A trial request with the same exclusion as in Draw. Its result is dropped and only tells
    // whether a re-roll would find anything, so the player is not offered a video for nothing.
    bool canReRoll =
        skills && !skillTypeList.empty() && !skills->GetRandomSKill(skillTypeList).empty();
    TolvikUtils::SetActive(mReGetBtn.Get(), canReRoll && !mClosing);
}

void SkillSelectPanel::ReRoll() {
    GameManager* gm = GameManager::Instance();
    // The cooldown is asked last, so a press refused for another reason does not reach it.
    if (mClosing || !gm || !TolvikUtils::CanClick("ReRollSkill", kChooseCooldown)) return;
    // The reward can arrive after the panel has gone or a card has been chosen. The callback
    // therefore holds a Ref instead of this and checks both before it acts.
    engine::Ref<SkillSelectPanel> self(this);
    gm->WatchVideo(
        [self] {
            SkillSelectPanel* panel = self.Get();
            if (!panel || panel->mClosing) return;
            // The cards are not redrawn here when an animator exists: the events of the re-roll
            // animation call Draw.
            if (engine::Animator* animator = panel->mAnimator.Get())
                animator->Play(kReRollState, -1, 0);
            else
                panel->Draw();
        },
        kRerollVideo);
}

int SkillSelectPanel::StrongestCard() const {
    static constexpr SkillType kStrongestFirst[] = {
        SkillType::Missile,    SkillType::Bullet,    SkillType::Laser,
        SkillType::Aimlaser,   SkillType::ShockWave, SkillType::Boomerang,
        SkillType::ShadowBall, SkillType::DieBomb,   SkillType::AttackSword,
    };
    // The outer loop runs over the ranking, so strength decides and not the card's position. For
    // the cards Shield, Laser, Bullet the result is 2, since Bullet ranks before Laser. An empty
    // list gives 0, which Choose treats as no card.
    for (SkillType skill : kStrongestFirst)
        for (size_t i = 0; i < skillTypeList.size(); ++i)
            if (skillTypeList[i] == skill) return static_cast<int>(i);
    return 0;
}

void SkillSelectPanel::Choose(int index) {
    if (mClosing || !TolvikUtils::CanClick("ChooseSkill", kChooseCooldown)) return;
    // Set before the skill, the hint and the callback run, so a call that comes back here from one
    // of them returns at once.
    mClosing = true;
    TolvikUtils::SetActive(mReGetBtn.Get(), false);
    bool hasCard = index >= 0 && index < static_cast<int>(skillTypeList.size());
    // An index without a card still closes the panel and raises the callback, so whoever waits for
    // it can go on; the skill, hint and analytics are left out. The skill is copied because it is
    // used again after Close and the callback.
    SkillType skill = hasCard ? skillTypeList[static_cast<size_t>(index)] : SkillType::None;
    if (hasCard) {
        if (SkillManager* skills = SkillManager::Instance()) skills->AddSkill(skill, 1);
        SkillHintLayer::ShowSkillHint(skill);
    }
    Close();
    if (!OnCloseCallback.Empty()) OnCloseCallback.Invoke();
    if (hasCard)
        if (GameApplication* app = GameApplication::Instance())
            app->EngineAnalyticsCustom("chooseSkill", "skillName", SkillTypeName(skill));
}

void SkillSelectPanel::Close() {
    engine::Animator* animator = mAnimator.Get();
    if (animator && animator->HasState(kOutState))
        animator->Play(kOutState, -1, 0);
    else
        DirectDestroy();  // no out animation to end the panel
}

}  // namespace slingball
