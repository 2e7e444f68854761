#include "level/AddCoinHit.h"

#include <string>

#include "core/TolvikUtils.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/assets/RequiredAssets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/services/RandomSource.h"
#include "engine/ui/Text.h"

namespace slingball {

AddCoinHit* AddCoinHit::Spawn(engine::GameObject* targetGo) {
    if (!targetGo) return nullptr;
    engine::GameObject* game = engine::GameObject::Find("Game");
    engine::GameObject* hint =
        TolvikUtils::InstantiateTemplate(kTemplate, game ? game->transform() : nullptr);
    if (!hint) return nullptr;
    // The integer draw is asked for the bounds (1, -1), an empty range, which the engine's
    // Range answers with its first bound: the hint sits one unit to the right, 1.5 to 2 up.
    const float x = static_cast<float>(engine::RandomSource::Range(1, -1));
    const float y = 1.5f + 0.5f * engine::RandomSource::Value01();
    hint->transform()->SetPosition(targetGo->transform()->position() + engine::Vector3(x, y, 0));
    AddCoinHit* hit = hint->GetComponent<AddCoinHit>();
    if (!hit) hit = hint->AddComponent<AddCoinHit>();
    return hit;
}

AddCoinHit* AddCoinHit::ShowAddCoin(engine::GameObject* targetGo, int coin) {
    AddCoinHit* hit = Spawn(targetGo);
    if (hit) hit->ShowWithCoin(coin);
    return hit;
}

AddCoinHit* AddCoinHit::ShowAddDiamond(engine::GameObject* targetGo, int diamond) {
    AddCoinHit* hit = Spawn(targetGo);
    if (hit) hit->ShowWithDiamond(diamond);
    return hit;
}

void AddCoinHit::Awake() {
    if (!mNumText)
        mNumText = engine::Ref<engine::Text>(
            TolvikUtils::FindComponent<engine::Text>(gameObject(), "num"));
}

void AddCoinHit::ShowWithCoin(int coin) {
    Show(coin, false);
}

void AddCoinHit::ShowWithDiamond(int n) {
    Show(n, true);
}

void AddCoinHit::Show(int n, bool diamond) {
    if (engine::Text* text = mNumText.Get()) text->text = "+" + std::to_string(n);
    TolvikUtils::SetActive(TolvikUtils::FindObject(gameObject(), "coin"), !diamond);
    TolvikUtils::SetActive(TolvikUtils::FindObject(gameObject(), "diamond"), diamond);
}

void AddCoinHit::DestroySelf() {
    if (gameObject() && !gameObject()->IsDestroyed()) engine::Destroy(gameObject());
}

static const engine::RequiredAsset<engine::PrefabAsset> kNeedsTemplate(AddCoinHit::kTemplate,
                                                                       "AddCoinHit");

static const engine::ComponentRegistration<AddCoinHit> kAddCoinHit("AddCoinHit", [](auto& t) {
    t.Field("mNumText", &AddCoinHit::mNumText);
    t.Method("DestroySelf", &AddCoinHit::DestroySelf);
});

}  // namespace slingball
