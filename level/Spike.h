#pragma once

#include "engine/core/Object.h"
#include "level/ItemBase.h"

namespace engine {
class Animator;
class Collider2D;
}  // namespace engine

namespace slingball {

// Thorns. The deadly part is the tag "Thorn" on the collider, which the ball handles; the spike
// itself only shakes ("Spike@Shake") when the ball touches it, and the shake's animation event
// plays the sound.
class Spike : public ItemBase {
public:
    engine::Ref<engine::Animator> animator;

    void Awake() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    // Animation event of "Spike@Shake".
    void PlaySpikeSound();
};

}  // namespace slingball
