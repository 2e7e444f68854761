/*
 * Runs the creature target: its faces, its mood, its walk and its death. Awake finds the child
 * objects and ties the angry look to the level events, and Start begins a walk in which the end of
 * each leg calls Move again. A hit refreshes the face from lifeNum. The opening plays the death,
 * may leave a bomb and pays coins, and OpenAniFinish then reports the removal and destroys the
 * object.
 */
#include "level/TargetRabbit.h"

#include <cmath>
#include <string>

#include "core/TolvikUtils.h"
#include "engine/anim/Animator.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/assets/RequiredAssets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/WhileAlive.h"
#include "game/GameManager.h"
#include "skills/SkillManager.h"

namespace slingball {

namespace {
constexpr std::string_view kDieEffect = "Effect/target_die";
}  // namespace

void TargetRabbit::Awake() {
    Target::Awake();
    engine::GameObject* self = gameObject();
    mEmotionGo = engine::Ref<engine::GameObject>(TolvikUtils::FindObject(self, "emotion"));
    if (mEmotionGo)
        mEmotionAnimator =
            engine::Ref<engine::Animator>(mEmotionGo->GetComponent<engine::Animator>());
    face1Go = engine::Ref<engine::GameObject>(TolvikUtils::FindObject(self, "face_1"));
    face2Go = engine::Ref<engine::GameObject>(TolvikUtils::FindObject(self, "face_2"));
    face3Go = engine::Ref<engine::GameObject>(TolvikUtils::FindObject(self, "face_3"));
    if (GameManager* gm = GameManager::Instance()) {
        gm->OnLevelLoadFinish.AddFor(*this, [this] { ShowAngry(); });
        gm->OnLevelStart.AddFor(*this, [this] { HideAngry(); });
    }
    // Has to follow the face lookups above, as it switches those objects on and off.
    UpdateLife();
}

void TargetRabbit::Start() {
    Target::Start();
    Move();
}

// AttackForce at level 2 makes one hit take 3 lives; without a SkillManager it takes 1.
int TargetRabbit::HitDamage() const {
    SkillManager* skills = SkillManager::Instance();
    return 1 + (skills ? skills->GetSkillLevel(SkillType::AttackForce) : 0);
}

// Four or more lives show face_3, three show face_2, two show face_1, and the last life shows
// none. All faces go off first because one hit may take several lives: from 4 lives a hit of 3
// goes straight to no face.
void TargetRabbit::UpdateLife() {
    TolvikUtils::SetActive(face1Go.Get(), false);
    TolvikUtils::SetActive(face2Go.Get(), false);
    TolvikUtils::SetActive(face3Go.Get(), false);
    if (lifeNum >= 4)
        TolvikUtils::SetActive(face3Go.Get(), true);
    else if (lifeNum == 3)
        TolvikUtils::SetActive(face2Go.Get(), true);
    else if (lifeNum == 2)
        TolvikUtils::SetActive(face1Go.Get(), true);
}

void TargetRabbit::ShowAngry() {
    TolvikUtils::SetActive(mEmotionGo.Get(), true);
}

// Works once per rabbit. The flag is set before the animator is checked, so a call while the
// emotion is inactive uses up that one time too.
void TargetRabbit::HideAngry() {
    if (isHideAngry) return;
    isHideAngry = true;
    engine::Animator* emotion = mEmotionAnimator.Get();
    if (emotion && emotion->isActiveAndEnabled()) emotion->Play("emotion@angryOut");
}

// Starts one leg and hands itself over as the step to run after it, so the route goes on leg by
// leg. WhileAlive ties both callbacks to this rabbit, since they run later. When no leg is
// started, the "Move" animation is switched off.
void TargetRabbit::Move() {
    // Each leg faces the way it walks.
    auto face = engine::WhileAlive(this, [](TargetRabbit& rabbit, const MoveProperty& leg) {
        // A purely vertical leg keeps the facing of the leg before it.
        if (leg.offset.x == 0) return;
        engine::Transform* t = rabbit.transform();
        engine::Vector3 scale = t->localScale();
        // A positive scale faces left. Taking the absolute value first makes the result
        // independent of the current facing: at scale 0.8 a leg to the right gives -0.8 and one to
        // the left gives 0.8.
        scale.x = leg.offset.x > 0 ? -std::fabs(scale.x) : std::fabs(scale.x);
        t->SetLocalScale(scale);
    });
    const bool walking = WalkNextLeg(
        MovePropertyList, currentPathNo, loopType,
        {.walker = transform(),
         .target = gameObject(),
         .beforeMove = face,
         .next = engine::WhileAlive(this, [](TargetRabbit& rabbit) { rabbit.Move(); })});
    if (engine::Animator* animator = mAnimator.Get()) animator->SetBool("Move", walking);
}

void TargetRabbit::HitAni() {
    UpdateLife();
    PlaySound("HitTarget" + std::to_string(TolvikUtils::RandomInt(1, 4)));
    if (engine::Animator* animator = mAnimator.Get()) animator->Play("target@Hit", -1, 0);
}

void TargetRabbit::OpenAni() {
    if (engine::Animator* animator = mAnimator.Get()) animator->Play("target@Die");
    const engine::Vector3 here = transform()->position();
    SpawnEffect(kDieEffect, here);
    if (engine::Animator* emotion = mEmotionAnimator.Get()) emotion->Play("emotion@sadShow");
    SkillManager* skills = SkillManager::Instance();
    if (skills && skills->HaveSkill(SkillType::DieBomb)) {
        // The bomb is parented to the level, not to the rabbit, because OpenAniFinish destroys the
        // rabbit and its children would go with it.
        engine::GameObject* level =
            TolvikUtils::FindObject(engine::GameObject::Find("Game"), "currentLevel");
        TolvikUtils::InstantiateTemplate(kDieBombTemplate, here, engine::Quaternion(1, 0, 0, 0),
                                         level ? level->transform() : nullptr);
    }
    GameManager* gm = GameManager::Instance();
    if (gm && gm->CheckLevelStartFinish()) {
        gm->PauseGame();
        gm->TimeScaleNormal(TimeScalePriority::Touch);
    }
    PlaySound("HitTarget" + std::to_string(TolvikUtils::RandomInt(1, 4)));
    // At a coin ratio of 1.5 this pays 4 coins, 4.5 cut to a whole number.
    CoinFly(static_cast<int>((gm ? gm->currentCoinRatio : 1.f) * 3), true);
}

void TargetRabbit::OpenAniFinish() {
    // The removal is reported before the object goes: outside a frame a destroy is immediate.
    Target::OpenAniFinish();
    // Reporting the removal may already have led to the object's destruction, so that is checked
    // before destroying it here.
    if (gameObject() && !gameObject()->IsDestroyed()) engine::Destroy(gameObject());
}

static const engine::RequiredAsset<engine::PrefabAsset> kNeedsDieBomb(
    TargetRabbit::kDieBombTemplate, "TargetRabbit");
static const engine::RequiredAsset<engine::PrefabAsset> kNeedsDieEffect(kDieEffect, "TargetRabbit");

static const engine::ComponentRegistration<TargetRabbit> kTargetRabbit("TargetRabbit", [](auto& t) {
    t.template Base<Target>();
    t.Field("MovePropertyList", &TargetRabbit::MovePropertyList);
    t.Field("loopType", &TargetRabbit::loopType);
    t.Method("ShowAngry", &TargetRabbit::ShowAngry);
    t.Method("HideAngry", &TargetRabbit::HideAngry);
});

}  // namespace slingball
