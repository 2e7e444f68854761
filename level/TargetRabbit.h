#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "level/MoveProperty.h"
#include "level/Target.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace slingball {

// The creature target. Each hit also takes the AttackForce skill's level in lives; faces
// ("face_1" to "face_3") show the lives left; it looks angry ("emotion") from the moment the
// level is shown until the sub level starts; it may walk a route of legs (MovePropertyList),
// once or over and over. Its opening pays 3 coins × the coin ratio, may drop a die bomb, and
// the end of its opening animation destroys it.
class TargetRabbit : public Target {
public:
    static constexpr std::string_view kDieBombTemplate =
        "Entities/Prefabs/object/tool/realObject/DieBomb";

    engine::Ref<engine::GameObject> mEmotionGo;
    engine::Ref<engine::Animator> mEmotionAnimator;
    engine::Ref<engine::GameObject> face1Go;
    engine::Ref<engine::GameObject> face2Go;
    engine::Ref<engine::GameObject> face3Go;
    bool isHideAngry = false;
    std::vector<MoveProperty> MovePropertyList;
    int currentPathNo = -1;
    bool isInvert = false;
    LoopType loopType = LoopType::None;

    void Awake() override;
    void Start() override;

    void HitAni() override;
    void OpenAni() override;
    void OpenAniFinish() override;

    // Shows the face for the lives left.
    void UpdateLife();
    void ShowAngry();
    void HideAngry();
    // Walks the next leg of the route (or stops at its end).
    void Move();

protected:
    int HitDamage() const override;
};

}  // namespace slingball
