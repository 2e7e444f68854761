/*
 * Turns a tap on a box into a spent key and a paid reward. OnElementClick takes the key through
 * GameManager, asks the panel for the next reward key and passes it to Open, which branches to
 * diamonds or a skin. A box learns its reward only at that moment, so the order of the taps
 * decides what it holds, not its place in the room. isOpen is set before the payout and is not
 * cleared here.
 */
#include "ui/chestroom/ChestElement.h"

#include "config/ItemSkillTemplate.h"
#include "core/SampleSound2D.h"
#include "core/TolvikUtils.h"
#include "engine/anim/Animator.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/assets/RequiredAssets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "ui/CoinLayerUI.h"
#include "ui/CustomButton.h"
#include "ui/ResultFlow.h"
#include "ui/ResultPanelParts.h"
#include "ui/chestroom/ChestRewards.h"
#include "ui/chestroom/ChestRoomPanel.h"
#include "ui/chestroom/ChestRoomParts.h"

namespace slingball {

namespace {

const engine::ComponentRegistration<ChestElement> kChestElement("ChestElement", [](auto& t) {
    t.Method("OnElementClick", &ChestElement::OnElementClick);
});

const engine::RequiredAsset<engine::PrefabAsset> kNeedsSkinEffect(ChestElement::kSkinEffect,
                                                                  "ChestElement");

}  // namespace

void ChestElement::Awake() {
    engine::GameObject* root = gameObject();
    mAnimator = root->GetComponent<engine::Animator>();
    mNameText = TolvikUtils::FindComponent<engine::Text>(root, "name");
    mCoinLayer = TolvikUtils::FindObject(root, "CoinLayer");
    chestRoomPanel = root->GetComponentInParent<ChestRoomPanel>();
    // Without a panel the box stays in the scene but ignores taps, because OnElementClick returns
    // on the empty reference.
    if (!chestRoomPanel)
        engine::Log::Error("ChestElement \"" + root->name() + "\": no ChestRoomPanel above it");
    if (auto* button = root->GetComponent<engine::Button>()) {
        mElementBtn = root;
        TolvikUtils::AddMissingComponent<CustomButton>(root);
        button->onClick.AddFor(*this, [this] { OnElementClick(); });
    }
}

void ChestElement::OnElementClick() {
    ChestRoomPanel* panel = chestRoomPanel.Get();
    // The panel can still be on screen while its out animation plays, so HasLeft keeps a late tap
    // from spending a key.
    if (isOpen || !panel || panel->HasLeft()) return;
    // The key has to be spent before OpenChest is called, because that call already removes an
    // entry from the visit's list.
    if (!GameManager::Instance()->UseChestKey()) {
        ChestRoomParts::Play(mAnimator.Get(), "ChestElement@Cant");
        return;
    }
    isOpen = true;
    ChestRoomParts::Play(mAnimator.Get(), "ChestElement@Open");
    DisableButton();
    Open(panel->OpenChest());
}

void ChestElement::Open(const std::string& rewardKey) {
    if (ChestRewards::IsDiamondReward(rewardKey))
        OpenDiamonds(rewardKey);
    else
        OpenSkin(rewardKey);
}

void ChestElement::OpenDiamonds(const std::string& rewardKey) {
    // "coin_15" pays 15 plus 0 to 9, so 15 to 24 diamonds. The sum is drawn once, so the number on
    // the box and the amount that flies agree.
    int amount = ChestRewards::DiamondAmount(rewardKey) + TolvikUtils::RandomInt(0, kExtraDiamonds);
    SetResultText(gameObject(), "CoinLayer/num", std::to_string(amount));
    if (!coinUI) coinUI = CoinLayerUI::GetCoinUI();
    if (CoinLayerUI* bar = coinUI.Get())
        bar->DiamondFly(gameObject(), amount, false);
    else
        ResultFlow::DiamondFly(gameObject(), amount);
    TolvikUtils::SetActive(mCoinLayer.Get(), true);
    SampleSound2D::PlayEffect("chest");
}

void ChestElement::OpenSkin(const std::string& rewardKey) {
    const ItemSkillTemplate* row = ItemSkillTemplate::Tem(rewardKey);
    if (!row) {
        engine::Log::Error("ChestElement: the reward \"" + rewardKey +
                           "\" is no item of ItemSkillTemplate; nothing is given");
        return;
    }
    ChestRoomParts::ShowSkinPicture(gameObject(), *row);
    if (engine::Text* name = mNameText.Get()) name->text = ChestRoomParts::SkinName(*row);
    GameManager& gm = *GameManager::Instance();
    // Any type other than "ball" is worn as a trail, the same split that ShowSkinPicture makes for
    // the picture.
    if (row->itemType == "ball")
        gm.SetCurrentBallNo(row->itemNo);
    else
        gm.SetCurrentTrailNo(row->itemNo);
    // Winning a skin restarts the count towards the guarantee. The next visit's panel subtracts
    // the used keys from the keys needed, so old keys must not count again.
    gm.ClearUsedKeyNum();
    gm.UnlockItemSkill(rewardKey);
    SampleSound2D::PlayEffect("buy");
    TolvikUtils::InstantiateTemplate(kSkinEffect, transform()->position(), engine::Quaternion(),
                                     transform());
}

void ChestElement::DisableButton() {
    // The reference is filled only when Awake found a Button, so a box without one has nothing to
    // disable.
    engine::GameObject* go = mElementBtn.Get();
    if (!go) return;
    if (auto* custom = go->GetComponent<CustomButton>()) custom->SetEnabled(false);
    if (auto* button = go->GetComponent<engine::Button>()) button->interactable = false;
}

}  // namespace slingball
