/*
 * Shared helpers of the chest room that restart animator states, swap the skin picture, read a
 * skin's name and send analytics events. They keep no state, and a missing animator, image or
 * application instance makes the step do nothing instead of failing.
 */
#include "ui/chestroom/ChestRoomParts.h"

#include "config/ItemSkillTemplate.h"
#include "core/TolvikUtils.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "platform/GameApplication.h"

namespace slingball::ChestRoomParts {

void Play(engine::Animator* animator, const char* state) {
    if (animator) animator->Play(state, -1, 0);
}

void Play(engine::GameObject* go, const char* state) {
    if (go) Play(go->GetComponent<engine::Animator>(), state);
}

void ShowSkinPicture(engine::GameObject* root, const ItemSkillTemplate& row) {
    // Every type other than "ball" is shown on "Trail". Hiding the other child matters because the
    // template may have both active.
    bool ball = row.itemType == "ball";
    engine::GameObject* shown = TolvikUtils::FindObject(root, ball ? "Ball" : "Trail");
    TolvikUtils::SetActive(TolvikUtils::FindObject(root, ball ? "Trail" : "Ball"), false);
    TolvikUtils::SetActive(shown, true);
    auto* image = shown ? shown->GetComponent<engine::Image>() : nullptr;
    if (!image) return;
    // A missing picture is logged by the asset store; the image keeps its own then.
    if (auto sprite = engine::Resources::Load<engine::Sprite>(kSkinPictureFolder + row.key)) {
        // The sprite must be assigned before SetNativeSize, which takes its size from the image's
        // current sprite.
        image->sprite = std::move(sprite);
        image->SetNativeSize();
    }
}

std::string SkinName(const ItemSkillTemplate& row) {
    return row.showName ? row.showName->text : std::string();
}

void Report(const std::string& name, const engine::AnalyticsParams& params) {
    if (GameApplication* app = GameApplication::Instance())
        app->EngineAnalyticsCustom(name, params);
}

}  // namespace slingball::ChestRoomParts
