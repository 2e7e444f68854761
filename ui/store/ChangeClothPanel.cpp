/*
 * Builds a wardrobe of ball entries and takes it down again. SuperOnAwake creates the entries
 * under "Content", lays them out and wires both closing controls to Close. Close plays the out
 * state, or removes the panel directly when that state is missing. RefreshUI only passes a redraw
 * request on to its listeners.
 */
#include "ui/store/ChangeClothPanel.h"

#include <string>

#include "core/SampleSound2D.h"
#include "core/TolvikUtils.h"
#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/GameManager.h"
#include "ui/store/GridArrange.h"
#include "ui/store/LockItem.h"

namespace slingball {

static const engine::ComponentRegistration<ChangeClothPanel> kChangeClothPanel(
    "ChangeClothPanel", [](auto& t) {
        t.template Base<EffectWidget>();
        t.Method("Close", &ChangeClothPanel::Close);
    });

void ChangeClothPanel::SuperOnAwake() {
    engine::GameObject* root = gameObject();
    mAnimator = GetComponent<engine::Animator>();
    engine::GameObject* content = TolvikUtils::FindObject(root, "Content");
    // Without "Content" the condition fails at once, so no entry is created, and ArrangeInGrid
    // returns on the null parent.
    for (int i = 1; content && i <= kBallCount; ++i) {
        engine::GameObject* go =
            TolvikUtils::InstantiateTemplate(kElementTemplate, content->transform());
        if (LockItem* item = go ? go->GetComponent<LockItem>() : nullptr)
            item->Load("ball:" + std::to_string(i));
    }
    // The grid is laid out after the loop because centring depends on the final number of entries.
    ArrangeInGrid(content, kColumns, kCellWidth, kCellHeight);
    for (const char* name : {"Mask", "Close"})
        if (auto* button = TolvikUtils::FindComponent<engine::Button>(root, name))
            button->onClick.AddFor(*this, [this] { Close(); });
    TolvikUtils::AutoSetLabel(root);
    SampleSound2D::PlayEffect("UIIn");
}

void ChangeClothPanel::Close() {
    SampleSound2D::PlayEffect("UIOut");
    // A second click within the cooldown stops here, so the out animation does not restart and
    // OnCoinHide is not raised again.
    if (!TolvikUtils::CanClick("close", kCloseCooldown)) return;
    engine::Animator* animator = mAnimator.Get();
    // The end of the out state is what removes the panel, so playing a state the animator lacks
    // would leave it open.
    if (animator && animator->HasState("ChangeCloth@Out"))
        animator->Play("ChangeCloth@Out", -1, 0);
    else
        DirectDestroy();  // no out animation to end the panel
    if (GameManager* gm = GameManager::Instance()) gm->OnCoinHide.Invoke();
}

void ChangeClothPanel::RefreshUI() {
    // Choosing a ball raised OnItemChange already (GameManager::SetCurrentBallNo); raising it
    // again here would make the ball and the skill registry refresh twice.
    OnUIRefresh.Invoke();
}

}  // namespace slingball
