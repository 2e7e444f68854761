/*
 * Turns the skill level into an end size and leaves the growing and the removal to GrowingBlast.
 * Awake overwrites `endScale` with the value for the level at creation, and Start passes it on, so
 * a later level change does not affect a running wave.
 */
#include "skills/effects/ShockWaveObject.h"

#include "engine/assets/PrefabLoader.h"
#include "engine/assets/RequiredAssets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "skills/effects/EffectParts.h"
#include "skills/effects/GrowingBlast.h"

namespace slingball {

float ShockWaveObject::EndScaleFor(int level) {
    // The steps are uneven: 1 more from level 1 to 2, then 0.5 per level. Level 0 and levels above
    // 4 fall to 1.
    switch (level) {
        case 1:
            return 2.0f;
        case 2:
            return 3.0f;
        case 3:
            return 3.5f;
        case 4:
            return 4.0f;
        default:
            return 1.0f;
    }
}

void ShockWaveObject::Awake() {
    endScale = EndScaleFor(EffectParts::SkillLevel(SkillType::ShockWave));
    // A sprite that is already set is kept; the search only fills an empty reference.
    if (!sprite) sprite = gameObject()->GetComponentInChildren<engine::SpriteRenderer>();
}

void ShockWaveObject::Start() {
    GrowingBlast::Run(*this, endScale);
}

static const engine::RequiredAsset<engine::PrefabAsset> kNeedsTemplate(ShockWaveObject::kTemplate,
                                                                       "ShockWaveSkill");

static const engine::ComponentRegistration<ShockWaveObject> kShockWaveObject(
    "ShockWaveObject", [](auto& t) {
        t.Field("endScale", &ShockWaveObject::endScale);
        t.Field("sprite", &ShockWaveObject::sprite);
    });

}  // namespace slingball
