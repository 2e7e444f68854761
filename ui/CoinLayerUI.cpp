/*
 * Shows coin and diamond numbers that are kept apart from the wallet in GameManager, so that they
 * can climb while pieces land. Waking up finds the texts and icons, loads both numbers and
 * subscribes to the wallet's events. A flight credits the wallet first, then builds one tween
 * sequence for each pooled piece; each landing adds its share to the number on show, and a delayed
 * call reads the wallet again at the end. The callbacks hold Ref handles, because the bar or a
 * piece may be gone by the time they run.
 */
#include "ui/CoinLayerUI.h"

#include <algorithm>
#include <string>

#include "core/PoolManager.h"
#include "core/TolvikUtils.h"
#include "engine/anim/Animator.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/assets/RequiredAssets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/RandomSource.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"

namespace slingball {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

const engine::ComponentRegistration<CoinLayerUI> kCoinLayerUI("CoinLayerUI", [](auto& t) {
    t.template Base<EffectWidget>();
    t.Method("AddCoinAni", &CoinLayerUI::AddCoinAni);
    t.Method("AddDiamondAni", &CoinLayerUI::AddDiamondAni);
    t.Method("RefreshCoinNum", &CoinLayerUI::RefreshCoinNum);
    t.Method("RefreshDiamondNum", &CoinLayerUI::RefreshDiamondNum);
    t.Method("Hide", &CoinLayerUI::Hide);
    t.Method("DirectShow", &CoinLayerUI::DirectShow);
});

const engine::RequiredAsset<engine::PrefabAsset> kNeedsBar(CoinLayerUI::kTemplate, "CoinLayerUI");
const engine::RequiredAsset<engine::PrefabAsset> kNeedsCoin(CoinLayerUI::kCoinTemplate,
                                                            "CoinLayerUI");
const engine::RequiredAsset<engine::PrefabAsset> kNeedsDiamond(CoinLayerUI::kDiamondTemplate,
                                                               "CoinLayerUI");

constexpr const char* kTopCanvas = "TopCanvas";
constexpr const char* kLayerName = "CoinLayer";

// Maps a random value from 0 to 1 linearly onto a to b: Uniform(-5, 5) with 0.25 gives -2.5.
float Uniform(float a, float b) {
    return a + (b - a) * engine::RandomSource::Value01();
}

}  // namespace

CoinLayerUI* CoinLayerUI::GetCoinUI() {
    GameObject* top = GameObject::Find(kTopCanvas);
    if (!top) {
        engine::Log::Error("CoinLayerUI: no object \"TopCanvas\" to hold the coin bar");
        return nullptr;
    }
    // A child with the right name but no CoinLayerUI does not count, and a new bar is spawned.
    if (GameObject* layer = TolvikUtils::FindObjectByName(top, kLayerName))
        if (CoinLayerUI* ui = layer->GetComponent<CoinLayerUI>()) return ui;
    GameObject* copy = TolvikUtils::InstantiateTemplate(kTemplate, top->transform());
    if (!copy) return nullptr;
    // The lookup above goes by this name; without it the next call would not find this copy and
    // would spawn another bar.
    copy->SetName(kLayerName);
    CoinLayerUI* ui = copy->GetComponent<CoinLayerUI>();
    if (!ui)
        engine::Log::Error(std::string("CoinLayerUI: template \"") + kTemplate +
                           "\" has no CoinLayerUI");
    return ui;
}

void CoinLayerUI::SuperOnAwake() {
    GameObject* go = gameObject();
    mCoinNumText = TolvikUtils::FindComponent<engine::Text>(go, "coinNum");
    mDiamondNumText = TolvikUtils::FindComponent<engine::Text>(go, "diamondNum");
    mCoinIconGo = TolvikUtils::FindObject(go, "coinIcon");
    mDiamondIconGo = TolvikUtils::FindObject(go, "diamondIcon");
    mAnimator = go->GetComponent<engine::Animator>();
    // Both numbers are loaded here because the events below only report later changes. Without a
    // GameManager they stay 0 and nothing is subscribed.
    RefreshCoinNum();
    RefreshDiamondNum();
    if (GameManager* gm = GameManager::Instance()) {
        gm->OnCoinChange.AddFor(*this, [this] { RefreshCoinNum(); });
        gm->OnCoinHide.AddFor(*this, [this] { Hide(); });
        gm->OnDiamondChange.AddFor(*this, [this] { RefreshDiamondNum(); });
    }
}

