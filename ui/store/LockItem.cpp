/*
 * Runs one ball entry of the wardrobe, from its table row to the press that wears, buys or earns
 * it. Load binds the row and the controls; DoRefresh then works out lockState and shows the
 * matching control, and OnClick acts on that same lockState, so picture and action agree. Each
 * path that wears or wins the ball writes to GameManager first and then asks the panel for a
 * refresh, and the entry redraws when the panel raises OnUIRefresh. Coins and finished videos both
 * end in Won once the ball is unlocked.
 */
#include "ui/store/LockItem.h"

#include <cstdio>

#include "config/FieldParse.h"
#include "config/ItemTemplate.h"
#include "config/StringTemplate.h"
#include "core/SampleSound2D.h"
#include "core/TolvikUtils.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "platform/GameApplication.h"
#include "ui/FlyTipPanel.h"
#include "ui/store/ChangeClothPanel.h"
#include "ui/store/ItemElement.h"

namespace slingball {

static const engine::ComponentRegistration<LockItem> kLockItem("LockItem", [](auto& t) {
    t.Method("OnClick", &LockItem::OnClick);
    t.Method("DoRefresh", &LockItem::DoRefresh);
});

namespace {

// A key without a row in the string table is shown as it stands, so the player still gets a tip.
void Tip(std::string_view key) {
    const StringTemplate* row = StringTemplate::Tem(key);
    FlyTipPanel::Show(row ? row->text : std::string(key));
}

// Accepts a null object, and does nothing when the animator or the state is missing.
void Play(engine::GameObject* go, const char* state) {
    engine::Animator* animator = go ? go->GetComponent<engine::Animator>() : nullptr;
    if (animator && animator->HasState(state)) animator->Play(state, -1, 0);
}

}  // namespace

// Must run before the rest of Load, which puts the picture on itemGo and shows the controls found
// here.
void LockItem::FindParts() {
    engine::GameObject* root = gameObject();
    clothUI = root->GetComponentInParent<ChangeClothPanel>();
    elementBtn = root->GetComponent<engine::Button>();
    coinButton = TolvikUtils::FindObject(root, "priceboard");
    selectButton = TolvikUtils::FindObject(root, "useboard");
    getFreeButton = TolvikUtils::FindObject(root, "getfreeboard");
    usingGo = TolvikUtils::FindObject(root, "usingboard");
    newIconGo = TolvikUtils::FindObject(root, "new");
    itemGo = TolvikUtils::FindObject(root, "item");
    if (engine::Button* button = elementBtn.Get())
        button->onClick.AddFor(*this, [this] { OnClick(); });
    // The entry and its three controls share one handler. OnClick decides by lockState and not by
    // which of them was pressed, so a press on the price and a press beside it do the same.
    for (engine::GameObject* control : {coinButton.Get(), selectButton.Get(), getFreeButton.Get()})
        if (auto* button = control ? control->GetComponent<engine::Button>() : nullptr)
            button->onClick.AddFor(*this, [this] { OnClick(); });
    if (ChangeClothPanel* panel = clothUI.Get())
        panel->OnUIRefresh.AddFor(*this, [this] { DoRefresh(); });
}

void LockItem::Load(const std::string& key) {
    FindParts();
    itemKey = key;
    itemTemplate = ItemTemplate::Tem(key);
    if (!itemTemplate) {
        engine::Log::Error("LockItem: ItemTemplate has no row \"" + key + "\"");
        return;
    }
    // The number after the colon picks both the picture and the ball to wear: "ball:3" has its
    // colon at 4, gives itemNo 3, then "03", and loads "Entities/Textures/ball/ball_03". A key
    // without a colon counts as ball 0.
    size_t colon = key.find(':');
    itemNo = colon == std::string::npos ? 0 : FieldParse::Int(key.substr(colon + 1));
    // Sixteen characters hold any 32-bit int with its sign and terminator; two digits are the
    // minimum width, so 112 would be written in full.
    char number[16];
    std::snprintf(number, sizeof number, "%02d", itemNo);
    if (auto* picture = itemGo ? itemGo->GetComponent<engine::Image>() : nullptr)
        if (auto sprite =
                engine::Resources::Load<engine::Sprite>(kPictureFolder + std::string(number))) {
            // The sprite has to be set before SetNativeSize, which takes the size from it. When no
            // sprite loads, the prefab's picture and size stay.
            picture->sprite = std::move(sprite);
            picture->SetNativeSize();
        }
    GameManager* gm = GameManager::Instance();
    // A ball that the table gives away from the start is written to GameManager the first time it
    // is loaded, so the stored state agrees with the table. Later loads find it unlocked and write
    // nothing.
    if (gm && itemTemplate->LockType == static_cast<int>(LockType::Unlock) &&
        gm->GetItemLockState(key) != LockType::Unlock)
        gm->UnlockItem(key);
    DoRefresh();
}

// The count lives under its own key per ball, "GetFree:ball:3" for ball 3, and is 0 until a first
// video has been finished.
int LockItem::VideosWatched() const {
    return engine::PlayerPrefs::GetInt(kGetFreeKey + itemKey, 0);
}

// Recomputes lockState from the stored data at every call instead of trusting the last value, so
// it is right to call it after any purchase, video or choice.
void LockItem::DoRefresh() {
    GameManager* gm = GameManager::Instance();
    if (!itemTemplate || !gm) return;
    LockType stored = gm->GetItemLockState(itemKey);
    // A stored unlock wins over the table; any other stored state is ignored and the table's kind
    // decides. A ball with table kind GetFree thus shows its video count until it is unlocked, and
    // the choose or worn control afterwards.
    lockState = stored == LockType::Unlock ? stored : static_cast<LockType>(itemTemplate->LockType);
    // All four controls go off first, so at most one is on afterwards. A lock kind without a case
    // below leaves none, and OnClick has no action for it either.
    for (engine::GameObject* control :
         {coinButton.Get(), selectButton.Get(), getFreeButton.Get(), usingGo.Get()})
        TolvikUtils::SetActive(control, false);
    // The idle state is played first so that a ball no longer worn leaves "BallElement@Using"; the
    // worn one is put back into it below.
    Play(gameObject(), "BallElement@Idle");
    switch (lockState) {
        case LockType::CoinLock:
            TolvikUtils::SetActive(coinButton.Get(), true);
            if (auto* price = TolvikUtils::FindComponent<engine::Text>(coinButton.Get(), "price"))
                price->text = std::to_string(itemTemplate->coin);
            break;
        case LockType::Unlock:
            if (gm->GetCurrentBallNo() == itemNo) {
                TolvikUtils::SetActive(usingGo.Get(), true);
                Play(gameObject(), "BallElement@Using");
            } else {
                TolvikUtils::SetActive(selectButton.Get(), true);
            }
            break;
        case LockType::GetFree:
            TolvikUtils::SetActive(getFreeButton.Get(), true);
            if (auto* count =
                    TolvikUtils::FindComponent<engine::Text>(getFreeButton.Get(), "count"))
                count->text =
                    std::to_string(VideosWatched()) + "/" + std::to_string(itemTemplate->getfree);
            break;
        default:
            break;
    }
}

// lockState starts as Unlock, so without the check for a row a press on an entry that failed to
// load would try to wear ball 0.
void LockItem::OnClick() {
    if (!itemTemplate) return;
    switch (lockState) {
        case LockType::Unlock:
            Select();
            break;
        case LockType::CoinLock:
            CoinUnlock();
            break;
        case LockType::GetFree:
            WatchVideo();
            break;
        default:
            break;
    }
}

// The number must be stored before the panel refreshes, because DoRefresh compares it with itemNo
// to find the worn ball.
void LockItem::Select() {
    SampleSound2D::PlayEffect("Button1");
    if (GameManager* gm = GameManager::Instance()) gm->SetCurrentBallNo(itemNo);
    if (ChangeClothPanel* panel = clothUI.Get()) panel->RefreshUI();
}

// A balance equal to the price is enough: 500 coins buy a ball that costs 500, 499 only bring the
// tip. Nothing is spent or unlocked on that early return. OnClick has already checked
// itemTemplate.
void LockItem::CoinUnlock() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    int price = itemTemplate->coin;
    if (gm->GetCurrentCoin() < price) {
        SampleSound2D::PlayEffect("Button1");
        Tip("tip:nocoin");
        return;
    }
    gm->UseCoin(price);
    gm->UnlockItem(itemKey);
    Report("usecoin", {{"coinnum", price}, {"unlockitem", itemKey}});
    Won();
}

