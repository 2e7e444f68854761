/*
 * Turns a touch by a collecting object into a one-diamond payout: the trigger handler filters the
 * contact and shows the effect, then Hit pays and removes the diamond.
 */
#include "level/Diamond.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/GameManager.h"
#include "level/Coin.h"
#include "platform/QxApplication.h"

namespace slingball {

void Diamond::OnTriggerEnter2D(engine::Collider2D& other) {
    GameManager* gm = GameManager::Instance();
    if ((gm && gm->mIsPause) || !other.gameObject()) return;
    if (!Coin::IsCollectTag(other.gameObject()->tag())) return;
    SpawnEffect(Coin::kGetEffect, transform()->position());
    Hit();
}

void Diamond::Hit() {
    if (gameObject()->IsDestroyed()) return;
    // Started before Destroy because the flight takes its start point and parent from this
    // object's transform.
    DiamondFly(1, true);
    Haptic(TapticImpactType::Light);
    PlaySound("Coin");
    engine::Destroy(gameObject());
}

static const engine::ComponentRegistration<Diamond> kDiamond("Diamond", [](auto& t) {
    t.template Base<ItemBase>();
    t.Method("Hit", &Diamond::Hit);
});

}  // namespace slingball
