/*
 * Shakes a spike when the ball enters its trigger and offers the sound as a separate method, so
 * the sound follows the animation and not the contact.
 */
#include "level/Spike.h"

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"

namespace slingball {

void Spike::Awake() {
    ItemBase::Awake();
    if (!animator) animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
}

void Spike::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::GameObject* go = other.gameObject();
    // Other tags are ignored, and so is a ball that enters while the game is paused.
    if (!go || !go->CompareTag("Ball") || GamePaused()) return;
    if (engine::Animator* a = animator.Get()) a->Play("Spike@Shake");
}

void Spike::PlaySpikeSound() {
    PlaySound("Spike");
}

static const engine::ComponentRegistration<Spike> kSpike("Spike", [](auto& t) {
    t.template Base<ItemBase>();
    t.Field("animator", &Spike::animator);
    t.Method("PlaySpikeSound", &Spike::PlaySpikeSound);
});

}  // namespace slingball