// Shared end of both ways to win. The unlock must already be stored, since Select wears the ball
// and the refresh it asks for reads the lock state again.
void LockItem::Won() {
    Select();
    TolvikUtils::InstantiateTemplate(ItemElement::kParticle, transform()->position(),
                                     engine::Quaternion(), transform());
    SampleSound2D::PlayEffect("Buy");
}

void LockItem::WatchVideo() {
    SampleSound2D::PlayEffect("Button1");
    GameApplication* app = GameApplication::Instance();
    std::string type = "unlock:" + itemKey;
    if (!app || !app->IsIncentivizedAdAvailable()) {
        Report("rewardedVideo", {{"type", type}, {"action", "fail"}, {"reason", "notready"}});
        Tip("tips:noad");
        return;
    }
    // The entry may be destroyed while the ad plays, so the callback holds a Ref and tests it
    // instead of keeping a bare `this`.
    app->ShowIncentivizedAd([self = engine::Ref<LockItem>(this)](bool finished) {
        if (LockItem* item = self.Get()) item->OnVideoEnd(finished);
    });
}

// A video that was broken off is reported and does not count. A finished one is saved before the
// unlock is tested, so progress is kept even when more videos are needed.
void LockItem::OnVideoEnd(bool finished) {
    std::string type = "unlock:" + itemKey;
    if (!finished) {
        Report("rewardedVideo", {{"type", type}, {"action", "fail"}, {"reason", "cancel"}});
        return;
    }
    Report("rewardedVideo", {{"type", type}, {"action", "ok"}});
    int watched = VideosWatched() + 1;
    engine::PlayerPrefs::SetInt(kGetFreeKey + itemKey, watched);
    GameManager* gm = GameManager::Instance();
    if (gm) gm->AddGetFreeSumCount();
    // With getfree 3 and two videos saved, this one makes watched 3 and unlocks the ball. The test
    // is >=, so a count already above the need, say after the table's number was lowered, unlocks
    // as well.
    if (gm && watched >= itemTemplate->getfree) {
        gm->UnlockItem(itemKey);
        Report("getfreeunlock", {{"unlockitem", itemKey}});
        Won();
    }
    // Needed when the ball is still locked: Won is not called then, and the new count would
    // otherwise not be asked to show.
    if (ChangeClothPanel* panel = clothUI.Get()) panel->RefreshUI();
}

void LockItem::Report(const std::string& event, const engine::AnalyticsParams& params) const {
    if (GameApplication* app = GameApplication::Instance())
        app->EngineAnalyticsCustom(event, params);
}

}  // namespace slingball
