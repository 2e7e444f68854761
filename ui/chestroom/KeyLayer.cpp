/*
 * Keeps the key bar in step with the chest keys that GameManager holds. Awake shows as many
 * pictures as there are keys, and GiveKey adds a key through an active bar or directly to
 * GameManager. Both routes ask for one key, so what the player receives does not depend on the
 * bar.
 */
#include "ui/chestroom/KeyLayer.h"

#include <string>

#include "core/TolvikUtils.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/GameManager.h"

namespace slingball {

namespace {

const engine::ComponentRegistration<KeyLayer> kKeyLayer("KeyLayer", [](auto&) {});

engine::GameObject* KeyAt(engine::GameObject* layer, int number) {
    return TolvikUtils::FindObjectByName(layer, "fullKey" + std::to_string(number));
}

}  // namespace

void KeyLayer::Awake() {
    currentKeyNum = GameManager::Instance()->GetLeftChestKeyNum();
    for (int i = 1; i <= GameManager::MAX_CHEST_KEY_NUM; ++i)
        TolvikUtils::SetActive(KeyAt(gameObject(), i), i <= currentKeyNum);
}

void KeyLayer::GetNewKey(engine::Vector3 position) {
    GameManager& gm = *GameManager::Instance();
    gm.AddChestKey(1);
    // The count is read back instead of raised by one, because with three keys held it stays 3 and
    // "fullKey3" is the one to move.
    currentKeyNum = gm.GetLeftChestKeyNum();
    engine::GameObject* key = KeyAt(gameObject(), currentKeyNum);
    if (!key) return;
    key->SetActive(true);
    engine::Transform* t = key->transform();
    // A jump still under way ends at home first, so home is read where the key belongs.
    engine::TweenManager::KillTarget(t, true);
    engine::Vector3 home = t->position();
    t->SetPosition(position);
    engine::DOJump(t, home, kJumpPower, 1, kJumpDuration);
}

void KeyLayer::GiveKey(engine::Vector3 position) {
    engine::GameObject* panel = TolvikUtils::FindObject("Canvas", "InLevelPanel");
    auto* bar = TolvikUtils::FindComponent<KeyLayer>(panel, "keyLayer");
    // A bar that is inactive or disabled is passed over, as its jump would not be seen.
    if (bar && bar->isActiveAndEnabled())
        bar->GetNewKey(position);
    else
        GameManager::Instance()->AddChestKey(1);
}

}  // namespace slingball
