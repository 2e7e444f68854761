/*
 * Gives level objects their delayed set-up, camera shake, payouts and small helpers. Start
 * launches a coroutine that subscribes to the cannon events and finds the camera parts that
 * StartShake and EndShake use. A payout runs in a fixed order: credit the wallet, show the bar,
 * show the hint, then let Fly send pooled coins that report to the bar as they land. The credit
 * comes first, so the flight is only display and may be skipped without losing money.
 */
#include "level/ItemBase.h"

#include <memory>

#include "core/PoolManager.h"
#include "core/SampleSound2D.h"
#include "core/TolvikUtils.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/assets/RequiredAssets.h"
#include "engine/assets/Resources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/render/CameraNoise.h"
#include "engine/render/NoiseProfile.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/services/RandomSource.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/GameManager.h"
#include "level/AddCoinHit.h"
#include "level/CoinLayerLink.h"
#include "platform/GameApplication.h"

namespace slingball {

namespace {
constexpr std::string_view kCannonFireNoise = "Camera/CannonFireNoise";
}  // namespace

// A subclass that overrides Start has to call this one, or it never hears the cannon events and
// has no camera to shake.
void ItemBase::Start() {
    StartCoroutine(DelayedSetUp());
}

engine::Coroutine ItemBase::DelayedSetUp() {
    // The level and the ball finish their own set-up first.
    co_await engine::WaitForSeconds(kSetUpDelay);
    // mSetUp keeps the handlers from being added twice. Without a manager it stays false, though
    // the camera search below still runs.
    if (GameManager* gm = GameManager::Instance(); gm && !*mSetUp) {
        gm->OnBallCannonStart.AddFor(*this, [this] { OnBallCannonStart(); });
        gm->OnBallCannonEnd.AddFor(*this, [this] { OnBallCannonEnd(); });
        *mSetUp = true;
    }
    engine::GameObject* normal =
        TolvikUtils::FindObjectByName(engine::GameObject::Find("Camera"), "NormalCamera");
    if (normal) {
        mNormalCamera =
            engine::Ref<engine::VirtualCamera>(normal->GetComponent<engine::VirtualCamera>());
        // The noise component is added if the camera lacks one, so StartShake needs only a null
        // check for the case where no camera was found.
        mNormalNoise = engine::Ref<engine::CameraNoise>(
            TolvikUtils::AddMissingComponent<engine::CameraNoise>(normal));
    }
}

void ItemBase::DestroySelf() {
    if (gameObject() && !gameObject()->IsDestroyed()) engine::Destroy(gameObject());
}

// Destroys the object directly instead of calling DestroySelf, so an override of DestroySelf does
// not run when water takes the object.
void ItemBase::DropInWater() {
    if (gameObject() && !gameObject()->IsDestroyed()) engine::Destroy(gameObject());
}

void ItemBase::StartShake() {
    engine::CameraNoise* noise = mNormalNoise.Get();
    if (!noise) return;
    noise->SetEnabled(true);
    noise->profile = engine::Resources::Load<engine::NoiseProfile>(kCannonFireNoise);
}

// Only switches the noise off; the profile stays assigned until the next StartShake loads it
// again.
void ItemBase::EndShake() {
    if (engine::CameraNoise* noise = mNormalNoise.Get()) noise->SetEnabled(false);
}

void ItemBase::CoinFly(int coinNum, bool /*fast*/) {
    CoinLayerLink::CreditCoins(coinNum);
    engine::GameObject* coinLayer = CoinLayerLink::ShowCoinLayer();
    AddCoinHit::ShowAddCoin(gameObject(), coinNum);
    engine::GameObject* goal = CoinLayerLink::CoinGoal(coinLayer);
    // Tested after the credit and the hint, so an amount of 0 or less skips just the flight.
    if (coinNum <= 0) return;
    Fly(kCoinTemplate, coinLayer, goal, coinNum, 0.1f, false);
}

void ItemBase::DiamondFly(int diamondNum, bool /*fast*/) {
    CoinLayerLink::CreditDiamonds(diamondNum);
    engine::GameObject* coinLayer = CoinLayerLink::ShowCoinLayer();
    AddCoinHit::ShowAddDiamond(gameObject(), diamondNum);
    engine::GameObject* goal = CoinLayerLink::DiamondGoal(coinLayer);
    if (diamondNum <= 0) return;
    Fly(kDiamondTemplate, coinLayer, goal, diamondNum, 0, true);
}

// Launches `count` separate flights at once, each worth 1. For CoinFly(3) three coins wait 0.1 s,
// jump for 0.5 s and land together after 0.6 s, giving three CoinArrived calls of 1. Diamonds have
// no wait and land after 0.5 s.
void ItemBase::Fly(std::string_view templatePath, engine::GameObject* coinLayer,
                   engine::GameObject* goal, int count, float wait, bool diamond) {
    // Without a coin bar in the scene there is nowhere to fly to; the payout is stored already.
    if (!goal) return;
    PoolManager* pool = PoolManager::Instance();
    if (!pool) return;
    // Worked out once at launch, so all the coins share a target that does not follow later camera
    // or bar movement.
    const engine::Vector3 goalPos =
        engine::RectTransformUtility::WorldPointUnder(*goal->transform());
    const engine::Vector3 from = transform()->position();
    const int uiLayer = engine::ProjectSettings::NameToLayer("UI");
    engine::Ref<engine::GameObject> layerRef(coinLayer);
    for (int i = 0; i < count; ++i) {
        engine::GameObject* coin = pool->CreatePool(templatePath);
        if (!coin) return;
        // The coin hangs under this object's parent, not under the object itself, because callers
        // such as Diamond::Hit destroy the object right after paying.
        coin->transform()->SetParent(transform()->parent(), false);
        // Clears what a reused coin may carry from its last flight; it has to precede SetPosition,
        // which would otherwise be undone.
        TolvikUtils::ResetTransform(coin);
        coin->transform()->SetPosition(from);
        if (auto* sprite = coin->GetComponentInChildren<engine::SpriteRenderer>(true)) {
            sprite->sortingLayerName = "Top";
            sprite->sortingOrder = 999;
        }
        // A negative number means the project has no "UI" layer, and the coin then keeps its own.
        if (uiLayer >= 0) coin->SetLayer(uiLayer);
        engine::Ref<engine::GameObject> coinRef(coin);
        engine::Sequence seq = engine::Sequence::Create();
        if (wait > 0) seq.AppendInterval(wait);
        seq.Append(engine::DOJump(coin->transform(), goalPos, 1, 1, 0.5f));
        // Captures references and no `this`, since the paying object may be gone by landing time.
        // The bar and the coin may be gone too, hence the checks here and in CoinLayerLink.
        seq.AppendCallback([coinRef, layerRef, diamond] {
            if (diamond)
                CoinLayerLink::DiamondArrived(layerRef.Get(), 1);
            else
                CoinLayerLink::CoinArrived(layerRef.Get(), 1);
            if (PoolManager* p = PoolManager::Instance(); p && coinRef)
                p->RecycleObj(coinRef.Get());
        });
        seq.SetTarget(coin);
        // Unscaled time keeps the flight at its normal length during slow motion, such as the one
        // a ball's turret hit starts.
        seq.SetUpdate(true);
    }
}

engine::GameObject* ItemBase::SpawnEffect(std::string_view path, engine::Vector3 position) {
    position.z = 0;
    return TolvikUtils::InstantiateTemplate(path, position, engine::Quaternion(1, 0, 0, 0),
                                            nullptr);
}

void ItemBase::Haptic(TapticImpactType type) {
    if (GameApplication* app = GameApplication::Instance()) app->TapticImpact(type);
}

void ItemBase::PlaySound(const std::string& key) {
    SampleSound2D::PlayEffect(key);
}

// Linear between the ends: RandomRange(2, 6) with a drawn value of 0.25 gives 2 + 4 × 0.25 = 3.
float ItemBase::RandomRange(float a, float b) {
    return a + (b - a) * engine::RandomSource::Value01();
}

bool ItemBase::IsOneOf(std::string_view tag, std::initializer_list<std::string_view> tags) {
    for (std::string_view t : tags)
        if (t == tag) return true;
    return false;
}

bool ItemBase::GamePaused() {
    GameManager* gm = GameManager::Instance();
    return gm && gm->IsPause();
}

static const engine::RequiredAsset<engine::PrefabAsset> kNeedsCoinTemplate(ItemBase::kCoinTemplate,
                                                                           "ItemBase");
static const engine::RequiredAsset<engine::PrefabAsset> kNeedsDiamondTemplate(
    ItemBase::kDiamondTemplate, "ItemBase");
static const engine::RequiredAsset<engine::PrefabAsset> kNeedsHitEffect(ItemBase::kHitEffect,
                                                                        "ItemBase");
static const engine::RequiredAsset<engine::NoiseProfile> kNeedsCannonFireNoise(kCannonFireNoise,
                                                                               "ItemBase");

static const engine::ComponentRegistration<ItemBase> kItemBase("ItemBase", [](auto& t) {
    t.Method("StartShake", &ItemBase::StartShake);
    t.Method("EndShake", &ItemBase::EndShake);
    t.Method("DestroySelf", &ItemBase::DestroySelf);
    t.Method("DropInWater", &ItemBase::DropInWater);
});

}  // namespace slingball
