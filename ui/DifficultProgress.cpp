/*
 * Shows the player's difficulty as a sliding strip, a stepping icon row and a coin bonus text.
 * CurrentPoint reads the level streak from GameManager, and the static or const helpers turn that
 * point into positions and text, so Start and Refresh can't disagree. Awake finds the parts, Start
 * places them without animation and subscribes to OnSkillChange, and Refresh then animates later
 * changes.
 */
#include "ui/DifficultProgress.h"

#include <algorithm>
#include <string>

#include "core/TolvikUtils.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "skills/SkillManager.h"

namespace slingball {
namespace {

const engine::ComponentRegistration<DifficultProgress> kDifficultProgress(
    "DifficultProgress", [](auto& t) {
        t.Field("progressX", &DifficultProgress::progressX);
        t.Field("iconY", &DifficultProgress::iconY);
        t.Method("Refresh", &DifficultProgress::Refresh);
    });

constexpr float kSlideSeconds = 0.5f;

// Gives null for a missing object and also for one whose transform is not a RectTransform, so
// callers need one check.
engine::RectTransform* RectOf(engine::GameObject* go) {
    return go ? dynamic_cast<engine::RectTransform*>(go->transform()) : nullptr;
}

}  // namespace

// Negative counts become 0 and counts above kMaxPoint become 15. Without a GameManager the bar
// shows point 0.
int DifficultProgress::CurrentPoint() {
    GameManager* gm = GameManager::Instance();
    return gm ? std::clamp(gm->MBigLevelFinishBeforeDie(), 0, kMaxPoint) : 0;
}

// Points 0 and 1 share the start position. With progressX 80, point 4 gives -240.
float DifficultProgress::ProgressXAt(int point) const {
    return -progressX * static_cast<float>(std::max(point - 1, 0));
}

// The integer division makes the steps: with iconY 50, points 0 to 3 give 0, 4 to 6 give 50, and
// 15 gives 14 / 3 = 4 steps, so 200.
float DifficultProgress::IconYAt(int point) const {
    return iconY * static_cast<float>(std::max(point - 1, 0) / 3);
}

std::string DifficultProgress::BonusText(int point) {
    return std::to_string(100 + 20 * point) + "%";
}

void DifficultProgress::Awake() {
    progressRectTrans = RectOf(TolvikUtils::FindObject(gameObject(), "progress"));
    iconLayerRectTrans = RectOf(TolvikUtils::FindObject(gameObject(), "iconLayer"));
    mCoinNumText = TolvikUtils::FindComponent<engine::Text>(gameObject(), "num");
}

void DifficultProgress::Start() {
    currentDifficultPoint = CurrentPoint();
    if (engine::RectTransform* progress = progressRectTrans.Get())
        progress->SetAnchoredPosition({ProgressXAt(currentDifficultPoint), 0});
    if (engine::RectTransform* icons = iconLayerRectTrans.Get())
        icons->SetAnchoredPosition({icons->anchoredPosition().x, IconYAt(currentDifficultPoint)});
    if (engine::Text* text = mCoinNumText.Get()) text->text = BonusText(currentDifficultPoint);
    if (SkillManager* skills = SkillManager::Instance())
        skills->OnSkillChange.AddFor(*this, [this] { Refresh(); });
}

// OnSkillChange may fire while the point stays the same; the early return then keeps a running
// slide from being started again. The bonus text changes at once, not at the end of the slide.
void DifficultProgress::Refresh() {
    int point = CurrentPoint();
    if (point == currentDifficultPoint) return;
    currentDifficultPoint = point;
    if (engine::RectTransform* progress = progressRectTrans.Get())
        engine::DOAnchorPosX(progress, ProgressXAt(point), kSlideSeconds);
    if (engine::RectTransform* icons = iconLayerRectTrans.Get())
        engine::DOAnchorPosY(icons, IconYAt(point), kSlideSeconds);
    if (engine::Text* text = mCoinNumText.Get()) text->text = BonusText(point);
}

}  // namespace slingball
