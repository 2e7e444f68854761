/*
 * Fills a ready-made hint object with a skill's icon and description, then switches it off and on
 * so it plays. The static entry point finds that object by name under the effect canvas and hands
 * over to the instance, which resolves its text and image before first use. A missing object or
 * component ends the call quietly.
 */
#include "skills/SkillHintLayer.h"

#include "core/TolvikUtils.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "skills/SkillDisplay.h"
#include "ui/EffectWidget.h"

namespace slingball {

static const engine::ComponentRegistration<SkillHintLayer> kSkillHintLayer("SkillHintLayer");

void SkillHintLayer::ShowSkillHint(SkillType skill) {
    engine::GameObject* layer = TolvikUtils::FindObject(EffectWidget::kCanvasName, kObjectName);
    if (!layer) return;
    if (SkillHintLayer* hint = layer->GetComponent<SkillHintLayer>()) hint->Show(skill);
}

void SkillHintLayer::Init() {
    // The child lookups run once; later shows reuse the stored references.
    if (isInit) return;
    isInit = true;
    skillDescText =
        engine::Ref<engine::Text>(SkillDisplay::FindText(gameObject(), "skillDescText"));
    skillImage = engine::Ref<engine::Image>(SkillDisplay::FindImage(gameObject(), "icon"));
}

void SkillHintLayer::Show(SkillType skill) {
    Init();
    SkillDisplay::ShowIcon(skillImage.Get(), skill);
    SkillDisplay::SetText(skillDescText.Get(), SkillDisplay::Desc(skill));
    // Hidden first so that a hint shown again while it is up replays its show animation.
    gameObject()->SetActive(false);
    gameObject()->SetActive(true);
}

}  // namespace slingball