void CoinLayerUI::ShowCoin() {
    if (engine::Text* text = mCoinNumText.Get()) text->text = std::to_string(currentCoin);
}

void CoinLayerUI::ShowDiamond() {
    if (engine::Text* text = mDiamondNumText.Get()) text->text = std::to_string(currentDiamond);
}

void CoinLayerUI::RefreshCoinNum() {
    // Without a GameManager the last number stays and is simply shown again.
    if (GameManager* gm = GameManager::Instance()) currentCoin = gm->GetCurrentCoin();
    ShowCoin();
}

void CoinLayerUI::RefreshDiamondNum() {
    if (GameManager* gm = GameManager::Instance()) currentDiamond = gm->GetCurrentDiamond();
    ShowDiamond();
}

void CoinLayerUI::AddCoinAni(int num) {
    currentCoin += num;
    ShowCoin();
}

void CoinLayerUI::AddDiamondAni(int num) {
    currentDiamond += num;
    ShowDiamond();
}

void CoinLayerUI::Hide() {
    if (engine::Animator* animator = mAnimator.Get()) animator->Play("CoinLayer@Hide", -1, 0);
}

void CoinLayerUI::DirectShow() {
    if (engine::Animator* animator = mAnimator.Get()) animator->Play("CoinLayer@Idle", -1, 0);
}

// Takes a piece from the pool and puts it at the position of `startGo`, which must not be null;
// both flights check that first. Returns null if there is no pool or the pool gives nothing.
GameObject* CoinLayerUI::FlyingObject(const char* path, GameObject* parent, GameObject* startGo) {
    PoolManager* pool = PoolManager::Instance();
    GameObject* piece = pool ? pool->CreatePool(path, parent) : nullptr;
    if (!piece) return nullptr;
    piece->transform()->SetPosition(startGo->transform()->position());
    return piece;
}

void CoinLayerUI::CoinFly(GameObject* startGo, int coinNum, bool fast) {
    GameManager* gm = GameManager::Instance();
    // Comes before the checks below, so the payout reaches the wallet even when there is no start
    // object or icon and nothing can fly.
    if (gm) gm->AddCoin(coinNum, false);
    if (coinNum <= 0 || !startGo || !mCoinIconGo) return;
    // Each coin stands for k units. A payout of 250 gives k = 2 and 125 coins. A payout of 350
    // gives k = 3 and 116 coins, which count in 348; the last 2 appear when the closing call reads
    // the wallet.
    const int k = CoinStep(coinNum);
    const int count = coinNum / k;
    const int uiLayer = engine::ProjectSettings::NameToLayer("UI");
    GameObject* game = GameObject::Find("Game");
    // Read once at launch, so the coins head for where the icon is now, even if the bar moves
    // during the flight.
    const Vector3 goal = mCoinIconGo->transform()->position();
    Ref<CoinLayerUI> self(this);
    float longest = 0;
    for (int i = 0; i < count; ++i) {
        GameObject* coin = FlyingObject(kCoinTemplate, game, startGo);
        // Ends the launch but not the method: coins already launched go on, and the closing call
        // is still set up.
        if (!coin) break;
        auto* sprite = coin->GetComponentInChildren<engine::SpriteRenderer>(true);
        if (sprite) {
            sprite->sortingLayerName = "Top";
            sprite->sortingOrder = 999;
        }
        // A negative index means there is no "UI" layer; the coin then keeps its own.
        if (uiLayer >= 0) coin->SetLayer(uiLayer);
        const Vector3 from = coin->transform()->position();
        const float wait = fast ? Uniform(0.1f, 0.2f) : Uniform(0.1f, 1.f);
        const float spread = fast ? 2.f : 5.f;
        // The first hop lands up to 5 units to either side (2 when fast) and up to 1 unit above or
        // below the start.
        const Vector3 scatter(from.x + Uniform(-spread, spread), from.y - Uniform(-1, 1), 0);
        Ref<GameObject> coinRef(coin);
        Ref<engine::SpriteRenderer> spriteRef(sprite);
        engine::Sequence seq = engine::Sequence::Create();
        // With a wait of 0.3 s the first jump runs from 0.3 to 0.8, the sorting order drops at
        // 0.7, and the second jump reaches the icon at 1.3.
        seq.AppendInterval(wait);
        seq.Append(engine::DOJump(coin->transform(), scatter, 3, 1, 0.5f));
        // The coin drops behind the UI on its way down.
        seq.InsertCallback(wait + 0.4f, [spriteRef] {
            if (engine::SpriteRenderer* s = spriteRef.Get()) s->sortingOrder = 99;
        });
        seq.Append(engine::DOJump(coin->transform(), goal, 1, 1, 0.5f));
        seq.AppendCallback([self, coinRef, k] {
            // The share is counted whether or not the coin object still exists; recycling is
            // checked separately.
            if (CoinLayerUI* ui = self.Get()) ui->AddCoinAni(k);
            if (PoolManager* pool = PoolManager::Instance(); pool && coinRef)
                pool->RecycleObj(coinRef.Get());
        });
        seq.SetTarget(coin);
        // The wait plus two jumps of 0.5 s is the landing time of this coin; the largest one sets
        // the delay of the closing call.
        longest = std::max(longest, wait + 1.f);
    }
    // Reads the wallet instead of trusting the sum of the landings, so the number on show ends up
    // exact. OnCoinChange then tells the other listeners, once for the whole flight.
    engine::DelayedCall(longest, [self] {
        if (CoinLayerUI* ui = self.Get()) ui->RefreshCoinNum();
        if (GameManager* g = GameManager::Instance()) g->OnCoinChange.Invoke();
    }).SetTarget(gameObject());
}

