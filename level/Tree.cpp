/*
 * Shows one random decoration from the group of the current style, after a random delay that keeps
 * trees from all appearing together.
 */
#include "level/Tree.h"

#include <string>

#include "core/TolvikUtils.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/services/RandomSource.h"
#include "game/GameManager.h"

namespace slingball {

void Tree::Start() {
    // A draw of 0.4 gives 0.5 + 2.5 × 0.4 = 1.5 s.
    const float delay =
        kMinShowDelay + (kMaxShowDelay - kMinShowDelay) * engine::RandomSource::Value01();
    Invoke("Show", delay);
}

void Tree::Show() {
    GameManager* gm = GameManager::Instance();
    // Without a GameManager style 1 is used.
    const int style = gm ? gm->currentStyleNo : 1;
    engine::GameObject* group = TolvikUtils::FindObject(gameObject(), std::to_string(style));
    if (!group) return;
    const int count = group->transform()->childCount();
    // An empty group has no valid index to draw.
    if (count <= 0) return;
    group->transform()
        ->GetChild(TolvikUtils::RandomInt(0, count - 1))
        ->gameObject()
        ->SetActive(true);
}

static const engine::ComponentRegistration<Tree> kTree("Tree", [](auto& t) {
    t.Method("Show", &Tree::Show);
});

}  // namespace slingball
