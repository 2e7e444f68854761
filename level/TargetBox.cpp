/*
 * Runs the box target from its setup to its payouts. Awake first settles whether this box stays or
 * gives way to a diamond box, and only a box that stays hooks up the camera and the skill box.
 * Hits and the opening animation then lead to CoinFly or DiamondFly, picked by isDiamondLevel.
 * Both credit the amount first and leave the flight to Burst, where pooled sprites jump to the
 * coin bar and report their arrival one by one. SlowDown and EndShowCoinAni belong together: the
 * first slows time, the second gives it back.
 */
#include "level/TargetBox.h"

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
#include "engine/render/VirtualCamera.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/GameManager.h"
#include "level/AddCoinHit.h"
#include "level/CoinLayerLink.h"
#include "platform/QxApplication.h"
#include "skills/SkillManager.h"

namespace slingball {

namespace {
// Set while a plain box is being replaced: a replacement that is itself a plain box would
// replace itself again without end.
bool sReplacing = false;
}  // namespace

void TargetBox::Awake() {
    Target::Awake();
    GameManager* gm = GameManager::Instance();
    isDiamondLevel = gm && gm->IsDiamondLevel();
    // The swap comes before the rest of the setup, so a box about to be destroyed never becomes
    // the camera's target. The flag is up only while the template is instantiated, which is when
    // the new box runs its own Awake and can see it.
    if (isDiamondLevel && !isDiamondBox) {
        if (sReplacing) {
            engine::Log::Error(std::string("TargetBox: '") + std::string(kDiamondBoxTemplate) +
                               "' is not a diamond box; it is not replaced again");
            return;
        }
        sReplacing = true;
        engine::Transform* parent = transform()->parent();
        // The replacement gets the same parent, so the local position alone puts it where this box
        // stood.
        engine::Vector3 local = transform()->localPosition();
        if (engine::GameObject* box = TolvikUtils::InstantiateTemplate(kDiamondBoxTemplate, parent))
            box->transform()->SetLocalPosition(local);
        sReplacing = false;
        engine::Destroy(gameObject());
        return;
    }
    if (engine::GameObject* bomb =
            TolvikUtils::FindObject(engine::GameObject::Find("Camera"), "BombCamera"))
        if (auto* cam = bomb->GetComponent<engine::VirtualCamera>())
            cam->follow = engine::Ref<engine::Transform>(transform());
    // A skill box already assigned through the registered field is kept; the search by name only
    // fills an empty one.
    if (!skillBoxGo)
        skillBoxGo =
            engine::Ref<engine::GameObject>(TolvikUtils::FindObject(gameObject(), "skillbox"));
    // Without a SkillManager the type stays None, so the hint stays as it is and OpenAni shows no
    // skill box.
    SkillManager* skills = SkillManager::Instance();
    unlockSkillType = skills ? skills->GetNextCanUnlockSkill() : SkillType::None;
    if (unlockSkillType != SkillType::None) {
        isSkillGetLevel = true;
        TolvikUtils::SetActive(TolvikUtils::FindObject(gameObject(), "skillboxhint"), true);
    }
}

bool TargetBox::AcceptHit() {
    return TolvikUtils::CanClick(kHitCooldownKey, kHitCooldown);
}

// Pays by the lives left: with a coin ratio of 1.5, two lives give 3 coins and one life gives 7,
// since 7.5 is cut to a whole number. Diamonds ignore the ratio. Any other life count gets just
// the animation and the sound.
void TargetBox::HitAni() {
    if (engine::Animator* animator = mAnimator.Get()) animator->Play("box@Hit", -1, 0);
    GameManager* gm = GameManager::Instance();
    const float ratio = gm ? gm->currentCoinRatio : 1.f;
    if (lifeNum == 1) {
        if (isDiamondLevel)
            DiamondFly(5, true);
        else
            CoinFly(static_cast<int>(ratio * 5), true);
    } else if (lifeNum == 2) {
        if (isDiamondLevel)
            DiamondFly(2, true);
        else
            CoinFly(static_cast<int>(ratio * 2), true);
    }
    PlaySound("HitBox");
}

void TargetBox::OpenAni() {
    if (engine::Animator* animator = mAnimator.Get()) animator->Play("box@Open");
    if (isSkillGetLevel) TolvikUtils::SetActive(skillBoxGo.Get(), true);
    GameManager* gm = GameManager::Instance();
    if (gm && gm->CheckLevelStartFinish()) gm->PauseGame();
    PlaySound("Success");
}

// Shakes at once and twice more through Invoke, which finds BoxShake by its registered name. The
// slow motion is set under the Item priority, and EndShowCoinAni must release it under that same
// priority.
void TargetBox::SlowDown() {
    BoxShake();
    Invoke("BoxShake", 0.01f);
    Invoke("BoxShake", 0.02f);
    if (GameManager* gm = GameManager::Instance()) gm->TimeScale(0.1f, TimeScalePriority::Item);
}

void TargetBox::BoxShake() {
    Haptic(TapticImpactType::Heavy);
}

// Passing false for fast gives the wide, staggered burst. Without a GameManager the ratio counts
// as 1, so 50 coins are paid.
void TargetBox::StartShowCoinAni() {
    GameManager* gm = GameManager::Instance();
    if (isDiamondLevel)
        DiamondFly(100, false);
    else
        CoinFly(static_cast<int>((gm ? gm->currentCoinRatio : 1.f) * 50), false);
}

// Shakes still waiting from SlowDown are dropped together with the slow motion.
void TargetBox::EndShowCoinAni() {
    if (GameManager* gm = GameManager::Instance()) gm->TimeScaleNormal(TimeScalePriority::Item);
    CancelInvoke("BoxShake");
}

// The credit comes before anything visual, so the payout doesn't depend on a coin bar, a pool or a
// finished flight. A small ratio can cut the amount to 0; the coin layer is then still shown, but
// no coin flies.
void TargetBox::CoinFly(int coinNum, bool fast) {
    CoinLayerLink::CreditCoins(coinNum);
    AddCoinHit::ShowAddCoin(gameObject(), coinNum);
    engine::GameObject* coinLayer = CoinLayerLink::ShowCoinLayer();
    engine::GameObject* goal = CoinLayerLink::CoinGoal(coinLayer);
    if (coinNum <= 0) return;
    Burst(kCoinTemplate, coinLayer, goal, coinNum, fast, false);
}

// Keeps the same order as CoinFly. The final true makes Burst report each landing as a diamond.
void TargetBox::DiamondFly(int diamondNum, bool fast) {
    CoinLayerLink::CreditDiamonds(diamondNum);
    AddCoinHit::ShowAddDiamond(gameObject(), diamondNum);
    engine::GameObject* coinLayer = CoinLayerLink::ShowCoinLayer();
    engine::GameObject* goal = CoinLayerLink::DiamondGoal(coinLayer);
    if (diamondNum <= 0) return;
    Burst(kDiamondTemplate, coinLayer, goal, diamondNum, fast, true);
}

// Gives each coin its own sequence: a random wait, a 0.5 s jump out, then a 0.5 s jump to the bar.
// With a wait of 0.2 s the layer changes at 0.6 s, the second jump starts at 0.7 s and the arrival
// is reported at 1.2 s.
void TargetBox::Burst(std::string_view templatePath, engine::GameObject* coinLayer,
                      engine::GameObject* goal, int count, bool fast, bool diamond) {
    // Without a coin bar in the scene there is nowhere to fly to; the payout is stored already.
    if (!goal) return;
    PoolManager* pool = PoolManager::Instance();
    if (!pool) return;
    const engine::Vector3 boxPos = transform()->position();
    const int uiLayer = engine::ProjectSettings::NameToLayer("UI");
    const float spread = fast ? 2.f : 5.f;
    // The callbacks run long after this method has returned, so they hold Refs and check them
    // instead of keeping raw pointers.
    engine::Ref<engine::GameObject> layerRef(coinLayer);
    engine::Ref<engine::GameObject> goalRef(goal);
    for (int i = 0; i < count; ++i) {
        engine::GameObject* coin = pool->CreatePool(templatePath);
        if (!coin) return;
        // Being parented to the box and then reset makes the coin start at the box, whatever a
        // pooled object's last use left behind.
        coin->transform()->SetParent(transform(), false);
        TolvikUtils::ResetTransform(coin);
        engine::SpriteRenderer* sprite = coin->GetComponentInChildren<engine::SpriteRenderer>(true);
        if (sprite) {
            sprite->sortingLayerName = "Item";
            sprite->sortingOrder = 7;
        }
        const float wait = fast ? RandomRange(0.1f, 0.2f) : RandomRange(0.1f, 1.f);
        // For a fast burst from a box at (3, 4) the point falls within x 1 to 5 and y 3 to 5.
        const engine::Vector3 burstPoint(boxPos.x + RandomRange(-spread, spread),
                                         boxPos.y - RandomRange(-1.f, 1.f), 0);
        engine::Ref<engine::GameObject> coinRef(coin);
        engine::Ref<engine::SpriteRenderer> spriteRef(sprite);
        engine::Sequence seq = engine::Sequence::Create();
        seq.AppendInterval(wait);
        seq.Append(engine::DOJump(coin->transform(), burstPoint, 3, 1, 0.5f));
        // Raised 0.1 s before the first jump ends, so the coin is already drawn on the top layer
        // when it sets off for the bar.
        seq.InsertCallback(wait + 0.4f, [coinRef, spriteRef, uiLayer] {
            if (engine::SpriteRenderer* s = spriteRef.Get()) {
                s->sortingLayerName = "Top";
                s->sortingOrder = 999;
            }
            if (coinRef && uiLayer >= 0) coinRef->SetLayer(uiLayer);
        });
        // The second jump starts where the first ends and aims at where the bar's landing
        // point is by then.
        seq.AppendCallback([coinRef, goalRef] {
            if (!coinRef || !goalRef) return;
            engine::DOJump(coinRef->transform(),
                           engine::RectTransformUtility::WorldPointUnder(*goalRef->transform()), 1,
                           1, 0.5f);
        });
        // The second jump is started by the callback and is not part of this sequence, so this
        // interval has to match its 0.5 s; a shorter one would report and recycle the coin in
        // mid-flight.
        seq.AppendInterval(0.5f);
        seq.AppendCallback([coinRef, layerRef, diamond] {
            if (diamond)
                CoinLayerLink::DiamondArrived(layerRef.Get(), 1);
            else
                CoinLayerLink::CoinArrived(layerRef.Get(), 1);
            if (PoolManager* p = PoolManager::Instance(); p && coinRef)
                p->RecycleObj(coinRef.Get());
        });
        seq.SetTarget(coin);
    }
}

static const engine::RequiredAsset<engine::PrefabAsset> kNeedsDiamondBox(
    TargetBox::kDiamondBoxTemplate, "TargetBox");

// The method names are looked up as text: "BoxShake" has to match the string used by Invoke and
// CancelInvoke above.
static const engine::ComponentRegistration<TargetBox> kTargetBox("TargetBox", [](auto& t) {
    t.template Base<Target>();
    t.Field("isDiamondBox", &TargetBox::isDiamondBox);
    t.Field("skillBoxGo", &TargetBox::skillBoxGo);
    t.Method("SlowDown", &TargetBox::SlowDown);
    t.Method("BoxShake", &TargetBox::BoxShake);
    t.Method("StartShowCoinAni", &TargetBox::StartShowCoinAni);
    t.Method("EndShowCoinAni", &TargetBox::EndShowCoinAni);
});

}  // namespace slingball
