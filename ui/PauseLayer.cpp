/*
 * Opens the pause screen, fills its skill list and takes the player back into the game or out of
 * the level. PauseGame shows the layer and stops time through Open, then empties the list and has
 * FillList build it anew. ResumeGame and ExitGame both release the System time scale that Open has
 * set. Awake finds the parts and wires the two buttons first; a part it does not find stays an
 * empty reference, which the list and the animation steps check for.
 */
#include "ui/PauseLayer.h"

#include "core/TolvikUtils.h"
#include "engine/anim/Animator.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/assets/RequiredAssets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/GameManager.h"
#include "platform/GameApplication.h"
#include "skills/SkillIconElement.h"
#include "skills/SkillManager.h"
#include "skills/SkillPanel.h"
#include "ui/CustomButton.h"
#include "ui/EffectWidget.h"
#include "ui/ResultFlow.h"

namespace slingball {
namespace {

const engine::ComponentRegistration<PauseLayer> kPauseLayer("PauseLayer", [](auto& t) {
    t.Method("PauseGame", &PauseLayer::PauseGame);
    t.Method("ResumeGame", &PauseLayer::ResumeGame);
    t.Method("ExitGame", &PauseLayer::ExitGame);
});

const engine::RequiredAsset<engine::PrefabAsset> kNeedsElement(PauseLayer::kElementPath,
                                                               "PauseLayer");

// Replaces the onClick of the button's CustomButton, which is added when the object has none. With
// no object of that name it returns null and the handler is dropped, so Awake then stores an empty
// reference.
engine::GameObject* WireButton(engine::GameObject* root, const char* name,
                               std::function<void()> onClick) {
    engine::GameObject* go = TolvikUtils::FindObject(root, name);
    if (go) TolvikUtils::AddMissingComponent<CustomButton>(go)->onClick = std::move(onClick);
    return go;
}

}  // namespace

void PauseLayer::Awake() {
    engine::GameObject* root = gameObject();
    mAnimator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
    skillPanelParent = engine::Ref<engine::GameObject>(TolvikUtils::FindObject(root, "Content"));
    mContinueBtn =
        engine::Ref<engine::GameObject>(WireButton(root, "Continue", [this] { ResumeGame(); }));
    mExitBtn = engine::Ref<engine::GameObject>(WireButton(root, "Exit", [this] { ExitGame(); }));
    TolvikUtils::AutoSetLabel(root);
}

void PauseLayer::ShowPauseLayer() {
    engine::GameObject* go = TolvikUtils::FindObject(EffectWidget::kCanvasName, kLayerName);
    PauseLayer* layer = go ? go->GetComponent<PauseLayer>() : nullptr;
    if (!layer) {
        engine::Log::Error(
            "PauseLayer: no \"PauseLayer\" with its component under \"Canvas\"; "
            "the game is not paused");
        return;
    }
    // FillList is virtual, so a derived layer found here pauses in the same way but lists its own
    // elements. "PauseGame" is reported only once a layer has really been opened.
    layer->PauseGame();
    if (GameApplication* app = GameApplication::Instance()) app->EngineAnalyticsCustom("PauseGame");
}

void PauseLayer::PauseGame() {
    Open();
    // The layer is kept between pauses, so the old elements have to go first; otherwise each pause
    // would add the skills once more over the same grid places.
    TolvikUtils::DestoryAllChildren(skillPanelParent.Get());
    FillList();
}

void PauseLayer::Open() {
    gameObject()->SetActive(true);
    // Drawn over every panel of the canvas, also those spawned after the scene was built (the
    // tutorial overlay, the skill hint).
    transform()->SetAsLastSibling();
    PlayOrHide(kInState);
    if (GameManager* gm = GameManager::Instance()) gm->TimeScale(0, TimeScalePriority::System);
}

void PauseLayer::FillList() {
    SkillManager* skills = SkillManager::Instance();
    if (!skills) return;
    int index = 0;
    for (const auto& [skill, level] : skills->GetCurrentRealSkillDict()) {
        // Skipped skills use up no index, so the grid has no gaps: levels 2, 0 and 1 put the first
        // skill at place 0 and the third at place 1.
        if (level <= 0) continue;
        engine::GameObject* go = AddListElement(kElementPath, index++);
        if (auto* element = go ? go->GetComponent<PauseSkillIconElement>() : nullptr)
            element->LoadSkill(skill, gameObject());
    }
}

engine::GameObject* PauseLayer::AddListElement(std::string_view path, int index) {
    engine::GameObject* list = skillPanelParent.Get();
    if (!list) return nullptr;
    engine::GameObject* go = TolvikUtils::InstantiateTemplate(path, list->transform());
    if (go) SkillPanel::PlaceInGrid(go, index);
    return go;
}

void PauseLayer::ResumeGame() {
    if (!TolvikUtils::CanClick("ResumeGame", kResumeCooldown)) return;
    PlayOrHide(kOutState);
    // Released at the same priority that Open used. It does not wait for the out animation, so the
    // game already runs while the layer leaves.
    if (GameManager* gm = GameManager::Instance()) gm->TimeScaleNormal(TimeScalePriority::System);
}

void PauseLayer::ExitGame() {
    if (!TolvikUtils::CanClick("ExitGame", kExitCooldown)) return;
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    gm->TimeScaleNormal(TimeScalePriority::System);
    // The report reads level, skills and counters at the moment of the call, so it comes before
    // the reset to describe the run that is being left.
    ResultFlow::ReportLevelLeft("levelexit");
    gm->ResetCurrentLevel();
    // The countdown stays stopped while the loading screen covers the old scene: running out
    // there would fail the level that was just left and carry the failure into the new scene.
    // The next shot's sub-level start takes the pause off, as after a retry.
    gm->PauseGame();
    ResultFlow::ReloadActiveScene();
}

// Without the state (a template without its animations) the layer still opens and closes.
void PauseLayer::PlayOrHide(const char* state) {
    // An empty animator counts like a missing state. For the in state nothing more is needed, as
    // Open has already activated the layer; for the out state the layer is hidden at once, since
    // no animation end would do it.
    engine::Animator* animator = mAnimator.Get();
    if (animator && animator->HasState(state))
        animator->Play(state, -1, 0);
    else if (state == kOutState)
        gameObject()->SetActive(false);
}

}  // namespace slingball