// Follows the steps of CoinFly, but without a step size: 30 diamonds launch 30 pieces. The pieces
// are children of the bar, not of "Game".
void CoinLayerUI::DiamondFly(GameObject* startGo, int diamondNum, bool fast) {
    GameManager* gm = GameManager::Instance();
    if (gm) gm->AddDiamond(diamondNum, false);
    if (diamondNum <= 0 || !startGo || !mDiamondIconGo) return;
    const Vector3 goal = mDiamondIconGo->transform()->position();
    Ref<CoinLayerUI> self(this);
    float longest = 0;
    for (int i = 0; i < diamondNum; ++i) {
        GameObject* diamond = FlyingObject(kDiamondTemplate, gameObject(), startGo);
        if (!diamond) break;
        Vector3 from = diamond->transform()->position();
        // Spreads the starting points by up to 2 units to either side; the scatter below is
        // measured from the shifted point.
        from.x += Uniform(-2, 2);
        diamond->transform()->SetPosition(from);
        // Hidden until its wait is over, whereas a coin stays visible at the start object while it
        // waits.
        diamond->SetActive(false);
        const float wait = fast ? Uniform(0.1f, 0.2f) : Uniform(0.1f, 1.f);
        const float spread = fast ? 2.f : 5.f;
        const Vector3 scatter(from.x + Uniform(-spread, spread), from.y - Uniform(-1, 1), 0);
        Ref<GameObject> diamondRef(diamond);
        engine::Sequence seq = engine::Sequence::Create();
        seq.AppendInterval(wait);
        seq.AppendCallback([diamondRef] {
            if (GameObject* d = diamondRef.Get()) d->SetActive(true);
        });
        seq.Append(engine::DOJump(diamond->transform(), scatter, 3, 1, 0.5f));
        seq.Append(engine::DOJump(diamond->transform(), goal, 1, 1, 0.5f));
        seq.AppendCallback([self, diamondRef] {
            if (CoinLayerUI* ui = self.Get()) ui->AddDiamondAni(1);
            if (PoolManager* pool = PoolManager::Instance(); pool && diamondRef)
                pool->RecycleObj(diamondRef.Get());
        });
        seq.SetTarget(diamond);
        // Unscaled time keeps the diamonds flying while game time is paused. The closing call
        // below must use it too, or its refresh would drift away from the landings.
        seq.SetUpdate(true);
        longest = std::max(longest, wait + 1.f);
    }
    // The trailing `true` selects unscaled time, to match the sequences.
    engine::DelayedCall(
        longest,
        [self] {
            if (CoinLayerUI* ui = self.Get()) ui->RefreshDiamondNum();
            if (GameManager* g = GameManager::Instance()) g->OnDiamondChange.Invoke();
        },
        true)
        .SetTarget(gameObject());
}

}  // namespace slingball
