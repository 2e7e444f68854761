#include "level/Coin.h"

#include "core/TolvikUtils.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/assets/RequiredAssets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/GameManager.h"
#include "platform/QxApplication.h"

namespace slingball {

bool Coin::IsCollectTag(std::string_view tag) {
    return IsOneOf(tag, {"Ball", "Missile", "PlayerBullet"});
}

void Coin::Awake() {
    ItemBase::Awake();
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->IsDiamondLevel()) return;
    TolvikUtils::InstantiateTemplate(kDiamondTemplate, transform()->position(),
                                     engine::Quaternion(1, 0, 0, 0), transform()->parent());
    engine::Destroy(gameObject());
}

void Coin::OnTriggerEnter2D(engine::Collider2D& other) {
    if (GamePaused() || !other.gameObject() || !IsCollectTag(other.gameObject()->tag())) return;
    SpawnEffect(kGetEffect, transform()->position());
    Hit();
}

void Coin::Hit() {
    // Two collectors in one step must not pay twice.
    if (gameObject()->IsDestroyed()) return;
    GameManager* gm = GameManager::Instance();
    CoinFly(static_cast<int>(gm ? gm->currentCoinRatio : 1.f), false);
    Haptic(TapticImpactType::Light);
    PlaySound("Coin");
    engine::Destroy(gameObject());
}

static const engine::RequiredAsset<engine::PrefabAsset> kNeedsDiamond(Coin::kDiamondTemplate,
                                                                      "Coin");
static const engine::RequiredAsset<engine::PrefabAsset> kNeedsGetEffect(Coin::kGetEffect, "Coin");

static const engine::ComponentRegistration<Coin> kCoin("Coin", [](auto& t) {
    t.template Base<ItemBase>();
    t.Method("Hit", &Coin::Hit);
});

}  // namespace slingball
