/*
 * Draws one entry of the store and carries a press on it to GameManager. LoadByItemKey binds the
 * element to a table row and makes the first full draw; from then on GameManager's OnItemChange
 * leads to Refresh(false), which compares the worn number and the lock state with the cached
 * isSelected and isUnlock and redraws only what differs. UnlockItem sets isUnlock before the box
 * has finished opening, so the refreshes that follow leave the animation alone and OnBoxOpenFinish
 * makes the final switch. Until a row is bound, refreshes, presses and unlocks return at once.
 */
#include "ui/store/ItemElement.h"

#include <memory>
#include <string>

#include "config/ItemSkillTemplate.h"
#include "core/SampleSound2D.h"
#include "core/TolvikUtils.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "platform/GameApplication.h"
#include "skills/SkillDisplay.h"
#include "skills/SkillManager.h"
#include "ui/AnimationEventCallback.h"
#include "ui/store/StoreItems.h"

namespace slingball {

// The names are plain strings, so renaming a method in C++ does not change the name it is
// registered under.
static const engine::ComponentRegistration<ItemElement> kItemElement("ItemElement", [](auto& t) {
    t.Method("OnItemElementClick", &ItemElement::OnItemElementClick);
    t.Method("OnBoxOpenFinish", &ItemElement::OnBoxOpenFinish);
});

namespace {
// Key() returns a reference, so the answer for an element without a row needs an object that
// outlives the call.
const std::string kNoKey;
}  // namespace

// FindParts has to run first: the button that gets the press handler is one of the parts it finds.
void ItemElement::Awake() {
    FindParts();
    if (engine::Button* button = mNormalBtn.Get())
        button->onClick.AddFor(*this, [this] { OnItemElementClick(); });
    if (auto* callback = TolvikUtils::AddMissingComponent<AnimationEventCallback>(gameObject()))
        callback->onAnimationEventCallback.AddFor(*this, [this] { OnBoxOpenFinish(); });
    // The refresh may arrive before LoadByItemKey has bound a row; Refresh then returns without
    // drawing.
    if (GameManager* gm = GameManager::Instance())
        gm->OnItemChange.AddFor(*this, [this] { Refresh(false); });
    TolvikUtils::AutoSetLabel(gameObject());
}

void ItemElement::FindParts() {
    engine::GameObject* root = gameObject();
    mSelectedGo = TolvikUtils::FindObject(root, "Selected");
    mRollingGo = TolvikUtils::FindObject(root, "Rolling");
    mBoxGo = TolvikUtils::FindObject(root, "Box");
    mNameText = TolvikUtils::FindComponent<engine::Text>(root, "name");
    SkillGo = TolvikUtils::FindObject(root, "SkillGo");
    SkillX2Go = TolvikUtils::FindObject(root, "SkillX2Go");
    SkillIcon1Image = TolvikUtils::FindComponent<engine::Image>(root, "SkillIcon1");
    SkillIcon2Image = TolvikUtils::FindComponent<engine::Image>(root, "SkillIcon2");
    mNormalBtn = root->GetComponent<engine::Button>();
    mBoxAnimator = root->GetComponent<engine::Animator>();
}

const std::string& ItemElement::Key() const {
    return itemTem ? itemTem->key : kNoKey;
}

// Binds the row in a fixed order: type, picture object, skill count, then the full draw, which
// reads all three. With an unknown key itemTem becomes null, so later presses and refreshes do
// nothing.
void ItemElement::LoadByItemKey(std::string_view key) {
    itemTem = ItemSkillTemplate::Tem(key);
    if (!itemTem) {
        engine::Log::Error("ItemElement: ItemSkillTemplate has no row \"" + std::string(key) +
                           "\"");
        return;
    }
    itemType = StoreItems::TypeOf(*itemTem);
    engine::GameObject* root = gameObject();
    bool ball = itemType == ItemType::Ball;
    // The prefab holds both picture objects. The one of the other type is switched off here for
    // good, and itemGo keeps the one that the lock state shows or hides. A row that is not a ball,
    // even one of type None, uses "Trail".
    TolvikUtils::SetActive(TolvikUtils::FindObject(root, ball ? "Trail" : "Ball"), false);
    itemGo = TolvikUtils::FindObject(root, ball ? "Ball" : "Trail");
    if (auto* picture = itemGo ? itemGo->GetComponent<engine::Image>() : nullptr) {
        std::string path = std::string(kPictureFolder) + itemTem->key;
        if (auto sprite = engine::Resources::Load<engine::Sprite>(path))
            picture->sprite = std::move(sprite);
    }
    std::vector<SkillType> skills = StoreItems::SkillsOf(*itemTem);
    // There are two icons, so a row with three skills counts as 2 and the third is not shown. The
    // cap also keeps the reads of skills[0] and skills[1] within the list.
    skillCount = static_cast<int>(std::min<size_t>(skills.size(), 2));
    if (skillCount > 0) SkillDisplay::ShowIcon(SkillIcon1Image.Get(), skills[0]);
    if (skillCount > 1) SkillDisplay::ShowIcon(SkillIcon2Image.Get(), skills[1]);
    Refresh(true);
}

// Selection and lock state are handled apart. With isInit both are drawn whatever the cached flags
// say, because their defaults (false) need not match what the prefab shows; otherwise each is
// drawn only on a change.
void ItemElement::Refresh(bool isInit) {
    if (!itemTem) return;
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // Any refresh ends the highlight, even one that finds nothing else to change.
    TolvikUtils::SetActive(mRollingGo.Get(), false);
    bool selected = gm->GetCurrentItemNo(itemType) == itemTem->itemNo;
    if (isInit || selected != isSelected) TolvikUtils::SetActive(mSelectedGo.Get(), selected);
    isSelected = selected;
    bool unlocked = gm->IsItemSkillUnlock(itemTem->key);
    // The comparison must come before isUnlock is overwritten. During UnlockItem the flag is
    // already true, so a refresh caused by wearing the item finds no change and returns below
    // instead of cutting the box's opening short with "ItemElement@OpenIdle".
    bool changed = unlocked != isUnlock;
    isUnlock = unlocked;
    if (!isInit && !changed) return;
    if (unlocked) {
        Play("ItemElement@OpenIdle");
        ShowUnlocked();
    } else {
        Play("ItemElement@Idle");
        ShowLocked();
    }
}

void ItemElement::ShowLocked() {
    TolvikUtils::SetActive(mBoxGo.Get(), true);
    TolvikUtils::SetActive(itemGo.Get(), false);
    if (engine::Text* name = mNameText.Get()) name->text = kLockedName;
    // The press handler also checks isUnlock, so a press that gets past the button still cannot
    // wear a locked item.
    if (engine::Button* button = mNormalBtn.Get()) button->interactable = false;
    // The box tells how many skills it holds, not which.
    TolvikUtils::SetActive(SkillGo.Get(), skillCount > 0);
    TolvikUtils::SetActive(SkillX2Go.Get(), skillCount > 1);
    ShowSkills(false);
}

// Reads itemTem without a check: Refresh and OnBoxOpenFinish test it before they call. The skill
// markers go off because the icons now tell the same and more.
void ItemElement::ShowUnlocked() {
    TolvikUtils::SetActive(mBoxGo.Get(), false);
    TolvikUtils::SetActive(itemGo.Get(), true);
    if (engine::Text* name = mNameText.Get()) name->text = StoreItems::DisplayName(*itemTem);
    if (engine::Button* button = mNormalBtn.Get()) button->interactable = true;
    TolvikUtils::SetActive(SkillGo.Get(), false);
    TolvikUtils::SetActive(SkillX2Go.Get(), false);
    ShowSkills(true);
}

// Each icon needs both the flag and its own skill. With skillCount 1 and iconsShown true, the
// first icon shows and the second stays hidden; with iconsShown false both are hidden.
void ItemElement::ShowSkills(bool iconsShown) {
    auto show = [](engine::Image* icon, bool on) {
        if (icon) TolvikUtils::SetActive(icon->gameObject(), on);
    };
    show(SkillIcon1Image.Get(), iconsShown && skillCount > 0);
    show(SkillIcon2Image.Get(), iconsShown && skillCount > 1);
}

// A missing animator or state leaves the element as it is, so the objects set by ShowLocked and
// ShowUnlocked carry the look without any animation.
void ItemElement::Play(const char* state) {
    engine::Animator* animator = mBoxAnimator.Get();
    if (animator && animator->HasState(state)) animator->Play(state, -1, 0);
}

void ItemElement::Rolling(bool on) {
    TolvikUtils::SetActive(mRollingGo.Get(), on);
    if (on) SampleSound2D::PlayEffect("rolling");
}

// The win is stored in GameManager before anything is shown. isUnlock must be true before both
// OnBoxOpenFinish and OnItemElementClick, since each of them ignores a locked element.
void ItemElement::UnlockItem() {
    if (!itemTem) return;
    Rolling(false);
    if (GameManager* gm = GameManager::Instance()) gm->UnlockItemSkill(itemTem->key);
    isUnlock = true;
    TolvikUtils::InstantiateTemplate(kParticle, transform()->position(), engine::Quaternion(),
                                     transform());
    engine::Animator* animator = mBoxAnimator.Get();
    if (animator && animator->HasState("ItemElement@Open"))
        animator->Play("ItemElement@Open", -1, 0);
    else
        OnBoxOpenFinish();  // no opening to wait for
    SampleSound2D::PlayEffect("buy");
    // Goes through the press handler so that a won item is worn by the same path as a chosen one,
    // click sound and tap feedback included.
    OnItemElementClick();
}

void ItemElement::OnBoxOpenFinish() {
    if (itemTem && isUnlock) ShowUnlocked();
}

// The mark is switched on at once, without waiting for the refresh. When the item is already the
// worn one, the press still gives its sound and feedback but changes nothing in GameManager.
void ItemElement::OnItemElementClick() {
    if (!itemTem || !isUnlock) return;
    if (GameApplication* app = GameApplication::Instance())
        app->TapticImpact(TapticImpactType::Light);
    SampleSound2D::PlayEffect("general_click");
    TolvikUtils::SetActive(mSelectedGo.Get(), true);
    GameManager* gm = GameManager::Instance();
    if (!gm || gm->GetCurrentItemNo(itemType) == itemTem->itemNo) return;
    // Setting the number raises OnItemChange once; a second raise would redo every refresh.
    gm->SetCurrentItemNo(itemType, itemTem->itemNo);
}

}  // namespace slingball
