#pragma once

#include <string>
#include <vector>

#include "core/EventDelegates.h"
#include "engine/core/Object.h"
#include "ui/EffectWidget.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace slingball {

class ItemSkillTemplate;

// The chest room ("UI/Prefabs/ChestRoom/ChestRoomPanel" under "Canvas", opened by the success
// panel with three keys held): nine closed boxes ("ChestElement"), the visit's three keys
// ("KeyLayer/key1".."key3"), the best reward on "BestRewardLayerboard" (the next chest-only skin
// as its "Ball" or "Trail" picture, or "CoinLayer" with 100 diamonds once every chest skin is
// owned) and, in "btnLayer", the ways out: "BtnNo" and "BtnWatchGet" (three more keys for a
// video) once the keys are spent, "BtnClose" once every box is open.
//
// Boxes do not own their rewards: the n-th box opened gets the n-th entry of itemList, whose
// best reward sits where the guarantee needs it (see ChestRewards). Keys used on the chest count
// across visits until a chest skin is won.
class ChestRoomPanel : public EffectWidget {
public:
    static constexpr const char* kTemplate = "UI/Prefabs/ChestRoom/ChestRoomPanel";
    static constexpr int BEST_REWARD_COIN = 100;
    static constexpr const char* kKeyVideo = "AddChestKey";
    static constexpr float kStateCheckDelay = 1.0f;
    static constexpr float kLeaveCooldown = 2.0f;

    int leftBox = 9;
    int leftKeyNumber = 3;
    int needKeyNum = 3;
    bool isBestRewardAllFinish = false;
    std::string mBestRewardItemKey;
    const ItemSkillTemplate* itemTem = nullptr;
    std::string level1_coin_num = "coin_5";
    std::string level2_coin_num = "coin_15";
    std::string level3_coin_num = "coin_10";
    std::string best_coin_num = "coin_100";
    std::vector<std::string> itemList;
    int totalUseKeyCount = 0;
    // Raised once, when the player leaves.
    ED_Void OnChestPanelClose;

    engine::Ref<engine::Animator> mPanelAnimator;
    engine::Ref<engine::GameObject> mBtnLayerGo;
    engine::Ref<engine::Animator> mBtnLayerAnimator;
    engine::Ref<engine::GameObject> mBtnWatchGet;
    engine::Ref<engine::GameObject> mBtnNo;
    engine::Ref<engine::GameObject> mBtnClose;
    engine::Ref<engine::GameObject> mBestRewardLayerGo;
    engine::Ref<engine::GameObject> mKeyLayerGo;
    engine::Ref<engine::GameObject> mHintGo;

    // Finds the parts, wires the buttons, fills the labels, reports "InChestRoom".
    void SuperOnAwake() override;
    // Chooses the best reward and lays out the visit's box list.
    void SuperOnStart() override;

    // The reward of the next box opened (a box calls it once it has spent a key): uses up one of
    // the visit's keys and boxes, reports "OpenChest", and checks a second later which way out
    // to offer.
    std::string OpenChest();
    // The state check: which of the ways out the button layer shows (see the class comment).
    void CheckState();
    // "BtnWatchGet": three more keys for a watched "AddChestKey" video.
    void OnWatchGetClick();
    // "BtnNo" / "BtnClose": reports "CloseChest" and raises OnChestPanelClose, once.
    void OnLeaveClick();

    bool HasLeft() const { return mLeft; }

private:
    void FindParts();
    void WireButtons();
    void ShowBestReward();
    void GrantVideoKeys();
    void PlayKeys(const char* state, int first, int last);

    bool mLeft = false;
};

}  // namespace slingball
